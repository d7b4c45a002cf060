// Process services: the fake clock, message boxes, whole-file IO, the
// single-instance lock and modules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/doubles/doubles.h"
#include "platform/system.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshDir(const char* name) {
  const fs::path dir = fs::path(testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Contents(const fs::path& p) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(p.c_str(), size_t(64) << 20, bytes)) return "<unreadable>";
  return std::string(bytes.begin(), bytes.end());
}

TEST(FakeClock, ReadsAdvanceByAQuantumAndSleepsExactly) {
  plat::SetFakeClock(true);
  plat::SetFakeClockNow(1000);
  EXPECT_EQ(plat::PerfFrequency(), 1000000000u);
  EXPECT_EQ(plat::PerfCounter(), 1000u);
  EXPECT_EQ(plat::PerfCounter(), 1000u + plat::kFakeClockReadQuantumNs);
  const uint64_t before = plat::FakeClockNow();
  plat::SleepMs(3);
  EXPECT_EQ(plat::FakeClockNow(), before + 3000000u);
  plat::AdvanceFakeClock(17);
  EXPECT_EQ(plat::PerfCounter(), before + 3000017u);
  // A busy-wait on the counter ends.
  const uint64_t start = plat::PerfCounter();
  while (plat::PerfCounter() - start < 16666667u) {
  }
  plat::SetFakeClock(false);
}

TEST(MessageBoxes, HeadlessBoxesAreRecordedNotShown) {
  plat::ClearRecordedMessageBoxes();
  plat::ShowMessageBox("既に起動していますよ", "多重起動不可");
  plat::ShowMessageBox("text", nullptr);
  const auto boxes = plat::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "既に起動していますよ");
  EXPECT_EQ(boxes[0].caption, "多重起動不可");
  EXPECT_EQ(boxes[1].caption, "");
  plat::ClearRecordedMessageBoxes();
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

TEST(Files, ReadTellsMissingFromEmpty) {
  const fs::path dir = FreshDir("kv_files_read");
  std::vector<uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(plat::ReadWholeFile((dir / "missing").c_str(), size_t(64) << 20, bytes));
  EXPECT_FALSE(plat::ReadWholeFile(dir.c_str(), size_t(64) << 20, bytes));  // a folder
  ASSERT_EQ(plat::WriteFileAtomic((dir / "empty").c_str(), nullptr, 0), plat::WriteResult::Ok);
  bytes = {1};
  EXPECT_TRUE(plat::ReadWholeFile((dir / "empty").c_str(), size_t(64) << 20, bytes));
  EXPECT_TRUE(bytes.empty());
}

// Each read takes a regular file of at most its limit, reads at most one
// byte past it, and neither waits nor reads endlessly on anything else.
TEST(Files, ReadTakesOnlyRegularFilesUpToTheLimit) {
  const fs::path dir = FreshDir("kv_files_bounded");
  auto make = [&](const char* name, size_t size) {
    const fs::path p = dir / name;
    ASSERT_EQ(plat::WriteFileAtomic(p.c_str(), std::vector<uint8_t>(size, 7).data(), size), plat::WriteResult::Ok);
  };
  make("ten", 10);
  make("sparse", 0);
  fs::resize_file(dir / "sparse", uint64_t(8) << 30);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink(dir / "ten", dir / "link-to-ten");

  const struct {
    std::string path;
    size_t limit;
    plat::ReadResult result;
    size_t size;
  } cases[] = {
      {(dir / "ten").string(), 10, plat::ReadResult::Ok, 10},
      {(dir / "ten").string(), 9, plat::ReadResult::TooLarge, 0},
      {(dir / "ten").string(), 0, plat::ReadResult::TooLarge, 0},
      {(dir / "link-to-ten").string(), 64, plat::ReadResult::Ok, 10},
      {(dir / "sparse").string(), 24, plat::ReadResult::TooLarge, 0},
      {(dir / "fifo").string(), 24, plat::ReadResult::NotRegular, 0},
      {(dir / "zero").string(), 24, plat::ReadResult::NotRegular, 0},
      {dir.string(), 24, plat::ReadResult::NotRegular, 0},
      {(dir / "missing").string(), 24, plat::ReadResult::OpenFailed, 0},
      // A file whose size is not known beforehand (it says 0) and is longer.
      {"/proc/self/maps", 24, plat::ReadResult::TooLarge, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(plat::ReadFile(c.path.c_str(), c.limit, bytes), c.result);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(plat::ReadWholeFile(c.path.c_str(), c.limit, bytes), c.result == plat::ReadResult::Ok);
  }
}

TEST(Files, AFailedAtomicWriteKeepsTheOldFile) {
  const fs::path dir = FreshDir("kv_files_atomic");
  const fs::path file = dir / "Sdata.dat";
  const std::string oldText = "old save";
  const std::string newText = "new save, longer";
  auto write = [&](const std::string& s) {
    return plat::WriteFileAtomic(file.c_str(), reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  ASSERT_EQ(write(oldText), plat::WriteResult::Ok);

  const struct {
    plat::WriteFault fault;
    plat::WriteResult expected;
  } cases[] = {
      {plat::WriteFault::Open, plat::WriteResult::OpenFailed},
      {plat::WriteFault::Write, plat::WriteResult::WriteFailed},
      {plat::WriteFault::Flush, plat::WriteResult::WriteFailed},
      {plat::WriteFault::Sync, plat::WriteResult::WriteFailed},
      {plat::WriteFault::Close, plat::WriteResult::WriteFailed},
      {plat::WriteFault::Rename, plat::WriteResult::WriteFailed},
  };
  for (const auto& c : cases) {
    plat::InjectWriteFault(c.fault);
    EXPECT_EQ(write(newText), c.expected) << int(c.fault);
    EXPECT_EQ(Contents(file), oldText) << int(c.fault);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "only " << file;
  }
  // A folder that does not exist cannot be written into.
  EXPECT_EQ(plat::WriteFileAtomic((dir / "no" / "such").c_str(), nullptr, 0), plat::WriteResult::OpenFailed);

  ASSERT_EQ(write(newText), plat::WriteResult::Ok);
  EXPECT_EQ(Contents(file), newText);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_read, fs::perms::owner_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "only " << file;
}

TEST(SingleInstance, ASecondAcquireIsRefusedUntilReleased) {
  const fs::path dir = FreshDir("kv_lock");
  plat::SetLockDirectory(dir.c_str());
  ASSERT_EQ(plat::AcquireSingleInstance("Kelvash"), plat::InstanceLock::Acquired);
  EXPECT_TRUE(fs::exists(dir / "Kelvash.lock"));
  EXPECT_EQ(plat::AcquireSingleInstance("Kelvash"), plat::InstanceLock::AlreadyRunning);
  plat::ReleaseSingleInstance();
  EXPECT_EQ(plat::AcquireSingleInstance("Kelvash"), plat::InstanceLock::Acquired);
  plat::ReleaseSingleInstance();

  plat::SetLockDirectory((dir / "missing").c_str());
  EXPECT_EQ(plat::AcquireSingleInstance("Kelvash"), plat::InstanceLock::Error);
  plat::SetLockDirectory(nullptr);
}

TEST(Modules, OpenLookUpClose) {
  EXPECT_STREQ(plat::ModuleSuffix(), ".so");
  EXPECT_EQ(plat::OpenModule("./DATA/dll/no_such_module.so"), nullptr);
  void* libc = plat::OpenModule("libc.so.6");
  ASSERT_NE(libc, nullptr);
  EXPECT_NE(plat::ModuleSymbol(libc, "strlen"), nullptr);
  EXPECT_EQ(plat::ModuleSymbol(libc, "no_such_symbol_here"), nullptr);
  EXPECT_EQ(plat::ModuleSymbol(nullptr, "strlen"), nullptr);
  plat::CloseModule(libc);
}

TEST(WorkingFolder, BecomesTheExecutablesFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(fs::temp_directory_path());
  ASSERT_TRUE(plat::ChangeToExecutableDirectory());
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(fs::read_symlink("/proc/self/exe").parent_path()));
  fs::current_path(before);
}

}  // namespace
