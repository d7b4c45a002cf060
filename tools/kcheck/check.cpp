/*
 * Checks a game's data folder file by file and gathers the findings as text in one list that the
 * checks only append to. CheckTree goes through the inventory tables, loads each file into a
 * shared buffer, de-scrambles images, maps, scripts and messages, and passes the bytes to the
 * check for that kind; sounds and music are checked as stored. Maps and scripts share one number
 * reader, ReadValues. A check returns early where later offsets or counts would mean nothing, and
 * otherwise goes on, so one run can show several problems. CheckImage has to run before
 * CheckImageRegions, which leaves a wrong size to it.
 */
#include "kcheck/check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

#include <png.h>

#include "core/data/scramble.h"

namespace kcheck {
namespace {

namespace fs = std::filesystem;
using Bytes = std::span<const uint8_t>;

// Appends without looking for duplicates. Checks that could repeat a finding for many bytes or
// records keep their own "reported" flags.
void Add(Problems& out, const std::string& file, std::string what) {
  out.push_back({file, std::move(what)});
}

std::string Num(long long v) { return std::to_string(v); }

// The caller must have made sure that four bytes exist at `at`; nothing is tested here. Each byte
// is widened to uint32_t before its shift, since a byte of 0x80 or more shifted by 24 as an int
// would reach the sign bit.
uint32_t Be32(Bytes b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
         uint32_t(b[at + 3]);
}
// Little-endian counterpart for RIFF and Ogg fields, with the same precondition of four readable
// bytes.
uint32_t Le32(Bytes b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
         (uint32_t(b[at + 3]) << 24);
}
// Low byte first: 0x22 0x56 gives 0x5622, which is 22050. Two bytes must exist at `at`.
uint16_t Le16(Bytes b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// Can be called with any offset. `at` is compared with the size first, because the unsigned
// subtraction after it would wrap to a huge number for an offset past the end.
bool Has(Bytes b, size_t at, std::string_view text) {
  if (at > b.size() || b.size() - at < text.size()) return false;
  return std::equal(text.begin(), text.end(), b.begin() + at,
                    [](char c, uint8_t v) { return uint8_t(c) == v; });
}

// The CRC of PNG chunks: reflected CRC-32, polynomial 0xEDB88320.
uint32_t PngCrc(Bytes b) {
  // Built on the first call and kept. Entry n is the effect of eight single-bit steps on the byte
  // n, so the loop below can take a whole byte at a time.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // The register starts with all bits set and is inverted at the end, as PNG requires; the Ogg
  // variant below does neither.
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t v : b) c = table[(c ^ v) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The CRC of Ogg pages: CRC-32 polynomial 0x04C11DB7, not reflected, no
// final inversion, with the page's own CRC field taken as zero.
uint32_t OggCrc(Bytes page) {
  // Same idea as the PNG table, but bits leave at the top. For n = 1 the register starts as
  // 0x01000000, seven shifts make it 0x80000000, and the eighth drops that bit and leaves
  // 0x04C11DB7.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n << 24;
      for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    // Bytes 22 to 25 of a page hold the stored CRC. They count as zero here, so `page` must start
    // exactly at its "OggS".
    const uint8_t v = (i >= 22 && i < 26) ? 0 : page[i];
    c = (c << 8) ^ table[((c >> 24) ^ v) & 0xFF];
  }
  return c;
}

// ---- Numbers of maps and scripts ----------------------------------------

// Reads comma-ended decimal values from `text` (CR and LF skipped) until
// `stop` (or the end). Reports every byte the authoring rules forbid.
struct Values {
  // Completed values only, meaning those ended by a comma. Digits left over at the end are
  // reported but not stored.
  std::vector<long long> values;
  bool stopped = false;     // the stop byte was found
  // Offset of the stop byte in the text; it means something only when `stopped` is true.
  size_t stopAt = 0;
};

// Goes on after a forbidden byte, so callers get values even from a faulty text and must check the
// count themselves. A negative `stop` means that no byte ends the reading early. `out` receives
// each kind of fault at most once per call.
Values ReadValues(const std::string& file, Bytes text, size_t from, int stop, Problems& out) {
  Values v;
  long long value = 0;
  int digits = 0;
  bool reportedBad = false, reportedLong = false, reportedEmpty = false;
  for (size_t i = from; i < text.size(); ++i) {
    const uint8_t c = text[i];
    if (stop >= 0 && c == stop) {
      v.stopped = true;
      v.stopAt = i;
      break;
    }
    // Line breaks do not separate values: "1", a line break and "2," read as 12.
    if (c == '\r' || c == '\n') continue;
    if (c == ',') {
      if (digits == 0 && !reportedEmpty) {
        Add(out, file, "empty value (two commas in a row) at byte " + Num(i));
        reportedEmpty = true;
      }
      // An empty value is stored as 0 rather than dropped, so the values after it keep their
      // positions as map cells or script fields.
      v.values.push_back(value);
      value = 0;
      digits = 0;
      continue;
    }
    if (c >= '0' && c <= '9') {
      // Digits past the limit are counted but not added to the value. This keeps `value` from
      // overflowing; it holds the leading digits, and the comma still ends it as one value.
      if (++digits > inv::kMaxDigits) {
        if (!reportedLong) Add(out, file, "a value of more than 9 digits at byte " + Num(i));
        reportedLong = true;
      } else {
        value = value * 10 + (c - '0');
      }
      continue;
    }
    // A forbidden byte is skipped without ending the value, so "1x2," is reported and then read as
    // 12.
    if (!reportedBad) {
      Add(out, file,
          std::string(c == '-' ? "a '-' (no signs allowed)" : "a byte other than a digit, comma, CR or LF") +
              " at byte " + Num(i));
      reportedBad = true;
    }
  }
  // Also catches a number directly before the stop byte, as in "5E".
  if (digits > 0) Add(out, file, "the last value is not followed by a comma");
  return v;
}

}  // namespace

// ---- Images ---------------------------------------------------------------

void CheckImage(const std::string& file, Bytes png, int side, Problems& out) {
  // None of the eight bytes is NUL, so the view covers the whole signature, and the first chunk
  // begins at offset 8.
  static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  if (!Has(png, 0, kSignature)) {
    Add(out, file, "does not de-scramble to a PNG file");
    return;
  }
  size_t at = 8;
  bool first = true, ended = false;
  while (!ended) {
    // A chunk has 12 bytes besides its data: length, type and CRC, four each. `at` never passes
    // the file size, so the subtraction cannot wrap, and this test keeps the one on `len` below
    // from wrapping too.
    if (png.size() - at < 12) {
      Add(out, file, "PNG chunk runs past the end of the file");
      return;
    }
    const uint32_t len = Be32(png, at);
    if (len > png.size() - at - 12) {
      Add(out, file, "PNG chunk runs past the end of the file");
      return;
    }
    // The CRC covers type and data but not the length. For the first chunk at 8 with length 13,
    // the covered bytes are 12 to 28, the CRC sits at 29 and the next chunk starts at 33.
    const Bytes typeAndData = png.subspan(at + 4, len + 4);
    if (PngCrc(typeAndData) != Be32(png, at + 8 + len)) Add(out, file, "PNG chunk with a bad CRC");
    if (first) {
      if (!Has(png, at + 4, "IHDR") || len != 13) {
        Add(out, file, "PNG does not start with its IHDR chunk");
        return;
      }
      // IHDR data begins with width and height, both big-endian. A wrong size does not stop the
      // walk, so the remaining chunks are still checked.
      const uint32_t w = Be32(png, at + 8), h = Be32(png, at + 12);
      if (w != uint32_t(side) || h != uint32_t(side))
        Add(out, file, "image is " + Num(w) + "x" + Num(h) + ", the game asks for " + Num(side) +
                           "x" + Num(side));
      first = false;
    }
    ended = Has(png, at + 4, "IEND");
    at += 12 + len;
  }
  if (at != png.size()) Add(out, file, "bytes after the PNG's IEND chunk");
}

namespace {

// The alpha channel of a PNG, row by row; empty when it does not decode.
std::vector<uint8_t> DecodeAlpha(Bytes png, int& w, int& h) {
  // Uses libpng's simplified API, which needs the structure zeroed and its version set before the
  // first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  // Asks for two bytes per pixel, grey then alpha, whatever the file's own colour type. An image
  // without transparency comes out fully opaque.
  image.format = PNG_FORMAT_GA;
  std::vector<uint8_t> ga(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, ga.data(), 0, nullptr)) {
    // Releases what the begin call may have set up, since the image is given up here.
    png_image_free(&image);
    return {};
  }
  w = int(image.width);
  h = int(image.height);
  std::vector<uint8_t> alpha(ga.size() / 2);
  // Alpha is the second byte of each pair, so pixel 3 takes its value from ga[7].
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = ga[2 * i + 1];
  return alpha;
}

// Whether any texel of the rectangle is visible.
bool HasInk(const std::vector<uint8_t>& alpha, int side, int x, int y, int w, int h) {
  // Indexes `alpha` without a bounds test, so the caller has to prove first that the rectangle
  // lies inside the image. An alpha of 1 already counts as visible.
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col)
      if (alpha[size_t(row) * side + col] != 0) return true;
  return false;
}

}  // namespace

// Expects an image that passed CheckImage. Per region it first proves that the cells lie inside
// the image, then counts those with a visible texel and judges the count by the region's ink rule.
void CheckImageRegions(const std::string& file, Bytes png, const sheets::Sheet& sheet, Problems& out) {
  int w = 0, h = 0;
  const std::vector<uint8_t> alpha = DecodeAlpha(png, w, h);
  if (alpha.empty()) {
    Add(out, file, "image does not decode");
    return;
  }
  if (w != sheet.side || h != sheet.side) return;  // reported by CheckImage
  for (const sheets::Region* r : sheet.regions) {
    const std::string region = std::string("region \"") + r->label + "\"";
    // A region with a count of 0 passes, because there is no cell to test; a negative count or an
    // empty cell size fails. The loop stops at the first cell outside.
    bool inside = r->count >= 0 && r->w > 0 && r->h > 0;
    for (int i = 0; i < r->count && inside; ++i)
      inside = r->CellX(i) >= 0 && r->CellY(i) >= 0 && r->CellX(i) + r->w <= w && r->CellY(i) + r->h <= h;
    if (!inside) {
      Add(out, file, region + " reaches outside the image");
      // Skips the ink test, which would read outside `alpha` for such a region.
      continue;
    }
    int inked = 0;
    // Index of the first cell without ink. It is set whenever `inked` ends below the count, so the
    // EachCell message has a number to show.
    std::string empty;
    for (int i = 0; i < r->count; ++i) {
      if (HasInk(alpha, w, r->CellX(i), r->CellY(i), r->w, r->h)) {
        ++inked;
      } else if (empty.empty()) {
        empty = Num(i);
      }
    }
    switch (r->ink) {
      case sheets::Ink::EachCell:
        if (inked < r->count) Add(out, file, region + ": cell " + empty + " is empty");
        break;
      case sheets::Ink::Somewhere:
        if (inked == 0 && r->count > 0) Add(out, file, region + " is empty");
        break;
      case sheets::Ink::Clear:
        if (inked > 0) Add(out, file, region + " must stay clear");
        break;
    }
  }
}

// ---- Maps -----------------------------------------------------------------

void CheckMap(const std::string& file, Bytes text, const inv::Map& rules, Problems& out) {
  // Searches the whole text, label included, while ReadValues sees only what follows the first
  // comma. The -3 comes from '-' being 0x2D and '0' being 0x30.
  if (std::find(text.begin(), text.end(), uint8_t('-')) != text.end())
    Add(out, file, "holds a '-', which the reader takes as a digit worth -3");
  const auto comma = std::find(text.begin(), text.end(), uint8_t(','));
  if (comma == text.end()) {
    Add(out, file, "no label ended by a comma");
    return;
  }
  if (comma == text.begin()) Add(out, file, "no label before the first comma");
  const size_t from = size_t(comma - text.begin()) + 1;
  // No stop byte: after the label, a map is numbers up to its end.
  const Values v = ReadValues(file, text, from, -1, out);
  if (v.values.size() < 2) {
    Add(out, file, "no width and height");
    return;
  }
  // Width and height come first in the list, so cell i is value i + 2. Problems with either are
  // reported, but the cell count is still compared below.
  const long long w = v.values[0], h = v.values[1];
  if (w != rules.width || w > rules.capCols)
    Add(out, file, "width " + Num(w) + ", the map must be " + Num(rules.width) + " wide");
  if (h < rules.minRows || h > rules.maxRows || h > rules.capRows)
    Add(out, file, "height " + Num(h) + ", the map needs " + Num(rules.minRows) + " to " +
                       Num(std::min(rules.maxRows, rules.capRows)) + " rows");
  const long long cells = static_cast<long long>(v.values.size()) - 2;
  // Must return for a width of 0 or less, because the loop divides by `w`, and for a wrong count,
  // because rows and columns would then be misplaced.
  if (w <= 0 || h <= 0 || cells != w * h) {
    Add(out, file, Num(cells) + " cells where W x H is " + Num(w * h));
    return;
  }
  int bosses = 0;
  bool reportedValue = false, reportedColumn = false, reportedReserved = false;
  for (long long i = 0; i < cells; ++i) {
    const long long value = v.values[size_t(i + 2)];
    // Cells run row by row: with a width of 20, cell 45 is row 2, column 5, both counted from 0.
    const long long row = i / w, col = i % w;
    const std::string where = " at row " + Num(row) + ", column " + Num(col);
    if (value > inv::kMaxCellValue) {
      if (!reportedValue) Add(out, file, "cell value " + Num(value) + " above 63" + where);
      reportedValue = true;
      continue;
    }
    // Where the rules say Tile, this value is an ordinary tile and falls through to the tile
    // tests. Otherwise it is counted as a boss cell and skips them.
    if (rules.boss != inv::BossCell::Tile && value == inv::kBossCellValue) {
      ++bosses;
      if (rules.boss == inv::BossCell::Once && (row < rules.bossRowFirst || row > rules.bossRowLast))
        Add(out, file, "boss cell" + where + ", outside rows " + Num(rules.bossRowFirst) + "-" +
                           Num(rules.bossRowLast));
      continue;
    }
    // The empty value and the code range are not drawn as tiles by these rules, so they are exempt
    // from both the reserved range and the column test.
    const bool code = value == rules.empty || (value >= rules.codeFirst && value <= rules.codeLast);
    if (!code && value >= rules.reservedFirst && value <= rules.reservedLast && !reportedReserved) {
      Add(out, file, "tile " + Num(value) + where + " is the scene's own art (sheet cells " +
                         Num(rules.reservedFirst) + "-" + Num(rules.reservedLast) + ")");
      reportedReserved = true;
    }
    // The sheet is eight cells wide, so the remainder is the column: tile 26 is in column 2, which
    // is reported if the lowest permitted column is 3.
    if (!code && value % 8 < rules.minTileColumn && !reportedColumn) {
      Add(out, file, "tile " + Num(value) + where + " comes from sheet column " + Num(value % 8) +
                         ", below " + Num(rules.minTileColumn));
      reportedColumn = true;
    }
  }
  // Judged after the loop, so a missing boss cell and a second one are both caught. Boss cells in
  // wrong rows count here as well.
  if (rules.boss == inv::BossCell::Once && bosses != 1)
    Add(out, file, Num(bosses) + " boss cells, the stage needs exactly one");
  if (rules.boss == inv::BossCell::Absent && bosses != 0)
    Add(out, file, Num(bosses) + " boss cells, this map must bring none");
}

// Looks up the map by name to get a 64-bit mask in which bit n stands for cell value n, then
// reports the first cell whose bit is set. Separate from CheckMap, it reads the text again and
// also tests values that CheckMap treats as codes or boss cells.
void CheckReservedCells(const std::string& file, Bytes text, const inv::Map& rules, Problems& out) {
  uint64_t reserved = 0;
  for (const inv::MapReservedCells& r : inv::kMapReservedCells)
    if (std::string_view(r.map) == rules.name) reserved = r.cells;
  if (reserved == 0) return;
  const auto comma = std::find(text.begin(), text.end(), uint8_t(','));
  if (comma == text.end()) return;  // CheckMap reports the form
  Problems ignored;  // CheckMap reports the form
  const Values v = ReadValues(file, text, size_t(comma - text.begin()) + 1, -1, ignored);
  // Without a positive width no row or column can be worked out.
  if (v.values.size() < 2 || v.values[0] <= 0) return;
  const long long w = v.values[0];
  for (size_t i = 2; i < v.values.size(); ++i) {
    const long long value = v.values[i];
    // The range tests come before the shift, because shifting a 64-bit number by 64 or more is
    // undefined. With a mask of 0x5, the values 0 and 2 are reported and 1 passes.
    if (value < 0 || value > inv::kMaxCellValue || ((reserved >> value) & 1u) == 0) continue;
    const long long cell = static_cast<long long>(i) - 2;
    Add(out, file, "cell " + Num(value) + " at row " + Num(cell / w) + ", column " + Num(cell % w) +
                       " is reserved on its sheet for another picture");
    return;  // one report a map
  }
}

// ---- Scripts --------------------------------------------------------------

void CheckScript(const std::string& file, Bytes text, const inv::Script& rules, Problems& out) {
  if (text.empty()) {
    Add(out, file, "empty script");
    return;
  }
  if (text.size() > inv::kScriptMaxBytes)
    Add(out, file, Num(text.size()) + " bytes, above the limit of 12000");
  // Reads from the first byte, as a script has no label, and ends at the first 'E'.
  const Values v = ReadValues(file, text, 0, 'E', out);
  if (!v.stopped) {
    Add(out, file, "does not end with 'E'");
  } else {
    for (size_t i = v.stopAt + 1; i < text.size(); ++i) {
      // Line breaks after the 'E' are allowed; the first other byte is reported and ends the
      // search.
      if (text[i] != '\r' && text[i] != '\n') {
        Add(out, file, "bytes after the closing 'E'");
        break;
      }
    }
  }
  if (v.values.size() % 4 != 0) Add(out, file, "the last record is incomplete");
  // A record is four values: frame, kind, x, y. The division drops an incomplete tail, so 10
  // values give two records and the indexes below stay in range.
  const size_t records = v.values.size() / 4;
  if (records == 0) Add(out, file, "no records");
  long long last = -1;
  bool reportedOrder = false, reportedWindow = false, reportedKind = false, reportedPlace = false,
       reportedEdge = false;
  int bonusCraft = 0;
  for (size_t r = 0; r < records; ++r) {
    const long long frame = v.values[4 * r], kind = v.values[4 * r + 1];
    const long long x = v.values[4 * r + 2], y = v.values[4 * r + 3];
    const std::string rec = "record " + Num(static_cast<long long>(r)) + " (frame " + Num(frame) + ")";
    // Equal frames are in order, so several records may share one frame. Starting `last` at -1
    // lets the first record begin at any frame.
    if (frame < last && !reportedOrder) {
      Add(out, file, rec + " comes after frame " + Num(last) + ": frames must be sorted");
      reportedOrder = true;
    }
    last = std::max(last, frame);
    // Windows include both their ends, and one match is enough. With no windows at all, every
    // record lies outside.
    bool inside = false;
    for (int w = 0; w < rules.windowCount; ++w)
      inside |= frame >= rules.windows[w].first && frame <= rules.windows[w].last;
    if (!inside && !reportedWindow) {
      Add(out, file, rec + " lies outside the frames on which the spawner runs");
      reportedWindow = true;
    }
    bool allowed = false;
    for (const inv::KindRange& k : inv::kSpawnableKinds)
      allowed |= inv::KindRangeAllows(k, kind, rules.number);
    // Narrows the result: the kind has to pass a range for this script and also be listed as a
    // background kind.
    if (rules.backgroundOnly) {
      const auto* end = std::end(inv::kBackgroundKinds);
      allowed &= std::find(std::begin(inv::kBackgroundKinds), end, kind) != end;
    }
    if (!allowed && !reportedKind) {
      Add(out, file, rec + ": kind " + Num(kind) + " does not belong in this script");
      reportedKind = true;
    }
    // Only upper limits are needed, because ReadValues never yields a negative number. The limits
    // themselves are still allowed.
    if ((x > inv::kScriptMaxX || y > inv::kScriptMaxY) && !reportedPlace) {
      Add(out, file, rec + ": (" + Num(x) + ", " + Num(y) + ") lies off the " + Num(inv::kScriptMaxX) + " x " +
                         Num(inv::kScriptMaxY) + " screen");
      reportedPlace = true;
    }
    const bool left = kind >= inv::kLeftSignKinds[0] && kind <= inv::kLeftSignKinds[1];
    const bool right = kind >= inv::kRightSignKinds[0] && kind <= inv::kRightSignKinds[1];
    if (((left && x > inv::kLeftSignMaxX) || (right && x < inv::kRightSignMinX)) && !reportedEdge) {
      Add(out, file, rec + ": kind " + Num(kind) + " comes in at the " + (left ? "left" : "right") +
                         " edge, its x " + Num(x) + " must be " +
                         (left ? "at most " + Num(inv::kLeftSignMaxX) : "at least " + Num(inv::kRightSignMinX)));
      reportedEdge = true;
    }
    // Records on bonusLastFrame itself count. A bonusCount of 0 turns the rule off, here and after
    // the loop.
    if (rules.bonusCount > 0 && kind == rules.bonusKind && frame <= rules.bonusLastFrame) ++bonusCraft;
  }
  if (rules.bonusCount > 0 && bonusCraft != rules.bonusCount)
    Add(out, file, Num(bonusCraft) + " records of kind " + Num(rules.bonusKind) + " by frame " +
                       Num(rules.bonusLastFrame) + ", the stage's special bonus needs exactly " +
                       Num(rules.bonusCount));
}

// ---- Message file ---------------------------------------------------------

namespace {

// Recognises the two-byte markers, whose second byte is always 'E'. It is false at the last byte,
// so callers may pass any index.
bool Pair(Bytes b, size_t i, char first) {
  return i + 1 < b.size() && b[i] == uint8_t(first) && b[i + 1] == 'E';
}

bool SjisLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// Trail bytes start at 0x40, which is '@', so a two-byte character can contain the first byte of
// an "@E". The markers '-', '+' and '*' lie below that range.
bool SjisTrail(uint8_t c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

}  // namespace

// Finds the message starts first, then handles each message by itself: locate its end, compare it
// with the scene that uses it, measure lines and bytes, and check what follows it.
void CheckMessages(const std::string& file, Bytes text, Problems& out) {
  if (text.empty()) {
    Add(out, file, "empty message file");
    return;
  }
  if (text.size() > inv::kMessageMaxBytes)
    Add(out, file, Num(text.size()) + " bytes, above the limit of 4000");
  if (!Pair(text, 0, '@'))
    Add(out, file, "does not begin with \"@E\" (an unknown index would show the header)");
  // Start markers, found byte by byte as the game finds them.
  std::vector<size_t> starts;
  // Stores the offset just after the "-E", where the text begins. An empty message therefore has
  // its closing "@E" exactly at its start.
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (Pair(text, i, '-')) starts.push_back(i + 2);
  if (starts.size() != size_t(inv::kMessageCount))
    Add(out, file, Num(static_cast<long long>(starts.size())) + " start markers \"-E\", the game needs " +
                       Num(inv::kMessageCount));
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (Pair(text, i, '*')) {
      Add(out, file, "a \"*E\" at byte " + Num(i) + ": texts end at their \"@E\"");
      break;
    }
  for (size_t n = 0; n < starts.size(); ++n) {
    const std::string msg = "message " + Num(static_cast<long long>(n)) + ": ";
    // Offset of the next "-E" itself, hence the 2 taken off again, or the end of the file for the
    // last message.
    const size_t next = n + 1 < starts.size() ? starts[n + 1] - 2 : text.size();
    // The game copies up to the first "@E", across any "-E" on the way.
    size_t close = starts[n];
    while (close < text.size() && !Pair(text, close, '@')) ++close;
    // An end found beyond the next start belongs to a later message. Nothing could be measured
    // sensibly, so this one is left.
    if (close >= text.size() || close >= next) {
      Add(out, file, msg + "no \"@E\" before the next \"-E\"");
      continue;
    }
    std::set<std::string> reported;
    // Passes each wording on once per message, so a fault repeated on many bytes gives one entry.
    auto report = [&](const std::string& what) {
      if (reported.insert(what).second) Add(out, file, msg + what);
    };
    const inv::MessageUse* use = inv::MessageUseOf(static_cast<int>(n));
    // A message without a use must be empty; one with a use must not be. The measuring below runs
    // in both cases, with the boxed limits when there is no use.
    if (use == nullptr) {
      if (close != starts[n]) report("no scene shows it: it must be the placeholder \"-E@E\"");
    } else if (close == starts[n]) {
      report("a scene shows it, but it has no text");
    }
    const size_t maxLine = size_t(use && use->centred ? inv::kMessageCentredMaxLine : inv::kMessageBoxedMaxLine);
    const size_t maxLines =
        size_t(use && use->centred ? inv::kMessageCentredMaxLines : inv::kMessageBoxedMaxLines);
    // `extracted` counts the bytes in the game's buffer, `line` those since the last break.
    // "AB+ECD@E" gives 2 + 2 + 1 + 2 = 7 over two lines. One less, 6, is the typed count used
    // further down: four letters, the break and the '@'.
    size_t extracted = 2, line = 0, lines = 1;  // the "@E" stays in the buffer
    for (size_t i = starts[n]; i < close;) {
      const uint8_t c = text[i];
      if (Pair(text, i, '+')) {
        // The two bytes of a "+E" become a single break byte, so only one is added.
        ++extracted;
        ++lines;
        line = 0;
        i += 2;
        continue;
      }
      size_t width = 1;
      if (c < 0x20 || c == 0x7F) {
        report("a control byte (a raw CR or LF?) inside the text");
      } else if (SjisLead(c)) {
        // `close` was found byte by byte, so it can fall inside a character: in 0x81 0x40 'E' the
        // trail byte and the 'E' form an "@E". The lead byte then stands last before `close` and
        // is reported here.
        if (i + 1 >= close || !SjisTrail(text[i + 1]))
          report("a Shift-JIS lead byte without its trail byte");
        else
          width = 2;
      } else if (c >= 0x80 && !(c >= 0xA1 && c <= 0xDF)) {
        report("a byte that is not Shift-JIS text");
      }
      extracted += width;
      // Lines are measured in bytes, so a two-byte character takes two places.
      line += width;
      i += width;
      if (line > maxLine) report("a line longer than " + Num(static_cast<long long>(maxLine)) + " bytes for its window");
    }
    if (lines > maxLines)
      report(Num(static_cast<long long>(lines)) + " lines, at most " + Num(static_cast<long long>(maxLines)) +
             " fit its window");
    if (extracted > inv::kMessageBuffer)
      report(Num(static_cast<long long>(extracted)) + " bytes, above the window's 512");
    // Typed bytes: the text with one per break, and the '@'.
    if (use != nullptr && (extracted - 1) * 100 > size_t(inv::MessageTypedBytes(*use) * inv::kMessageTypingPercent))
      report("too long to be typed and read in its " + Num(static_cast<long long>(use->frames)) + " frames");
    // Between "@E" and the next start only line breaks.
    for (size_t k = close + 2; k < next; ++k) {
      if (text[k] != '\r' && text[k] != '\n') {
        report("stray bytes after its \"@E\"");
        break;
      }
    }
  }
}

// ---- Sound effects ----------------------------------------------------------

void CheckWav(const std::string& file, Bytes b, Problems& out) {
  // The second test also proves that 12 bytes exist, so the size field at offset 4 can be read.
  if (!Has(b, 0, "RIFF") || !Has(b, 8, "WAVE")) {
    Add(out, file, "not a RIFF WAVE file");
    return;
  }
  // The RIFF size leaves out its own first 8 bytes. 64-bit arithmetic keeps a size near the 32-bit
  // limit from wrapping.
  const uint64_t riffEnd = uint64_t(Le32(b, 4)) + 8;
  if (riffEnd != b.size())
    Add(out, file, "RIFF size " + Num(static_cast<long long>(riffEnd)) + " differs from the file's " +
                       Num(static_cast<long long>(b.size())));
  // The walk stays within both the declared size and the real one, so a wrong header cannot lead
  // it past the data.
  const uint64_t end = std::min<uint64_t>(riffEnd, b.size());
  bool fmt = false, data = false;
  uint16_t blockAlign = 0;
  uint64_t at = 12;
  while (at + 8 <= end) {
    const uint64_t len = Le32(b, size_t(at) + 4);
    const uint64_t body = at + 8;
    if (body + len > end) {
      Add(out, file, "chunk runs past the end of the file");
      return;
    }
    if (Has(b, size_t(at), "fmt ")) {
      // The fields read below take up 16 bytes; a longer chunk is accepted.
      if (len < 16) {
        Add(out, file, "fmt chunk too short");
        return;
      }
      const size_t f = size_t(body);
      const uint16_t format = Le16(b, f), channels = Le16(b, f + 2), bits = Le16(b, f + 14);
      const uint32_t rate = Le32(b, f + 4), byteRate = Le32(b, f + 8);
      blockAlign = Le16(b, f + 12);
      if (format != 1) Add(out, file, "not PCM");
      if (channels < 1 || channels > 2) Add(out, file, Num(channels) + " channels");
      if (bits != 16) Add(out, file, Num(bits) + "-bit samples, 16-bit expected");
      if (rate != 22050 && rate != 44100) Add(out, file, "sample rate " + Num(rate));
      // For 16-bit stereo at 22050 Hz, the block align is 2 * 16 / 8 = 4 and the byte rate 22050 *
      // 4 = 88200.
      if (blockAlign != channels * bits / 8 || byteRate != rate * blockAlign)
        Add(out, file, "block align or byte rate do not match the format");
      fmt = true;
    } else if (Has(b, size_t(at), "data")) {
      if (!fmt) Add(out, file, "data chunk before the fmt chunk");
      if (len == 0) Add(out, file, "no samples");
      // blockAlign is still 0 when no fmt chunk came first, and the test for it avoids a division
      // by zero.
      if (blockAlign != 0 && len % blockAlign != 0) Add(out, file, "data not a whole number of frames");
      data = true;
    }
    // Chunks start at even distances, so an odd length is followed by a pad byte: a body at 20
    // with length 5 puts the next chunk at 26. Chunks of other types are passed over the same way.
    at = body + len + (len & 1);
  }
  if (!fmt) Add(out, file, "no fmt chunk");
  if (!data) Add(out, file, "no data chunk");
}

// ---- Music ------------------------------------------------------------------

void CheckOgg(const std::string& file, Bytes b, Problems& out) {
  if (!Has(b, 0, "OggS")) {
    Add(out, file, "does not start with \"OggS\"");
    return;
  }
  size_t at = 0;
  uint32_t serial = 0, sequence = 0;
  bool first = true, eos = false;
  while (at < b.size()) {
    // 27 bytes is the fixed part of a page header, ahead of the segment table.
    if (b.size() - at < 27 || !Has(b, at, "OggS")) {
      Add(out, file, "broken Ogg page at byte " + Num(static_cast<long long>(at)));
      return;
    }
    const uint8_t flags = b[at + 5];
    const size_t segments = b[at + 26];
    if (b.size() - at < 27 + segments) {
      Add(out, file, "Ogg page header runs past the end of the file");
      return;
    }
    size_t bodyLen = 0;
    // The page stores no total length; it is the sum of the segment table. Three segments of 255,
    // 255 and 10 give a body of 520 and a page of 27 + 3 + 520 = 550 bytes.
    for (size_t s = 0; s < segments; ++s) bodyLen += b[at + 27 + s];
    const size_t pageLen = 27 + segments + bodyLen;
    if (b.size() - at < pageLen) {
      Add(out, file, "Ogg page runs past the end of the file");
      return;
    }
    const Bytes page = b.subspan(at, pageLen);
    if (b[at + 4] != 0) Add(out, file, "unknown Ogg version");
    if (OggCrc(page) != Le32(b, at + 22)) {
      Add(out, file, "Ogg page with a bad CRC at byte " + Num(static_cast<long long>(at)));
      // Stops here, because with a failed CRC the segment table that gives the next page's offset
      // may be wrong too.
      return;
    }
    const uint32_t pageSerial = Le32(b, at + 14), pageSeq = Le32(b, at + 18);
    if (first) {
      serial = pageSerial;
      if (!(flags & 0x02)) Add(out, file, "first Ogg page is not marked as the stream's start");
      const size_t body = at + 27 + segments;
      // The identification header: packet type 1, "vorbis", version 0,
      // channels, rate, and its framing bit (30 bytes).
      if (bodyLen < 30 || !Has(b, body, "\x01vorbis") || Le32(b, body + 7) != 0 || b[body + 11] == 0 ||
          Le32(b, body + 12) == 0 || (b[body + 29] & 1) == 0) {
        Add(out, file, "first packet is not a Vorbis identification header");
        return;
      }
      first = false;
    } else {
      // The first page sets the stream's serial and the starting sequence number; later pages must
      // keep the one and raise the other by exactly one.
      if (pageSerial != serial) Add(out, file, "pages of more than one stream");
      if (pageSeq != sequence + 1) Add(out, file, "Ogg pages out of sequence");
    }
    sequence = pageSeq;
    // Holds the flag of the latest page, so after the loop it tells whether the last page ended
    // the stream.
    eos = (flags & 0x04) != 0;
    at += pageLen;
    if (eos && at != b.size()) {
      Add(out, file, "bytes after the end-of-stream page");
      return;
    }
  }
  if (!eos) Add(out, file, "the last Ogg page does not end the stream");
}

// ---- The whole tree -----------------------------------------------------------

namespace {

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Replaces the old contents, so one vector can serve file after file.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The result has the length of the input. Sounds and music do not pass through here.
std::vector<uint8_t> Plain(const std::vector<uint8_t>& scrambled) {
  std::vector<uint8_t> plain(scrambled.size());
  Descramble(scrambled.data(), plain.data(), scrambled.size());
  return plain;
}

}  // namespace

// The order matters: the inventory is loaded first, which fills `expected`, and only then can the
// folders be searched for names that are not in it.
Problems CheckTree(const std::string& dataDir) {
  Problems out;
  const fs::path root(dataDir);
  std::set<std::string> expected;
  // Shared by the `load` calls, so its contents last only until the next one.
  std::vector<uint8_t> bytes;
  // Reads one file of the inventory; a missing one is reported.
  auto load = [&](const std::string& rel) {
    // Entered before reading, so a file that exists but cannot be read is reported once as missing
    // and not again as a stray.
    expected.insert(rel);
    if (!ReadFile(root / rel, bytes)) {
      Add(out, rel, "missing");
      return false;
    }
    return true;
  };
  for (const sheets::Sheet* sheet : sheets::kAllSheets) {
    const std::string rel = std::string("KDAT/") + sheet->name + ".kdat";
    if (!load(rel)) continue;
    const std::vector<uint8_t> plain = Plain(bytes);
    const size_t before = out.size();
    CheckImage(rel, plain, sheet->side, out);
    // Regions are checked only if CheckImage added nothing, so a damaged or wrongly sized image
    // gives no follow-on reports.
    if (out.size() == before) CheckImageRegions(rel, plain, *sheet, out);
  }
  for (const inv::Map& map : inv::kMaps) {
    const std::string rel = std::string("map/") + map.name + ".kmap";
    if (!load(rel)) continue;
    // The check takes a view of a temporary vector, which lives until the call returns; the view
    // must not be kept longer.
    CheckMap(rel, Plain(bytes), map, out);
    CheckReservedCells(rel, Plain(bytes), map, out);
  }
  for (const inv::Script& s : inv::kScripts) {
    const std::string rel = std::string("script/") + s.name + ".kscr";
    if (load(rel)) CheckScript(rel, Plain(bytes), s, out);
  }
  {
    const std::string rel = std::string("msg/") + inv::kMessageFile;
    if (load(rel)) CheckMessages(rel, Plain(bytes), out);
  }
  for (const inv::Sound& s : inv::kSounds) {
    const std::string rel = std::string("wav/") + s.name;
    if (load(rel)) CheckWav(rel, bytes, out);
  }
  for (const char* name : inv::kMusic) {
    const std::string rel = std::string("music/") + name;
    if (load(rel)) CheckOgg(rel, bytes, out);
  }
  // Files the game never loads: usually a name spelt in the wrong case.
  static constexpr const char* kFolders[] = {"KDAT", "map", "script", "msg", "wav", "music"};
  for (const char* folder : kFolders) {
    std::error_code ec;
    // A missing folder is skipped, since files expected in it were already reported. The error
    // code keeps this test from throwing.
    if (!fs::is_directory(root / folder, ec)) continue;
    for (const fs::directory_entry& e : fs::directory_iterator(root / folder, ec)) {
      // Uses the name as the folder lists it. Where the file system ignores case, a misspelt name
      // loads without complaint and is caught only here. Subfolders are not entered, but are
      // themselves reported as unknown entries.
      const std::string rel = std::string(folder) + "/" + e.path().filename().string();
      if (!expected.count(rel)) Add(out, rel, "not a file of the game (check the name's case)");
    }
  }
  return out;
}

}  // namespace kcheck
