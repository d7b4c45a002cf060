// The save file: defaults, the check word, the volume, failed writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/data/save.h"
#include "core/state/globals.h"
#include "platform/doubles/doubles.h"
#include "platform/system.h"

namespace {

const std::string kBadCheckBox = "データチェック不正。デフォルト値にて再設定します";
const std::string kWriteFailBox = "予期しないエラーです。書き込みモードに失敗しました。セーブできまへん";

struct Saved {
  uint32_t hiScore;
  int32_t stageReached, extraLives, hardCleared, volume;
  bool operator==(const Saved&) const = default;
};

Saved Globals() { return {g_hiScore, g_stageReached, g_extraLives, g_hardCleared, g_volume}; }
void SetGlobals(const Saved& s) {
  g_hiScore = s.hiScore;
  g_stageReached = s.stageReached;
  g_extraLives = s.extraLives;
  g_hardCleared = s.hardCleared;
  g_volume = s.volume;
}

constexpr Saved kDefaults = {500000, 111, 112, 0, 20};
constexpr Saved kGarbage = {1, 2, 3, 4, 5};

std::vector<uint8_t> Words(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> b;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(w >> (8 * i)));
  return b;
}

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kv_save_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "Sdata.dat").string();
    plat::ClearRecordedMessageBoxes();
    SetGlobals(kGarbage);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void WriteRaw(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(plat::WriteFileAtomic(path_.c_str(), bytes.data(), bytes.size()), plat::WriteResult::Ok);
  }
  std::vector<uint8_t> ReadRaw() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::ReadWholeFile(path_.c_str(), size_t(64) << 20, bytes));
    return bytes;
  }
  std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& b : plat::RecordedMessageBoxes()) {
      EXPECT_EQ(b.caption, "確認");
      texts.push_back(b.text);
    }
    return texts;
  }

  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(SaveFile, NoFileGivesTheDefaultsSilently) {
  LoadData(path_.c_str());
  EXPECT_EQ(Globals(), kDefaults);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SaveFile, RoundTripKeepsEveryValueEvenWhenTheCheckWraps) {
  const Saved cases[] = {
      {500000, 111, 112, 0, 20},
      {0xFFFFFFFFu, 0x7FFFFFFF, 0x7FFFFFFF, 1, 100},  // the sum wraps past 2^32
      {0, 0, 0, 0, 0},                                // the sum is below the addend
      {123456789, 666, 119, 1, 70},
  };
  for (const Saved& s : cases) {
    SCOPED_TRACE(s.hiScore);
    SetGlobals(s);
    SaveData(path_.c_str());
    const std::vector<uint8_t> bytes = ReadRaw();
    ASSERT_EQ(bytes.size(), kSaveFileSize);
    // The layout, word by word, with the check computed here independently.
    const uint64_t sum = uint64_t(s.hiScore) + uint32_t(s.stageReached) + uint32_t(s.extraLives) +
                         uint32_t(s.hardCleared);
    const uint32_t check =
        uint32_t(uint64_t(uint32_t(sum - kSaveCheckAddend)) * kSaveCheckMultiplier);
    EXPECT_EQ(bytes, Words({s.hiScore, uint32_t(s.stageReached), uint32_t(s.extraLives),
                            uint32_t(s.hardCleared), check, uint32_t(s.volume)}));
    SetGlobals(kGarbage);
    LoadData(path_.c_str());
    EXPECT_EQ(Globals(), s);
  }
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Sdata.dat"}) << "no temporary file is left";
}

// A leftover of an earlier run where the temporary file would go (a folder
// no program removes) does not keep the game from saving.
TEST_F(SaveFile, StaleTemporaryLeftoversDoNotBlockTheSave) {
  std::filesystem::create_directories(dir_ / "Sdata.dat.tmp");
  SetGlobals({424242, 222, 113, 0, 40});
  SaveData(path_.c_str());
  EXPECT_TRUE(BoxTexts().empty());
  SetGlobals(kGarbage);
  LoadData(path_.c_str());
  EXPECT_EQ(Globals(), (Saved{424242, 222, 113, 0, 40}));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Sdata.dat", "Sdata.dat.tmp"}));
}

// Only a regular file of at most 24 bytes is read, and no more than 25 bytes
// of anything: an 8 GiB (sparse) file, a FIFO nobody writes to, a link to an
// endless device, a folder and a file one byte too long each give the box
// and the defaults, at once.
TEST_F(SaveFile, AnythingButASaveSizedRegularFileGivesTheBoxAndDefaults) {
  SetGlobals({777777, 333, 115, 1, 60});
  SaveData(path_.c_str());
  std::vector<uint8_t> longer = ReadRaw();
  longer.push_back(0);
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"8 GiB", [&] {
         WriteRaw(longer);
         std::filesystem::resize_file(path_, uint64_t(8) << 30);
       }},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0); }},
      {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path_); }},
      {"folder", [&] { std::filesystem::create_directory(path_); }},
      {"25 bytes", [&] { WriteRaw(longer); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(path_);
    c.make();
    plat::ClearRecordedMessageBoxes();
    SetGlobals(kGarbage);
    LoadData(path_.c_str());
    EXPECT_EQ(Globals(), kDefaults);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kBadCheckBox});
  }
}

TEST_F(SaveFile, ChangedCheckedWordsOrAShortFileGiveTheBoxAndDefaults) {
  SetGlobals({777777, 333, 115, 1, 60});
  SaveData(path_.c_str());
  const std::vector<uint8_t> good = ReadRaw();
  std::vector<std::vector<uint8_t>> bad;
  for (size_t word = 0; word < 5; ++word) {
    std::vector<uint8_t> b = good;
    b[word * 4 + 1] ^= 0x10;
    bad.push_back(b);
  }
  bad.push_back({good.begin(), good.end() - 1});
  bad.push_back({good.begin(), good.begin() + 16});
  bad.push_back({});
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    plat::ClearRecordedMessageBoxes();
    WriteRaw(bad[i]);
    SetGlobals(kGarbage);
    LoadData(path_.c_str());
    EXPECT_EQ(Globals(), kDefaults);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kBadCheckBox});
  }
}

TEST_F(SaveFile, VolumeIsNotCheckedButKeptInRange) {
  struct Case {
    uint32_t stored;
    int32_t loaded;
  };
  const Case cases[] = {{55, 55}, {0, 0}, {100, 100}, {101, 100}, {250, 100}, {0xFFFFFFFBu, 0}, {0x80000000u, 0}};
  SetGlobals({600000, 222, 113, 0, 20});
  SaveData(path_.c_str());
  std::vector<uint8_t> bytes = ReadRaw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    for (int i = 0; i < 4; ++i) bytes[20 + size_t(i)] = uint8_t(c.stored >> (8 * i));
    WriteRaw(bytes);
    SetGlobals(kGarbage);
    LoadData(path_.c_str());
    EXPECT_EQ(Globals(), (Saved{600000, 222, 113, 0, c.loaded}));
  }
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SaveFile, FailedWriteKeepsTheOldFileAndShowsTheBox) {
  SetGlobals({900000, 444, 114, 1, 30});
  SaveData(path_.c_str());
  const std::vector<uint8_t> old = ReadRaw();
  SetGlobals({1, 111, 112, 0, 80});

  for (plat::WriteFault fault : {plat::WriteFault::Open, plat::WriteFault::Write, plat::WriteFault::Sync,
                                 plat::WriteFault::Rename}) {
    SCOPED_TRACE(int(fault));
    plat::ClearRecordedMessageBoxes();
    plat::InjectWriteFault(fault);
    SaveData(path_.c_str());
    EXPECT_EQ(ReadRaw(), old);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kWriteFailBox});
  }

  // A folder in the save file's place, and a save path inside a missing folder.
  const std::string folder = (dir_ / "folder").string();
  std::filesystem::create_directories(folder);
  for (const std::string& path : {folder, (dir_ / "missing" / "Sdata.dat").string()}) {
    SCOPED_TRACE(path);
    plat::ClearRecordedMessageBoxes();
    SaveData(path.c_str());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kWriteFailBox});
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
  EXPECT_EQ(ReadRaw(), old);
}

// A save the game could not read (no right to read it: the double stands
// in for the mode, which root would not feel) still holds the player's
// values: the defaults are played with, and the file is left as it was,
// with the write-failure box.
TEST_F(SaveFile, AnUnreadableSaveIsNeverReplaced) {
  SetGlobals({987654, 333, 115, 1, 60});
  ASSERT_TRUE(SaveData(path_.c_str()));
  const std::vector<uint8_t> stored = ReadRaw();
  ASSERT_EQ(::chmod(path_.c_str(), 0), 0);
  plat::SetUnreadable(path_.c_str(), true);
  LoadData(path_.c_str());
  EXPECT_EQ(Globals(), kDefaults);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_FALSE(SaveData(path_.c_str()));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kWriteFailBox});
  plat::SetUnreadable(path_.c_str(), false);
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  EXPECT_EQ(ReadRaw(), stored);
  // Once it reads again, it is saved again.
  LoadData(path_.c_str());
  EXPECT_EQ(Globals(), (Saved{987654, 333, 115, 1, 60}));
  EXPECT_TRUE(SaveData(path_.c_str()));
}

// A read-only save (its mode is checked, so also under root) is honoured:
// the box, nothing saved. A symlinked save is written through the link.
TEST_F(SaveFile, AReadOnlySaveStaysAndALinkedOneIsWrittenThrough) {
  SetGlobals({111111, 222, 113, 0, 40});
  ASSERT_TRUE(SaveData(path_.c_str()));
  const std::vector<uint8_t> stored = ReadRaw();
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  SetGlobals({999999, 666, 119, 1, 90});
  EXPECT_FALSE(SaveData(path_.c_str()));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kWriteFailBox});
  EXPECT_EQ(ReadRaw(), stored);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Sdata.dat"});

  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  std::filesystem::rename(path_, dir_ / "real.dat");
  std::filesystem::create_symlink("real.dat", path_);
  plat::ClearRecordedMessageBoxes();
  LoadData(path_.c_str());
  EXPECT_EQ(Globals(), (Saved{111111, 222, 113, 0, 40}));
  g_hiScore = 555555;
  EXPECT_TRUE(SaveData(path_.c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  SetGlobals(kGarbage);
  LoadData((dir_ / "real.dat").c_str());
  EXPECT_EQ(g_hiScore, 555555u);
  EXPECT_TRUE(BoxTexts().empty());
}

// A run killed inside the save leaves its temporary file: the next start
// (holding the lock) removes it and the save itself stays.
TEST_F(SaveFile, StaleTemporarySavesAreRemoved) {
  ASSERT_TRUE(SaveData(path_.c_str()));
  for (const char* name : {"Sdata.dat.Ab12Cd", "Sdata.dat.x9Y8z7"}) std::ofstream(dir_ / name) << "cut";
  EXPECT_EQ(RemoveStaleSaveTemporaries(path_.c_str()), 2);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Sdata.dat"});
}

TEST(SaveParse, BufferParserMatchesTheLayout) {
  SaveValues v;
  v.hiScore = 0xFFFFFFFEu;
  v.stageReached = 654;
  v.extraLives = 112;
  v.hardCleared = 1;
  v.volume = 90;
  uint8_t bytes[kSaveFileSize];
  EncodeSave(v, bytes);
  SaveValues out;
  out.volume = -1;
  ASSERT_TRUE(ParseSave(bytes, sizeof bytes, &out));
  EXPECT_EQ(out.hiScore, v.hiScore);
  EXPECT_EQ(out.stageReached, 654);
  EXPECT_EQ(out.volume, 90);
  SaveValues untouched;
  untouched.volume = -1;
  EXPECT_FALSE(ParseSave(bytes, sizeof bytes - 1, &untouched));
  EXPECT_EQ(untouched.volume, -1);
}

}  // namespace
