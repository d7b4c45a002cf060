// Process services: the fake clock, message boxes, whole-file IO, the
// single-instance lock and modules.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <algorithm>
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
      {(dir / "missing").string(), 24, plat::ReadResult::Missing, 0},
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

// What a rename would break is kept: a link is written through to its
// target, a second name of the file keeps seeing it, the mode stays; a
// read-only file stays as it is (its mode is checked, so also for root); a
// folder that takes no new files gets the file rewritten in place.
TEST(Files, TheWriteKeepsLinksModesAndReadOnlyFiles) {
  const fs::path dir = FreshDir("kv_files_rules");
  const std::string text = "new save";
  auto write = [&](const fs::path& p) {
    return plat::WriteFileAtomic(p.c_str(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
  };
  auto make = [&](const fs::path& p) { std::ofstream(p) << "old"; };

  const fs::path target = dir / "target.dat", link = dir / "link.dat";
  make(target);
  fs::create_symlink("target.dat", link);
  ASSERT_EQ(write(link), plat::WriteResult::Ok);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(target), text);

  const fs::path dangling = dir / "dangling.dat";
  fs::create_symlink("made.dat", dangling);
  ASSERT_EQ(write(dangling), plat::WriteResult::Ok);
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(Contents(dir / "made.dat"), text);

  const fs::path first = dir / "first.dat", second = dir / "second.dat";
  make(first);
  fs::create_hard_link(first, second);
  ASSERT_EQ(write(first), plat::WriteResult::Ok);
  EXPECT_EQ(Contents(second), text);

  const fs::path private_ = dir / "private.dat";
  make(private_);
  fs::permissions(private_, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(write(private_), plat::WriteResult::Ok);
  EXPECT_EQ(fs::status(private_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  const fs::path readOnly = dir / "read-only.dat";
  make(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(write(readOnly), plat::WriteResult::ReadOnly);
  EXPECT_EQ(Contents(readOnly), "old");

  const fs::path inPlace = dir / "in-place.dat";
  make(inPlace);
  struct stat before {}, after {};
  ASSERT_EQ(::stat(inPlace.c_str(), &before), 0);
  plat::InjectWriteFault(plat::WriteFault::NoNewFiles);
  ASSERT_EQ(write(inPlace), plat::WriteResult::Ok);
  EXPECT_EQ(Contents(inPlace), text);
  ASSERT_EQ(::stat(inPlace.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written where it lies";
  // No file there and no new file allowed: nothing can be written.
  plat::InjectWriteFault(plat::WriteFault::NoNewFiles);
  EXPECT_EQ(write(dir / "new.dat"), plat::WriteResult::OpenFailed);
  EXPECT_FALSE(fs::exists(dir / "new.dat"));
  plat::InjectWriteFault(plat::WriteFault::None);

  // Nothing was left beside them.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".dat."), std::string::npos) << e.path();
}

// Stale temporary files of the write are removed; nothing else is, not even
// a link or a folder of that name pattern or a file of another's name.
TEST(Files, StaleTemporariesAreRemoved) {
  const fs::path dir = FreshDir("kv_files_stale");
  const fs::path file = dir / "Sdata.dat";
  std::ofstream(file) << "save";
  for (const char* name : {"Sdata.dat.a1B2c3", "Sdata.dat.ZZZZZZ"}) std::ofstream(dir / name) << "stale";
  fs::create_directory(dir / "Sdata.dat.folder");
  fs::create_symlink("Sdata.dat", dir / "Sdata.dat.link01");
  for (const char* name : {"Sdata.dat.tmp", "Sdata.dat.abcdefg", "Other.dat.a1B2c3", "Sdata.dat.ab-d12"})
    std::ofstream(dir / name) << "keep";
  EXPECT_EQ(plat::RemoveStaleTemporaries(file.c_str()), 2);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Other.dat.a1B2c3", "Sdata.dat", "Sdata.dat.ab-d12", "Sdata.dat.abcdefg",
                                            "Sdata.dat.folder", "Sdata.dat.link01", "Sdata.dat.tmp"}));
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

// Without XDG_RUNTIME_DIR the lock lies in the shared /tmp under a name of
// the user's own, private to its owner; whatever else stands at that name
// is a failure that says what it is, and nothing is made through it.
TEST(SingleInstance, TheSharedFolderFallbackTakesOnlyARegularFileOfItsOwn) {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedRun = run ? run : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  plat::SetLockDirectory(nullptr);
  const std::string name = "KvLockTest" + std::to_string(::getpid());
  const fs::path lock = fs::path("/tmp") / (name + "-" + std::to_string(::geteuid()) + ".lock");
  const fs::path target = FreshDir("kv_lock_target") / "made";
  fs::remove_all(lock);

  ASSERT_EQ(plat::AcquireSingleInstance(name.c_str()), plat::InstanceLock::Acquired);
  EXPECT_EQ(fs::status(lock).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  plat::ReleaseSingleInstance();
  fs::remove(lock);

  const struct {
    const char* what;
    void (*make)(const fs::path& lock, const fs::path& target);
    const char* reason;
  } cases[] = {
      {"link", [](const fs::path& l, const fs::path& t) { fs::create_symlink(t, l); }, "symbolic link"},
      {"folder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }, "folder"},
      {"FIFO", [](const fs::path& l, const fs::path&) { ASSERT_EQ(::mkfifo(l.c_str(), 0600), 0); },
       "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(lock, target);
    EXPECT_EQ(plat::AcquireSingleInstance(name.c_str()), plat::InstanceLock::Error);
    EXPECT_NE(std::string(plat::InstanceLockError()).find(c.reason), std::string::npos) << plat::InstanceLockError();
    EXPECT_NE(std::string(plat::InstanceLockError()).find(lock.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(target)) << "nothing is made through a link";
    fs::remove_all(lock);
  }
  if (run) ::setenv("XDG_RUNTIME_DIR", savedRun.c_str(), 1);
}

// A module file is handed to the loader only when it is a regular file that
// holds a whole module: a copy cut short (which would fault inside the
// loader), a FIFO (whose open would wait for ever), a folder, an empty or a
// text file are refused with a reason, and the whole copy loads.
TEST(Modules, OnlyAWholeModuleFileIsLoaded) {
  const std::string real = std::string("DATA/dll/Vox") + plat::ModuleSuffix();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(real.c_str(), size_t(64) << 20, bytes));
  ASSERT_GT(bytes.size(), 4096u);
  const fs::path dir = FreshDir("kv_modules");
  auto file = [&](const char* name, size_t size) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
    return p;
  };
  const fs::path fifo = dir / "fifo.so";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir / "folder.so");
  const fs::path text = dir / "text.so";
  std::ofstream(text) << "not a module\n";
  const fs::path bad[] = {file("half.so", bytes.size() / 2), file("header.so", 64), file("tail.so", bytes.size() - 1),
                          file("empty.so", 0), fifo, dir / "folder.so", text};
  for (const fs::path& p : bad) {
    SCOPED_TRACE(p.filename().string());
    EXPECT_EQ(plat::OpenModule(p.c_str()), nullptr);
    EXPECT_STRNE(plat::ModuleError(), "");
  }
  void* whole = plat::OpenModule(file("whole.so", bytes.size()).c_str());
  ASSERT_NE(whole, nullptr) << plat::ModuleError();
  EXPECT_NE(plat::ModuleSymbol(whole, "CreateVox"), nullptr);
  plat::CloseModule(whole);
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
