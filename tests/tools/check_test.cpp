// The data checker: the generated tree passes it, and small broken files
// show that it catches each kind of fault without reading past a buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/map.h"
#include "core/data/scramble.h"
#include "kcheck/check.h"
#include "kgen/gen.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the characters one for one and adds no terminator, so the byte count a checker receives
// is exactly the length of the text.
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Gives one "file: what" line per problem and an empty string for none, so a search for an
// expected phrase fails when nothing was reported.
std::string Joined(const kcheck::Problems& problems) {
  std::string all;
  for (const kcheck::Problem& p : problems) all += p.file + ": " + p.what + "\n";
  return all;
}

// The result refers to an entry of the `inv::kMaps` table itself. An unknown name throws, so a
// misspelt map fails its test instead of being checked against another map's rules.
const inv::Map& MapRules(std::string_view name) {
  // The loop variable has to stay a reference: returning a copy made here would leave the caller
  // with a dangling one.
  for (const inv::Map& m : inv::kMaps)
    if (name == m.name) return m;
  throw std::runtime_error("no such map");
}

const inv::Script& ScriptRules(std::string_view name) {
  for (const inv::Script& s : inv::kScripts)
    if (name == s.name) return s;
  throw std::runtime_error("no such script");
}

// Descrambling works in place and keeps the length. A file that can't be opened gives an empty
// vector rather than an error, so callers test the size or the parse result.
Bytes ReadPlain(const std::string& rel, bool scrambled) {
  std::ifstream in(std::string(KV_GAME_DIR) + "/DATA/" + rel, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (scrambled) Descramble(bytes.data(), bytes.data(), bytes.size());
  return bytes;
}

// A map text of W x H cells, every cell `fill`.
std::string MapText(int w, int h, int fill) {
  // `MapText(2, 1, 9)` gives "map test,", "2,1," and "9,9,", each ended by CR LF. The tests that
  // patch a cell find it by counting commas and line breaks in this layout.
  std::string t = "map test,\r\n" + std::to_string(w) + "," + std::to_string(h) + ",\r\n";
  for (int r = 0; r < h; ++r) {
    // The last value of a row gets its comma too; the format wants one after every value.
    for (int c = 0; c < w; ++c) t += std::to_string(fill) + ",";
    t += "\r\n";
  }
  return t;
}

// A message file of `count` messages, text i being "Message i".
std::string MessageText(int count) {
  // This opening marker and its line break are 4 bytes, which is what the "no header" case cuts
  // off with `substr(4)`.
  std::string t = "@E\r\n";
  // An index without a use still gets its bare "-E@E" placeholder, so the position in the file
  // keeps matching the message number.
  for (int i = 0; i < count; ++i)
    t += inv::MessageUseOf(i) ? "-EMessage " + std::to_string(i) + "@E\r\n" : std::string("-E@E\r\n");
  return t;
}

// Bitwise CRC-32 as PNG chunks use it: the register starts at all ones and is inverted at the end,
// so zero bytes of input give 0.
uint32_t Crc(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // One pass per bit, lowest first: the bit is shifted out, and the reflected polynomial is
    // folded in only when that bit was 1.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// Most significant byte first, as PNG stores its numbers: 256 becomes 00 00 01 00.
void PutBe32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

// Appends length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, so an empty IEND has length 0 and a CRC over its four type letters.
void Chunk(Bytes& png, std::string_view type, const Bytes& data) {
  PutBe32(png, uint32_t(data.size()));
  // Taken after the length has been written, so that the CRC leaves the length out.
  const size_t start = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  PutBe32(png, Crc(png.data() + start, png.size() - start));
}

// A PNG header and end, enough for the checker (it decodes no pixels).
Bytes Png(uint32_t w, uint32_t h) {
  Bytes png = Text("\x89PNG\r\n\x1a\n");
  Bytes ihdr;
  PutBe32(ihdr, w);
  PutBe32(ihdr, h);
  // Bit depth 8 and colour type 6 (RGBA), then the standard compression and filter methods and no
  // interlacing. With the two sizes this makes the 13 bytes IHDR must have.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace

TEST(DataCheck, GeneratedTreeHasNoProblems) {
  const kcheck::Problems problems = kcheck::CheckTree(std::string(KV_GAME_DIR) + "/DATA");
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(DataCheck, WellFormedFixturesPass) {
  // All the fixtures report into one list that is checked once at the end; the names "m", "s",
  // "msg" and "i" tell which kind of check complained.
  kcheck::Problems out;
  kcheck::CheckMap("m", Text(MapText(22, 16, 9)), MapRules("stage2-1"), out);
  kcheck::CheckMap("m", Text(MapText(22, inv::kStage1FloorMinRows, 9)), MapRules("stage1-1"), out);
  // Two records share frame 20, which shows that equal frames count as sorted. The record of kind
  // 50 sits at x 0, since that kind belongs at the left edge.
  kcheck::CheckScript("s", Text("10,0,100,0,\r\n10,1,200,0,\r\n20,2,300,0,\r\n20,50,0,100,\r\nE"),
                      ScriptRules("stage2"), out);
  kcheck::CheckScript("s", Text("10,0,100,0,\r\n4249,8,160,0,\r\n4249,8,320,0,\r\n4249,8,480,0,\r\nE"),
                      ScriptRules("stage1"), out);
  kcheck::CheckMessages("msg", Text(MessageText(inv::kMessageCount)), out);
  kcheck::CheckImage("i", Png(256, 256), 256, out);
  EXPECT_TRUE(out.empty()) << Joined(out);
}

// Each broken file yields a problem whose text names the fault.
struct Fault {
  const char* name;
  // Owns its text, because many cases are built from temporaries that would be gone before the
  // loop reads them.
  std::string text;
  const char* expect;  // part of the problem's text
};

TEST(DataCheck, MapFaults) {
  std::string minus = MapText(22, 16, 9);
  // Neither the label nor "22,16," contains a 9, so the first "9," is the cell at row 0, column 0.
  minus.replace(minus.find("9,"), 2, "-3,");
  std::string noComma = MapText(22, 16, 9);
  // The last comma in the text follows the final cell, which then runs straight into the line
  // break.
  noComma.erase(noComma.rfind(','), 1);
  // The "short" case ends inside the fourth row: the two header lines take 19 bytes and each row
  // 46, so 200 bytes hold three full rows and part of the next. The "tile above 63" case uses 64,
  // the first value past the limit.
  const Fault faults[] = {
      {"minus", minus, "'-'"},
      {"short", MapText(22, 16, 9).substr(0, 200), "cells where"},
      {"wide", MapText(21, 16, 9), "wide"},
      {"too few rows", MapText(22, 15, 9), "rows"},
      {"letter", "map,22,16,x," + std::string(400, '1'), "other than a digit"},
      {"last value without comma", noComma, "not followed by a comma"},
      {"no label comma", "map 22 16", "label"},
      {"tile above 63", MapText(22, 16, 64), "above 63"},
  };
  for (const Fault& f : faults) {
    // A fresh list per case keeps an earlier case's problem from satisfying this one. Further
    // problems beside the expected one are tolerated.
    kcheck::Problems out;
    kcheck::CheckMap("m", Text(f.text), MapRules("stage2-1"), out);
    EXPECT_NE(Joined(out).find(f.expect), std::string::npos) << f.name << ":\n" << Joined(out);
  }
}

TEST(DataCheck, BossCellRules) {
  // Stage 6 needs exactly one boss cell, in its rows; the escape map none.
  std::string stage6 = MapText(40, 1000, 2);
  kcheck::Problems out;
  // With every cell 2 there is no boss cell at all, so the count rule has to speak up.
  kcheck::CheckMap("m", Text(stage6), MapRules("stage6-1"), out);
  EXPECT_NE(Joined(out).find("exactly one"), std::string::npos) << Joined(out);

  // Finds the CR LF that ends the size line "40,1000,"; the two bytes after it lead to the first
  // digit of row 0.
  const size_t row0 = stage6.find("\r\n", stage6.find("1000,")) + 2;
  // The map now holds one boss cell, so the count is right and only its row can be refused.
  stage6.replace(row0, 1, "24");  // row 0, column 0: a row never laid
  out.clear();
  kcheck::CheckMap("m", Text(stage6), MapRules("stage6-1"), out);
  EXPECT_NE(Joined(out).find("outside rows"), std::string::npos) << Joined(out);

  out.clear();
  kcheck::CheckMap("m", Text(MapText(22, 300, 24)), MapRules("ending1"), out);
  EXPECT_NE(Joined(out).find("must bring none"), std::string::npos) << Joined(out);

  // In other maps 24 is an ordinary tile.
  out.clear();
  kcheck::CheckMap("m", Text(MapText(22, 16, 24)), MapRules("stage2-1"), out);
  EXPECT_TRUE(out.empty()) << Joined(out);
}

TEST(DataCheck, ScriptFaults) {
  // The cases sit close to a valid script: "incomplete" has three values where a record needs
  // four, and "oversized" is 12001 line breaks plus the "E", 12002 bytes against a limit of 12000.
  const Fault faults[] = {
      {"unsorted", "20,0,100,0,\r\n10,0,100,0,\r\nE", "sorted"},
      {"no end", "10,0,100,0,\r\n", "'E'"},
      {"incomplete", "10,0,100,E", "incomplete"},
      {"negative", "10,0,100,-16,E", "'-'"},
      {"space", "10, 0,100,0,E", "other than a digit"},
      {"frame 0", "0,0,100,0,E", "outside"},
      {"boss request frame", "10600,0,100,0,E", "outside"},
      {"boss part", "10,203,100,0,E", "does not belong"},
      {"kind without a movement", "10,20,100,0,E", "does not belong"},
      {"kind that destroys itself", "10,74,100,0,E", "does not belong"},
      {"empty", "", "empty"},
      {"oversized", std::string(12001, '\n') + "E", "12000"},
  };
  for (const Fault& f : faults) {
    kcheck::Problems out;
    kcheck::CheckScript("s", Text(f.text), ScriptRules("stage2"), out);
    EXPECT_NE(Joined(out).find(f.expect), std::string::npos) << f.name << ":\n" << Joined(out);
  }
  // Windows and kinds that depend on the script.
  kcheck::Problems out;
  kcheck::CheckScript("s", Text("3000,0,100,0,E"), ScriptRules("stage3"), out);
  EXPECT_NE(Joined(out).find("outside"), std::string::npos) << "mid-boss gap";
  // Stage 7: the spawner stands still from the boss request at 161 to the
  // warning at 1000.
  for (const char* record : {"500,0,100,0,E", "1000,0,100,0,E"}) {
    out.clear();
    kcheck::CheckScript("s", Text(record), ScriptRules("stage7"), out);
    EXPECT_NE(Joined(out).find("outside"), std::string::npos) << "stage 7: " << record;
  }
  // These frames sit at the two ends of the gap. With 1000 refused above, 161 is still accepted
  // and 1001 is the first frame accepted again.
  for (const char* record : {"161,0,100,0,E", "1001,0,100,0,E"}) {
    out.clear();
    kcheck::CheckScript("s", Text(record), ScriptRules("stage7"), out);
    // Only the frame complaint must be absent; such a one-record script may break other rules
    // without failing here.
    EXPECT_EQ(Joined(out).find("outside"), std::string::npos) << "stage 7: " << record;
  }
  out.clear();
  // Kind 0 passes in the stage 2 fixture, so this refusal comes from the rules of the ending's
  // script.
  kcheck::CheckScript("s", Text("100,0,100,0,E"), ScriptRules("st-ending1"), out);
  EXPECT_NE(Joined(out).find("does not belong"), std::string::npos) << "ending needs background craft";
}

TEST(DataCheck, MessageFaults) {
  const std::string good = MessageText(inv::kMessageCount);
  auto with = [&](std::string_view from, std::string_view to) {
    std::string t = good;
    // Changes the first match only. If `from` isn't in the text, `find` gives npos and `replace`
    // throws, so a case can't silently test the unbroken file.
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Lengths lie just past their limits: 51 bytes against 50, 81 against 80, and six "+E" breaks
  // making seven boxed lines. "Message 1@" includes the "@" so that it can't match messages 10 to
  // 19. In the trail byte case the literal is split before "E", because "\x40E" would be read as
  // one longer hex escape.
  const Fault faults[] = {
      {"stray start marker", with("Message 6", "Message-E6"), "-E"},
      {"missing end", with("Message 5@E", "Message 5"), "no \"@E\" before"},
      {"missing message", MessageText(inv::kMessageCount - 1), "start markers"},
      {"star marker", with("Message 7", "Message*E7"), "*E"},
      {"raw line break", with("Message 8", "Mess\r\nage 8"), "control byte"},
      {"stray text after end", with("Message 9@E", "Message 9@Extra"), "stray"},
      {"long boxed line", with("Message 10", std::string(51, 'x')), "50 bytes"},
      {"long centred line", with("Message 1@", std::string(81, 'x') + "@"), "80 bytes"},
      {"seven boxed lines", with("Message 11", "a+Eb+Ec+Ed+Ee+Ef+Eg"), "lines"},
      {"five centred lines", with("Message 12", "a+Eb+Ec+Ed+Ee"), "lines"},
      {"oversized message", with("Message 34", std::string(520, 'x')), "512"},
      {"no header", good.substr(4), "begin"},
      {"oversized file", good + std::string(4000, '\n'), "4000"},
      {"half a kanji", with("Message 14", "\x82"), "Shift-JIS"},
      {"text in a placeholder", with("-E@E", "-Ex@E"), "placeholder"},
      {"a shown message without text", with("Message 16", ""), "no text"},
      {"too long to read in time", with("Message 26", std::string(60, 'x') + "+E" + std::string(30, 'x')),
       "too long"},
      {"a trail byte '@' before an E", with("Message 15", "\x8b\x40" "E"), "stray"},
  };
  for (const Fault& f : faults) {
    kcheck::Problems out;
    kcheck::CheckMessages("msg", Text(f.text), out);
    EXPECT_NE(Joined(out).find(f.expect), std::string::npos) << f.name << ":\n" << Joined(out);
  }
  // Shift-JIS text and line breaks are fine.
  kcheck::Problems out;
  // Two double-byte characters, a "+E" break and a second line: the checker has to step over whole
  // characters and accept the break.
  kcheck::CheckMessages("msg", Text(with("Message 15", "\x82\xa0\x82\xa2+Eline two")), out);
  EXPECT_TRUE(out.empty()) << Joined(out);
}

TEST(DataCheck, ImageFaults) {
  kcheck::Problems out;
  kcheck::CheckImage("i", Png(128, 128), 256, out);
  EXPECT_NE(Joined(out).find("128x128"), std::string::npos) << Joined(out);

  Bytes bad = Png(256, 256);
  // The signature, length and type fill bytes 0 to 15 and the width 16 to 19, so this is the top
  // byte of the height. The stored CRC was computed before the change.
  bad[20] ^= 1;  // inside IHDR: the CRC no longer matches
  out.clear();
  kcheck::CheckImage("i", bad, 256, out);
  EXPECT_NE(Joined(out).find("CRC"), std::string::npos) << Joined(out);

  out.clear();
  // Six bytes are fewer than the eight of a PNG signature, so this also covers a file too short to
  // hold one.
  kcheck::CheckImage("i", Text("GIF89a"), 256, out);
  EXPECT_NE(Joined(out).find("PNG"), std::string::npos) << Joined(out);
}

// The checker stops at the end of every truncated file and reports it. The
// copies are exactly as long as the prefix, so a sanitiser build sees any
// read past the end.
TEST(DataCheck, TruncatedFilesAreReportedNotOverread) {
  struct Sample {
    const char* rel;
    bool scrambled;
    // Distance between the tested lengths: 1 tries every prefix, while the bigger files take
    // larger steps to limit the number of runs.
    size_t step;
    size_t slack;  // trailing line break the format lets go
  };
  static constexpr Sample kSamples[] = {
      {"map/stage5-1.kmap", true, 7, 2},   {"script/stage7.kscr", true, 1, 0},
      {"msg/Message.kmsg", true, 3, 2},    {"wav/a-Get.wav", false, 13, 0},
      {"music/boss7.ogg", false, 211, 0},  {"KDAT/a-staff4.kdat", true, 5, 0},
  };
  for (const Sample& s : kSamples) {
    const Bytes whole = ReadPlain(s.rel, s.scrambled);
    // Also guards the loop bound below: the sizes are unsigned, so a missing file of 0 bytes would
    // make the subtraction wrap to a huge number.
    ASSERT_GT(whole.size(), s.slack) << s.rel;
    // Starts at the empty file and stops short of the whole one, which would pass. For 10 bytes
    // and a slack of 2 the lengths run up to 7, as 8 and 9 lose only part of the final line break.
    for (size_t n = 0; n < whole.size() - s.slack; n += s.step) {
      const Bytes prefix(whole.begin(), whole.begin() + n);
      kcheck::Problems out;
      const std::string rel = s.rel;
      // The folder picks the checker. A sample from a folder not listed here would leave `out`
      // empty and fail the assertion below.
      if (rel.starts_with("map/")) kcheck::CheckMap(rel, prefix, MapRules("stage5-1"), out);
      if (rel.starts_with("script/")) kcheck::CheckScript(rel, prefix, ScriptRules("stage7"), out);
      if (rel.starts_with("msg/")) kcheck::CheckMessages(rel, prefix, out);
      if (rel.starts_with("wav/")) kcheck::CheckWav(rel, prefix, out);
      if (rel.starts_with("music/")) kcheck::CheckOgg(rel, prefix, out);
      if (rel.starts_with("KDAT/")) kcheck::CheckImage(rel, prefix, 64, out);
      ASSERT_FALSE(out.empty()) << s.rel << " cut to " << n << " bytes passed";
    }
  }
}

TEST(DataCheck, SoundAndMusicFaults) {
  Bytes wav = ReadPlain("wav/a-Get.wav", false);
  ASSERT_GT(wav.size(), 44u);
  // Offset 34 is the low byte of the bit depth in a plain 44-byte WAV header; the size test above
  // keeps the index in range.
  wav[34] = 8;  // bits per sample
  kcheck::Problems out;
  kcheck::CheckWav("w", wav, out);
  EXPECT_NE(Joined(out).find("16-bit"), std::string::npos) << Joined(out);

  Bytes ogg = ReadPlain("music/boss7.ogg", false);
  ASSERT_GT(ogg.size(), 100u);
  // Changing body data leaves the page's header and segment sizes intact, so the page can still be
  // walked and only its checksum disagrees.
  ogg.back() ^= 0x40;  // the last byte of the last page's body
  out.clear();
  kcheck::CheckOgg("o", ogg, out);
  EXPECT_NE(Joined(out).find("CRC"), std::string::npos) << Joined(out);
}

// The game's own map reader takes every generated map, at its user's grid.
TEST(DataCheck, GameReaderLoadsEveryMap) {
  for (const inv::Map& m : inv::kMaps) {
    const Bytes plain = ReadPlain(std::string("map/") + m.name + ".kmap", true);
    // The grid has the full capacity the game gives this map. The prefill of -1 is no tile number,
    // so a cell the reader leaves alone can't be counted as a boss cell below.
    std::vector<int32_t> grid(size_t(m.capRows) * m.capCols, -1);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ParseMap(plain.data(), plain.size(), grid.data(), m.capRows, m.capCols, &w, &h)) << m.name;
    EXPECT_EQ(w, m.width) << m.name;
    EXPECT_GE(h, m.minRows) << m.name;
    EXPECT_LE(h, m.maxRows) << m.name;
    if (m.boss == inv::BossCell::Once) {
      EXPECT_EQ(std::count(grid.begin(), grid.end(), inv::kBossCellValue), 1) << m.name;
    }
  }
}

// A map that names a cell its sheet keeps for another picture is refused;
// its neighbours on the sheet pass.
TEST(DataCheck, ReservedCellsRefused) {
  struct Case {
    const char* map;
    int w, h, fill;
    int cell;  // put once at row 0, column 1
    bool refused;
  };
  // Refused cells are set beside accepted ones on the same sheet, such as 27 and 26 for stage 6,
  // so a rule that is too broad fails as surely as one that is too narrow.
  const Case cases[] = {
      {"stage3-1", 22, 17, 0, 5, true},    {"stage3-1", 22, 17, 0, 29, true},   {"stage3-1", 22, 17, 0, 47, true},
      {"stage3-1", 22, 17, 0, 57, true},   {"stage3-1", 22, 17, 0, 8, false},   {"stage3-1", 22, 17, 0, 30, false},
      {"stage4-1", 30, 2, 40, 9, true},    {"stage4-1", 30, 2, 40, 47, true},   {"stage4-1", 30, 2, 40, 55, true},
      {"stage4-1", 30, 2, 40, 3, false},   {"stage4-1", 30, 2, 40, 41, false},  {"stage4-1", 30, 2, 40, 61, false},
      {"ending1", 22, 41, 2, 19, true},    {"ending1", 22, 41, 2, 46, true},    {"ending1", 22, 41, 2, 40, false},
      {"ending1", 22, 41, 2, 18, false},   {"stage2-2", 22, 2, 0, 63, false},   {"stage-b", 22, 16, 9, 5, false},
      {"stage6-1", 40, 1000, 2, 27, true}, {"stage6-1", 40, 1000, 2, 26, false},
  };
  for (const Case& c : cases) {
    std::string text = MapText(c.w, c.h, c.fill);
    // The second comma follows the width, so the next CR LF ends the size line and not the label.
    // For a 22 x 17 map of zeros, row 0 starts at offset 19 and its second cell at 21.
    const size_t row0 = text.find("\r\n", text.find(',', text.find(',') + 1)) + 2;
    const size_t second = text.find(',', row0) + 1;
    // The length of the old value matters: a fill of 40 takes two characters, and replacing one
    // would leave a stray digit behind.
    text.replace(second, std::to_string(c.fill).size(), std::to_string(c.cell));
    kcheck::Problems out;
    kcheck::CheckReservedCells("m", Text(text), MapRules(c.map), out);
    // Compares both ways: a refused cell must be reported and an accepted one must not. Problems
    // without the word "reserved" are ignored.
    EXPECT_EQ(Joined(out).find("reserved") != std::string::npos, c.refused) << c.map << " cell " << c.cell << "\n"
                                                                          << Joined(out);
    if (c.refused) {
      EXPECT_NE(Joined(out).find("row 0, column 1"), std::string::npos) << Joined(out);
    }
  }
}

namespace {

namespace fs = std::filesystem;

// The text lines of a plain data file, split at CR LF (the last line is
// whatever follows the last break).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  // Text ending in CR LF therefore yields a final empty string, and empty text yields one empty
  // line. `Joined` needs that entry to restore the closing break.
  lines.push_back(text.substr(from));
  return lines;
}

// Undoes `Lines` exactly: breaks go between the lines and none after the last. The argument type
// tells it apart from the overload for problems.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// The values of one comma-ended line, and back.
std::vector<std::string> Fields(const std::string& line) {
  // Whatever follows the last comma is dropped, so "10,0,100,0," gives four values and the closing
  // "E" gives none. `IsRecord` relies on this.
  std::vector<std::string> fields;
  size_t from = 0;
  for (size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1)
    fields.push_back(line.substr(from, at - from));
  return fields;
}
std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& f : fields) line += f + ",";
  return line;
}

// A copy of the generated tree in a folder of its own, removed at the end.
struct TreeCopy {
  fs::path root;
  // The random number in the folder name keeps test runs that happen at the same time out of each
  // other's copies.
  explicit TreeCopy(const std::string& name)
      : root(fs::temp_directory_path() / ("kcheck-" + name + "-" + std::to_string(std::random_device{}()))) {
    fs::remove_all(root);
    fs::copy(fs::path(KV_GAME_DIR) / "DATA", root, fs::copy_options::recursive);
  }
  ~TreeCopy() { fs::remove_all(root); }
  // Rewrites the lines of one scrambled text file.
  void Edit(const std::string& rel, const std::function<void(std::vector<std::string>&)>& edit) const {
    std::ifstream in(root / rel, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same path is opened for writing further down, so the reader lets go of it first.
    in.close();
    Descramble(bytes.data(), bytes.data(), bytes.size());
    std::vector<std::string> lines = Lines(std::string(bytes.begin(), bytes.end()));
    edit(lines);
    const std::string text = Joined(lines);
    // An edit may change the length, so the buffer takes the new size before the whole text is
    // scrambled again.
    bytes.assign(text.begin(), text.end());
    Scramble(bytes.data(), bytes.data(), bytes.size());
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before `CheckTree` reads it.
    std::ofstream(root / rel, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
};

// Map lines: the label, W and H, then the rows.
void SetCell(std::vector<std::string>& lines, int row, int col, int value) {
  // Skips the label and size lines, so row 40 is `lines[42]`. Neither index is checked: the row
  // and column must exist in the map.
  std::vector<std::string> cells = Fields(lines[size_t(2 + row)]);
  cells[size_t(col)] = std::to_string(value);
  lines[size_t(2 + row)] = Line(cells);
}

// Script lines: one record each, then the closing "E".
bool IsRecord(const std::string& line) { return Fields(line).size() == 4; }
// Call it only on a line that `IsRecord` accepts, since "E" has no second value. The callers test
// that first in the same condition.
int KindOf(const std::string& line) { return std::stoi(Fields(line)[1]); }

}  // namespace

// Trees that break a rule of the scenes that read them, each refused with
// the file and the rule named.
TEST(DataCheck, RefusesTreesThatBreakTheScenesRules) {
  struct Mutation {
    const char* name;
    const char* file;
    // Each lambda has a type of its own; `std::function` lets them share one array.
    std::function<void(std::vector<std::string>&)> edit;
    const char* expect;
  };
  const Mutation mutations[] = {
      {"a fold edge piece in stage 1's floor", "map/stage1-1.kmap",
       [](auto& lines) { SetCell(lines, 40, 5, 3); }, "sheet cells 3-7"},
      {"a side wall in stage 2's ground", "map/stage2-1.kmap",
       [](auto& lines) { SetCell(lines, 10, 11, 16); }, "sheet cells 16-23"},
      {"stage 1's floor too short for the fold", "map/stage1-1.kmap",
       [](auto& lines) {
         // Keeps the label, the size line and 64 rows. The size line is changed to match, so the
         // height rule is what fails and not the count of cells.
         lines.resize(2 + 64);
         lines[1] = "22,64,";
         // Stands for the empty piece after the last line break; without it the joined text would
         // end without CR LF.
         lines.push_back("");
       },
       "height 64"},
      {"a record off the screen", "script/stage1.kscr",
       [](auto& lines) {
         std::vector<std::string> f = Fields(lines[3]);
         // Only x changes. The frame stays as it was, so the script remains sorted and the
         // position is the one fault.
         f[2] = "5000";
         lines[3] = Line(f);
       },
       "off the 640 x 480 screen"},
      {"a left-edge sign at the right", "script/stage1.kscr",
       [](auto& lines) {
         for (std::string& line : lines) {
           if (!IsRecord(line) || KindOf(line) < 50 || KindOf(line) > 58) continue;
           std::vector<std::string> f = Fields(line);
           f[2] = "640";
           line = Line(f);
           // One moved sign is enough, so the loop ends at the first.
           return;
         }
         // Reached only if nothing was edited; the message then names the real cause instead of a
         // puzzling unreported fault.
         ADD_FAILURE() << "no left-edge sign in stage 1's script";
       },
       "left edge"},
      {"stage 1's bonus carriers gone", "script/stage1.kscr",
       [](auto& lines) {
         const auto carriers = std::erase_if(lines, [](const std::string& l) { return IsRecord(l) && KindOf(l) == 8; });
         // Confirms that the generated script held three carriers, so the expected count of 0 is
         // the result of this edit.
         EXPECT_EQ(carriers, 3u);
       },
       "0 records of kind 8"},
  };
  for (const Mutation& m : mutations) {
    // The index names the folder because the case names contain spaces and apostrophes. The copy
    // lives for one pass, so no edit carries over to the next case.
    const TreeCopy tree(std::to_string(&m - mutations));
    tree.Edit(m.file, m.edit);
    const kcheck::Problems problems = kcheck::CheckTree(tree.root.string());
    bool named = false;
    // File and phrase must match within the same problem; other problems that the edit causes are
    // allowed.
    for (const kcheck::Problem& p : problems) named |= p.file == m.file && p.what.find(m.expect) != std::string::npos;
    EXPECT_TRUE(named) << m.name << ":\n" << Joined(problems);
  }
}

// Lines are split before the text becomes Shift-JIS: ポ and 倒 end in the
// byte 0x7C, which is also '|'.
TEST(MessageGenerator, SplitsLinesBeforeConvertingToShiftJis) {
  std::vector<std::string> lines;
  ASSERT_TRUE(MessageLines("ポ|倒す|", lines));
  // The closing '|' starts a third, empty line: a separator at the end isn't dropped.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\x83\x7C");
  EXPECT_EQ(lines[1], "\x93\x7C\x82\xB7");
  EXPECT_EQ(lines[2], "");
  ASSERT_TRUE(MessageLines("|OPERATION", lines));
  // The vector still held three lines from the call before, so this also shows that the result
  // replaces the old contents.
  EXPECT_EQ(lines, (std::vector<std::string>{"", "OPERATION"}));
  // The four bytes are one emoji in UTF-8; the conversion must fail as a whole rather than drop or
  // replace it.
  EXPECT_FALSE(MessageLines("a|\xF0\x9F\x98\x80", lines)) << "a character without a Shift-JIS form";
}
