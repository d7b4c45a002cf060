// The message window: the file's markers and limits on small files, the
// typing speed with its clicks, the box and the fade.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/audio/sound.h"
#include "core/data/scramble.h"
#include "core/state/globals.h"
#include "core/tasks/task.h"
#include "platform/audio.h"
#include "platform/doubles/doubles.h"
#include "scenes/front/control_message.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The shown text of message index of a plain file, and its typed length.
struct Parsed {
  std::string shown;
  int32_t length = 0;
  bool fits = true;
};
Parsed Parse(const Bytes& file, int32_t index) {
  uint8_t work[kMessageBufferSize];
  uint8_t display[kMessageBufferSize];
  Parsed p;
  const int32_t start = msgfile::FindMessage(file.data(), static_cast<int32_t>(file.size()), index);
  p.fits = msgfile::ExtractMessage(file.data(), static_cast<int32_t>(file.size()), start, work, &p.length);
  const int32_t n = msgfile::PrepareText(work, p.length, display);
  p.shown.assign(reinterpret_cast<const char*>(display), n);
  return p;
}

TEST(MessageFile, MarkersOnSmallFiles) {
  struct Case {
    const char* name;
    std::string file;
    int32_t index;
    std::string shown;
    int32_t length;  // bytes typed, the '@' included
  };
  const Case cases[] = {
      {"first message", "@E\r\n-EHello@E\r\n-EBye@E", 0, "Hello", 6},
      {"second message", "@E\r\n-EHello@E\r\n-EBye@E", 1, "Bye", 4},
      {"line break counts one", "-EAB+ECD@E", 0, "AB\nCD", 6},
      {"star shown, typing runs on", "-EAB*Ehidden@E", 0, "AB*", 11},
      {"start marker inside a text is text", "-EA-EB@E-EC@E", 0, "A-EB", 5},
      {"and still counts as a start", "-EA-EB@E-EC@E", 1, "B", 2},
      {"text after the end is skipped", "-EA@Eskipped-EC@E", 1, "C", 2},
      {"index past the last marker: file start", "head@E-EA@E", 5, "head", 5},
      {"negative index: file start", "head@E-EA@E", -1, "head", 5},
      {"missing end: the file ends it", "-EA@E-Etail", 1, "tail", 5},
      {"marker cut by the end of file", "-Etail@", 0, "tail@", 6},
      {"empty file", "", 0, "", 1},
      {"lone start marker at the end", "-E", 0, "", 1},
      {"Shift-JIS bytes kept", "-E\x83\x65\x83\x58\x83\x67@E", 0, "\x83\x65\x83\x58\x83\x67", 7},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(B(c.file), c.index);
    EXPECT_EQ(p.shown, c.shown) << c.name;
    EXPECT_EQ(p.length, c.length) << c.name;
    EXPECT_TRUE(p.fits) << c.name;
  }
}

TEST(MessageFile, MessageLimitIs510BytesAndTheCutKeepsWholeCharacters) {
  // 510 text bytes fit with their "@E"; one more is an overflow, cut to 510.
  const Parsed fits = Parse(B("-E" + std::string(510, 'a') + "@E"), 0);
  EXPECT_TRUE(fits.fits);
  EXPECT_EQ(fits.shown.size(), 510u);
  const Parsed over = Parse(B("-E" + std::string(511, 'a') + "@E"), 0);
  EXPECT_FALSE(over.fits);
  EXPECT_EQ(over.shown.size(), 510u);
  // Without any "@E" at all, a long tail stops at the buffer too.
  const Parsed tail = Parse(B("-E" + std::string(3000, 'b')), 0);
  EXPECT_FALSE(tail.fits);
  EXPECT_EQ(tail.shown.size(), 510u);
  // A double-byte character across the cut (lead byte at 510th place) goes
  // whole; a newline counts one byte toward the limit.
  std::string kanji;
  for (int i = 0; i < 255; ++i) kanji += "\x88\xa2";  // 510 bytes
  const Parsed whole = Parse(B("-E" + kanji + "@E"), 0);
  EXPECT_TRUE(whole.fits);
  EXPECT_EQ(whole.shown, kanji);
  const Parsed cut = Parse(B("-Ea" + kanji + "@E"), 0);
  EXPECT_FALSE(cut.fits);
  EXPECT_EQ(cut.shown, "a" + kanji.substr(0, 508));
  const Parsed breaks = Parse(B("-E" + std::string(509, 'c') + "+E@E"), 0);
  EXPECT_TRUE(breaks.fits);
  EXPECT_EQ(breaks.shown, std::string(509, 'c') + "\n");
}

TEST(MessageFile, CharBoundaryNeverEndsInsideACharacter) {
  const Bytes t = B("a\x88\xa2" "b\x83\x40");
  const int32_t n = static_cast<int32_t>(t.size());
  const int32_t expected[] = {0, 1, 1, 3, 4, 4, 6};
  for (int32_t k = 0; k <= n; ++k) EXPECT_EQ(msgfile::CharBoundary(t.data(), n, k), expected[k]) << k;
  // A lead byte as the very last byte stands alone.
  const Bytes lone = B("a\x88");
  EXPECT_EQ(msgfile::CharBoundary(lone.data(), 2, 2), 2);
}

class MessageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TaskSystemInit();
    g_gameMode = MODE_PLAY;
    plat::ClearRecordedSounds();
    plat::ClearRecordedMessageBoxes();
    // One file per test: ctest runs the tests of this program side by side.
    path_ = ::testing::TempDir() + "kv_message_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".kmsg";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    TaskSystemShutdown();
    g_gameMode = MODE_PLAY;
  }
  void WriteFile(const std::string& plain) {
    Bytes out(plain.size());
    Scramble(reinterpret_cast<const uint8_t*>(plain.data()), out.data(), plain.size());
    FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!out.empty()) std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
  // A window holding the file's text (the game's file is replaced).
  ControlMessage* Window(const std::string& plain) {
    WriteFile(plain);
    auto* w = TaskNew<ControlMessage>(kMessageWindowPriority);
    EXPECT_NE(w, nullptr);
    g_gameMode = MODE_PLAY;  // whatever the game folder held
    plat::ClearRecordedMessageBoxes();
    EXPECT_EQ(w->LoadMessageFile(path_.c_str()), 1);
    return w;
  }
  static int Clicks() {
    int n = 0;
    for (const auto& s : plat::RecordedSounds()) n += s.slot == SE_MESSAGE;
    return n;
  }
  std::string path_;
};

TEST_F(MessageWindowTest, FileSizeLimits) {
  struct Case {
    size_t size;
    int32_t loaded;
    const char* box;  // the box shown, or null
  };
  const Case cases[] = {
      {4000, 1, nullptr},
      {4001, 0, "ＭＳＧデータオーバフロウ発生"},
      {0, 1, "ファイルサイズ０バイト"},
  };
  for (const Case& c : cases) {
    WriteFile(std::string(c.size, 'x'));
    auto* w = TaskNew<ControlMessage>(kMessageWindowPriority);
    ASSERT_NE(w, nullptr);
    plat::ClearRecordedMessageBoxes();
    EXPECT_EQ(w->LoadMessageFile(path_.c_str()), c.loaded) << c.size;
    const auto boxes = plat::RecordedMessageBoxes();
    if (c.box == nullptr) {
      EXPECT_TRUE(boxes.empty()) << c.size;
      EXPECT_EQ(w->fileLength, static_cast<int32_t>(c.size));
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.size;
      EXPECT_EQ(boxes[0].text, c.box);
      EXPECT_EQ(boxes[0].caption, "確認");
    }
    w->Delete();
  }
  // A full 4000-byte file whose last message has no end shows its tail.
  ControlMessage* w = Window("-E" + std::string(3990, 'y') + "-Elast");
  w->Show(1, 0, 0, 100, 1, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(w->displayBuffer)), "last");
  // A missing file fails with its box, and the window ends the run.
  std::remove(path_.c_str());
  plat::ClearRecordedMessageBoxes();
  EXPECT_EQ(w->LoadMessageFile(path_.c_str()), 0);
  ASSERT_EQ(plat::RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(plat::RecordedMessageBoxes()[0].text, "[" + path_ + "]のロードに失敗");
}

TEST_F(MessageWindowTest, OverflowBoxOnEveryShowOfALongMessage) {
  ControlMessage* w = Window("-E" + std::string(600, 'z') + "@E-Eok@E");
  w->Show(0, 0, 0, 100, 1, 0);
  w->Show(1, 0, 0, 100, 1, 0);
  w->Show(0, 0, 0, 100, 1, 0);
  const auto boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "ＭＳＧ抽出データオーバフロウ発生");
  EXPECT_EQ(w->displayLength, 510);
}

TEST_F(MessageWindowTest, TypingSpeedAndClicks) {
  // framesPerChar f reveals one byte every f + 1 frames; no click when the
  // byte after the new one is a space.
  for (int32_t fpc : {0, 1, 2}) {
    ControlMessage* w = Window("@E-Eab cd@E");
    w->Show(0, 24, 100, 400, fpc, 0);
    plat::ClearRecordedSounds();
    std::vector<int32_t> revealedAt;
    for (int frame = 1; frame <= 40; ++frame) {
      const int32_t before = w->counter;
      TaskRunAll();
      if (w->counter != before) revealedAt.push_back(frame);
    }
    // "ab cd" plus the '@': six steps, every fpc + 1 frames.
    ASSERT_EQ(revealedAt.size(), 6u) << fpc;
    for (size_t i = 0; i < revealedAt.size(); ++i) EXPECT_EQ(revealedAt[i], int32_t((i + 1) * (fpc + 1))) << fpc;
    // Silent only for 'b', which a space follows.
    EXPECT_EQ(Clicks(), 5) << fpc;
    w->Delete();
    TaskCompact();
  }
}

TEST_F(MessageWindowTest, BoxShrinksThenFadesOutWithTheMessage) {
  ControlMessage* w = Window("@E-Ehello@E");
  w->Show(0, 24, 100, 200, 1, 0);
  for (int i = 0; i < 60; ++i) TaskRunAll();
  EXPECT_EQ(w->hitW, kMessageBoxMinW);
  EXPECT_EQ(w->hitH, kMessageBoxMinH);
  EXPECT_EQ(w->alpha, 255);
  // framesLeft 200 -> 63 after 137 updates: still full; then 4 a frame.
  for (int i = 60; i < 137; ++i) TaskRunAll();
  EXPECT_EQ(w->alpha, 255);
  TaskRunAll();
  EXPECT_EQ(w->alpha, 251);
  EXPECT_EQ(w->hitW, kMessageBoxMinW + 2.0f);
  for (int i = 138; i < 199; ++i) TaskRunAll();
  EXPECT_EQ(w->state, 1);
  TaskRunAll();  // the 200th update ends it
  EXPECT_EQ(w->state, 0);
  EXPECT_EQ(w->alpha, 3);
  EXPECT_EQ(w->hitW, kMessageBoxW);
  EXPECT_EQ(w->hitH, kMessageBoxH);
  // A paused game holds the window.
  w->Show(0, 24, 100, 200, 1, 0);
  g_gameMode = MODE_PAUSED;
  TaskRunAll();
  EXPECT_EQ(w->framesLeft, 200);
}

TEST_F(MessageWindowTest, ShortTimeFadesBeforeTheTextIsTyped) {
  ControlMessage* w = Window("@E-E" + std::string(100, 'q') + "@E");
  w->Show(0, 24, 100, 30, 2, 0);
  for (int i = 0; i < 30; ++i) TaskRunAll();
  EXPECT_EQ(w->state, 0);
  EXPECT_EQ(Clicks(), 9);  // frames 3, 6, ... 27; the 30th ends it
}

TEST_F(MessageWindowTest, DrawsBoxOnlyWhenNotCentredAndNeverHalfACharacter) {
  ControlMessage* w = Window("@E-Ea\x88\xa2" "b@E");
  plat::RecordingSpriteBatch rec;
  ASSERT_TRUE(rec.Begin(SPRITE_ALPHABLEND));
  for (int32_t centred : {0, 1}) {
    w->Show(0, 24, 100, 300, 0, centred);
    TaskRunAll();  // 'a'
    TaskRunAll();  // the lead byte: not drawn yet
    rec.Clear();
    g_spriteCount = 0;
    w->Draw(&rec);
    EXPECT_EQ(rec.Draws().size(), centred ? 0u : 1u);
    EXPECT_EQ(g_spriteCount, centred ? 2u : 3u);
    if (!centred) {
      const auto box = rec.Draws()[0];
      EXPECT_EQ(box.src.left, 8);
      EXPECT_EQ(box.src.top, 500);
      EXPECT_EQ(box.argb >> 24, 255u / 3u);
    }
    EXPECT_EQ(w->counter, 2);
    EXPECT_EQ(msgfile::CharBoundary(w->displayBuffer, w->displayLength, w->counter), 1);
  }
  rec.End();
}

}  // namespace
