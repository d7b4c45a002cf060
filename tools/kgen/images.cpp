// Draws every sheet of DATA/KDAT and writes it scrambled.
#include "images.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/data/inventory.h"
#include "kgen/gen.h"

namespace img {

// The list is built on the first call and then kept for the whole run, so pointers and spans into
// it stay valid. The family order here is the order in which the sheets are written.
std::span<const SheetDef> AllSheets() {
  static const std::vector<SheetDef> all = [] {
    std::vector<SheetDef> v;
    for (auto family : {PlayerSheets, EnemySheets, ExplosionSheets, UiSheets, BossSheets,
                        TileSheets, BackgroundSheets}) {
      for (const SheetDef& s : family()) v.push_back(s);
    }
    return v;
  }();
  return all;
}

// Matches the address of the layout object, not its name.
const SheetDef* FindSheet(const sheets::Sheet* sheet) {
  for (const SheetDef& s : AllSheets())
    if (s.sheet == sheet) return &s;
  return nullptr;
}

// Checks both ways: from table rows to the inventory, then from the inventory back to the rows. It
// carries on after a failure, so one run reports every disagreement.
bool TablesMatchLayout() {
  bool ok = true;
  auto fail = [&ok](const char* sheet, const char* what, const char* region) {
    std::fprintf(stderr, "kgen: %s: %s%s%s\n", sheet, what, region ? " " : "", region ? region : "");
    ok = false;
  };
  for (const SheetDef& def : AllSheets()) {
    bool listed = false;
    for (const sheets::Sheet* s : sheets::kAllSheets) listed |= s == def.sheet;
    if (!listed) fail(def.sheet->name, "is not in the inventory", nullptr);
    for (const Run& run : def.runs) {
      bool own = false;
      for (const sheets::Region* r : def.sheet->regions) own |= r == run.region;
      if (!own) fail(def.sheet->name, "draws a region of another sheet:", run.region->label);
    }
    for (const sheets::Region* r : def.sheet->regions) {
      // A base picture counts as drawing all regions of its sheet. Without one, each region whose
      // ink is not Clear needs a run.
      bool drawn = def.base != nullptr;
      for (const Run& run : def.runs) drawn |= run.region == r;
      if (!drawn && r->ink != sheets::Ink::Clear) fail(def.sheet->name, "draws nothing in region", r->label);
    }
  }
  for (const sheets::Sheet* s : sheets::kAllSheets) {
    int defs = 0;
    for (const SheetDef& def : AllSheets()) defs += def.sheet == s;
    if (defs != 1) fail(s->name, defs == 0 ? "has no picture" : "is drawn twice", nullptr);
  }
  return ok;
}

// The base goes first, then the runs in table order, so a run paints over the base and over
// earlier runs.
cairo_surface_t* RenderSheet(const SheetDef& def) {
  const sheets::Sheet& sheet = *def.sheet;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet.side, sheet.side);
  cairo_t* cr = cairo_create(surface);
  const uint64_t seed = HashName(sheet.name);
  if (def.base) {
    Rng rng(seed);
    cairo_save(cr);
    def.base(cr, sheet.side, rng);
    cairo_restore(cr);
  }
  int runNo = 0;
  for (const Run& run : def.runs) {
    const sheets::Region& r = *run.region;
    for (int i = 0; i < r.count; ++i) {
      // The salt mixes sheet, run position and cell index: run 2, cell 3 adds 977 * 2 + 3 = 1957
      // to the sheet's seed. Inserting a run therefore reseeds the runs after it.
      Rng rng(HashName(r.label, seed + 977 * runNo + i));
      const Box box{double(r.CellX(i)), double(r.CellY(i)), double(r.w), double(r.h)};
      // The gutter comes off each side, so a 64-texel cell with gutter 1 leaves 62 for the art.
      // The cell points at the local rng, so a painter must not keep it.
      const Cell cell{cr, box, box.Inset(run.gutter), i, r.count, run.style, &rng};
      // Clipped to the cell, inside its gutter: nothing reaches a neighbour.
      cairo_save(cr);
      cairo_rectangle(cr, cell.art.x, cell.art.y, cell.art.w, cell.art.h);
      cairo_clip(cr);
      run.paint(cell);
      cairo_restore(cr);
    }
    ++runNo;
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

// Always 8-bit RGBA (cairo itself would drop the alpha channel of a fully
// opaque picture), straight alpha, as the texture loader expects.
std::vector<uint8_t> EncodePng(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Cairo may pad its rows, so the source steps by stride while the output is packed at w * 4
    // bytes.
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    uint8_t* out = rgba.data() + size_t(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      // Cairo stores colour multiplied by alpha; this divides it out again, rounding to nearest.
      // With alpha 128, a stored 64 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 has no colour to
      // recover and would divide by zero.
      auto un = [a](uint32_t c) { return a == 0 ? 0u : (c * 255 + a / 2) / a; };
      out[4 * x + 0] = uint8_t(un((p >> 16) & 0xFF));
      out[4 * x + 1] = uint8_t(un((p >> 8) & 0xFF));
      out[4 * x + 2] = uint8_t(un(p & 0xFF));
      out[4 * x + 3] = uint8_t(a);
    }
  }
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // libpng reports errors by jumping back here. The empty result is what tells GenerateImages that
  // encoding failed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep chunk, png_size_t n) {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), chunk, chunk + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, rgba.data() + size_t(y) * w * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace img

// Drawing and encoding run in parallel, but files are written afterwards on this thread, in list
// order. A table mismatch stops it before anything is written; a later failure leaves the earlier
// sheets on disk.
bool GenerateImages(const std::string& dataDir) {
  const auto sheets = img::AllSheets();
  if (!img::TablesMatchLayout()) return false;
  // Fonts are looked up once before the workers start.
  for (const char* font : {img::kFontMono, img::kFontSans, img::kFontLogo}) img::FontFace(font);

  std::vector<std::vector<uint8_t>> png(sheets.size());
  unsigned workers = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; without this no worker would
  // start and every picture would stay empty.
  if (workers == 0) workers = 1;
  if (workers > 8) workers = 8;
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&, w] {
      // Workers take interleaved sheets: with 8 of them, worker 3 draws 3, 11, 19 and so on. Each
      // slot of png has one writer and the vector is never resized meanwhile, so no lock is
      // needed.
      for (size_t i = w; i < sheets.size(); i += workers) {
        cairo_surface_t* surface = img::RenderSheet(sheets[i]);
        png[i] = img::EncodePng(surface);
        cairo_surface_destroy(surface);
      }
    });
  }
  // The workers hold references to locals of this function, and the loop below reads their
  // results, so all must finish first.
  for (std::thread& t : pool) t.join();

  for (size_t i = 0; i < sheets.size(); ++i) {
    if (png[i].empty()) {
      std::fprintf(stderr, "kgen: could not encode image %s\n", sheets[i].sheet->name);
      return false;
    }
    const std::string path = dataDir + "/KDAT/" + sheets[i].sheet->name + ".kdat";
    if (!WriteDataFile(path, png[i], /*scrambled=*/true)) return false;
  }
  return true;
}
