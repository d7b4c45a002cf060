// The text font: a Japanese gothic face found through fontconfig, rendered
// with SDL_ttf, Shift-JIS input converted with iconv. Rendered strings are
// kept as textures in a small LRU cache and drawn through the sprite batch.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render_internal.h"
#include "platform/seam.h"
#include "platform/sprite.h"

namespace {

constexpr size_t kCacheEntries = 256;

struct FaceFile {
  std::string path;
  int index = 0;
};

bool FamilyIs(FcPattern* p, const char* family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (std::strcmp(reinterpret_cast<const char*>(value), family) == 0) return true;
  }
  return false;
}

bool FileOf(FcPattern* p, FaceFile& out) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  out.path = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
  return true;
}

// The best match of a pattern, accepted only when it passes the check.
template <class Check>
bool Match(FcPattern* pattern, Check check, FaceFile& out) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool ok = false;
  if (match) {
    ok = check(match) && FileOf(match, out);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return ok;
}

// IPAGothic, or else any face that covers Japanese.
bool FindJapaneseFace(bool bold, FaceFile& out) {
  const char* chosen = nullptr;
  if (plat::seam::g_hooks.fontFile && plat::seam::g_hooks.fontFile(&chosen)) {
    out.path = chosen ? chosen : "";
    out.index = 0;
    return !out.path.empty();
  }
  if (!FcInit()) return false;
  // The search is done once per font: fontconfig is shut again after it.
  struct FcScope {
    ~FcScope() { FcFini(); }
  } scope;
  const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;

  FcPattern* byName = FcPatternCreate();
  FcPatternAddString(byName, FC_FAMILY, reinterpret_cast<const FcChar8*>("IPAGothic"));
  FcPatternAddInteger(byName, FC_WEIGHT, weight);
  if (Match(byName, [](FcPattern* m) { return FamilyIs(m, "IPAGothic"); }, out)) return true;

  FcPattern* byLang = FcPatternCreate();
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(byLang, FC_LANG, langs);
  FcLangSetDestroy(langs);
  FcPatternAddString(byLang, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(byLang, FC_WEIGHT, weight);
  return Match(byLang,
               [](FcPattern* m) {
                 FcLangSet* have = nullptr;
                 return FcPatternGetLangSet(m, FC_LANG, 0, &have) == FcResultMatch && have &&
                        FcLangSetHasLang(have, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
               },
               out);
}

// Bytes of the UTF-8 sequence starting at s (1 for a stray byte).
size_t Utf8Step(const char* s, size_t left) {
  const unsigned char c = static_cast<unsigned char>(*s);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, left);
}

// Strict UTF-8: no stray continuation, overlong form, surrogate or code
// point past U+10FFFF.
bool ValidUtf8(const char* s, size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (n - i < len || p[i + 1] < lo || p[i + 1] > hi) return false;
    for (size_t k = 2; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

size_t Utf8Advance(const std::string& s, size_t from, int chars) {
  size_t at = from;
  while (chars-- > 0 && at < s.size()) at += Utf8Step(s.data() + at, s.size() - at);
  return at;
}

}  // namespace


struct Font::Impl {
  struct Entry {
    std::string key;
    Texture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
  };

  TTF_Font* ttf = nullptr;
  iconv_t toUtf8 = reinterpret_cast<iconv_t>(-1);
  int lineSkip = 16;
  std::list<Entry> lru;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index;

  ~Impl() {
    for (Entry& e : lru) ReleaseTexture(e.texture);
    if (ttf) TTF_CloseFont(ttf);
    if (toUtf8 != reinterpret_cast<iconv_t>(-1)) iconv_close(toUtf8);
  }

  // Shift-JIS (CP932) to UTF-8. The game's own literals are UTF-8, so text
  // that is valid UTF-8 is taken as it is (Shift-JIS kana and most kanji
  // start with bytes no UTF-8 sequence starts with). A byte (or a lead byte
  // with its trail) that is not CP932 is left out; a double-byte character
  // cut off by the count is dropped.
  std::string ToUtf8(const char* bytes, size_t n) {
    if (toUtf8 == reinterpret_cast<iconv_t>(-1) || ValidUtf8(bytes, n)) return std::string(bytes, n);
    std::string out(n * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes);
    size_t inLeft = n;
    char* o = out.data();
    size_t outLeft = out.size();
    iconv(toUtf8, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0 && iconv(toUtf8, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
      if (errno != EILSEQ) break;
      const unsigned char c = static_cast<unsigned char>(*in);
      const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      const size_t skip = lead && inLeft >= 2 ? 2 : 1;
      in += skip;
      inLeft -= skip;
    }
    out.resize(out.size() - outLeft);
    return out;
  }

  // Splits the text into lines: at line feeds, and with word break where a
  // line would pass the width (after the last space that fits, else between
  // characters; every line keeps at least one character). The spaces at a
  // break belong to neither line.
  std::vector<std::string> Lines(const std::string& text, bool wrap, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string para = text.substr(start, end - start);
      if (!para.empty() && para.back() == '\r') para.pop_back();
      if (!wrap || para.empty()) {
        lines.push_back(para);
      } else {
        size_t at = 0;
        while (at < para.size()) {
          int extent = 0, fit = 0;
          const std::string rest = para.substr(at);
          if (TTF_MeasureUTF8(ttf, rest.c_str(), std::max(width, 1), &extent, &fit) != 0) fit = 0;
          size_t cut = Utf8Advance(para, at, std::max(fit, 1));
          if (cut < para.size() && fit > 0) {
            // Prefer to break after a space inside the part that fits.
            const size_t space = para.rfind(' ', cut);
            if (space != std::string::npos && space >= at && para[cut] != ' ' && space > at) cut = space + 1;
          }
          std::string line = para.substr(at, cut - at);
          // Spaces at a break are not drawn; those at the end of the text
          // are, and count when the line is centred.
          if (cut < para.size())
            while (!line.empty() && line.back() == ' ') line.pop_back();
          lines.push_back(line);
          at = cut;
          while (at < para.size() && para[at] == ' ') ++at;
        }
      }
      if (end == text.size()) break;
      start = end + 1;
    }
    return lines;
  }

  // Renders the lines into one block of white glyphs with coverage alpha.
  bool Render(const std::string& text, uint32_t format, int width, Entry& e) {
    const std::vector<std::string> lines = Lines(text, (format & DT_WORDBREAK) != 0, width);
    std::vector<SDL_Surface*> surfaces;
    int32_t blockW = 0;
    for (const std::string& line : lines) {
      SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
      if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
      }
      surfaces.push_back(s);
      if (s) blockW = std::max(blockW, s->w);
    }
    const int32_t blockH = int32_t(lines.size()) * lineSkip;
    bool ok = blockW > 0 && blockH > 0;
    if (ok) {
      std::vector<uint32_t> px(size_t(blockW) * size_t(blockH), 0x00FFFFFFu);
      for (size_t i = 0; i < surfaces.size(); ++i) {
        SDL_Surface* s = surfaces[i];
        if (!s) continue;
        const int x0 = (format & DT_CENTER) ? (blockW - s->w) / 2 : 0;
        const int y0 = int(i) * lineSkip;
        const int rows = std::min(s->h, blockH - y0);
        for (int y = 0; y < rows; ++y) {
          const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
          std::memcpy(&px[size_t(y0 + y) * blockW + x0], row, size_t(s->w) * 4);
        }
      }
      e.texture = CreateTexture(blockW, blockH, px.data());
      e.width = blockW;
      e.height = blockH;
      ok = e.texture != nullptr;
    }
    for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
    return ok;
  }

  const Entry* Find(const char* bytes, int count, const Rect* rect, uint32_t format) {
    if (!bytes || count == 0) return nullptr;
    const size_t n = count < 0 ? std::strlen(bytes) : strnlen(bytes, size_t(count));
    if (n == 0) return nullptr;
    const std::string text = ToUtf8(bytes, n);
    if (text.empty()) return nullptr;
    const bool wrap = (format & DT_WORDBREAK) != 0;
    const int width = wrap && rect ? int(std::clamp<int64_t>(int64_t(rect->right) - rect->left, 0, 1 << 20)) : 0;

    std::string key = text;
    key.push_back('\0');
    key += std::to_string(format & (DT_CENTER | DT_WORDBREAK));
    key.push_back('/');
    key += std::to_string(wrap ? width : -1);

    auto it = index.find(key);
    if (it != index.end()) {
      lru.splice(lru.begin(), lru, it->second);
      return &*it->second;
    }
    Entry e;
    e.key = key;
    if (!Render(text, format, width, e)) return nullptr;
    lru.push_front(e);
    index[key] = lru.begin();
    while (lru.size() > kCacheEntries) {
      ReleaseTexture(lru.back().texture);
      index.erase(lru.back().key);
      lru.pop_back();
    }
    return &lru.front();
  }
};

Font* CreateFont(int height, bool bold) {
  if (height <= 0) return nullptr;
  FaceFile face;
  if (!FindJapaneseFace(bold, face)) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  TTF_Font* ttf = TTF_OpenFontIndex(face.path.c_str(), height, face.index);
  if (!ttf) return nullptr;
  if (bold) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
  TTF_SetFontHinting(ttf, TTF_HINTING_NORMAL);

  Font* font = new Font;
  font->impl = new Font::Impl;
  font->impl->ttf = ttf;
  font->impl->lineSkip = std::max(1, TTF_FontLineSkip(ttf));
  font->impl->toUtf8 = iconv_open("UTF-8", "CP932");
  return font;
}

void ReleaseFont(Font* font) {
  if (!font) return;
  delete font->impl;
  delete font;
}

namespace plat::detail {

bool LayoutText(Font* font, const char* sjisBytes, int count, const Rect* rect, uint32_t format, TextBlock& out) {
  if (!font || !font->impl || !Renderer()) return false;
  const Font::Impl::Entry* e = font->impl->Find(sjisBytes, count, rect, format);
  if (!e) return false;
  out.texture = e->texture;
  out.width = e->width;
  out.height = e->height;
  return true;
}

}  // namespace plat::detail

int Font::DrawText(SpriteBatch* sprite, const char* sjisBytes, int count, const Rect* rect, uint32_t format,
                   uint32_t argb) {
  if (!sprite || !impl) return 0;
  plat::detail::TextBlock block;
  const bool laidOut = plat::detail::LayoutText(this, sjisBytes, count, rect, format, block);
  const bool drawing = sprite->InBatch();
  sprite->DrawText(this, sjisBytes, count, rect, format, argb);
  return laidOut && drawing ? block.height : 0;
}
