// Process services over SDL and POSIX: clock, sleep, message boxes, the
// single-instance lock, shared modules, the working folder and file IO.
#include "platform/system.h"

#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/seam.h"

namespace plat {

constinit seam::Hooks seam::g_hooks;

// --- Headless detection --------------------------------------------------

bool IsHeadless() {
  const char* h = std::getenv("KV_HEADLESS");
  if (h && std::strcmp(h, "1") == 0) return true;
  const char* d = std::getenv("SDL_VIDEODRIVER");
  if (d && SDL_strcasecmp(d, "dummy") == 0) return true;
  const char* cur = SDL_GetCurrentVideoDriver();
  return cur && SDL_strcasecmp(cur, "dummy") == 0;
}

// --- Clock ---------------------------------------------------------------

uint64_t PerfCounter() {
  uint64_t now = 0;
  if (seam::g_hooks.counter && seam::g_hooks.counter(&now)) return now;
  return SDL_GetPerformanceCounter();
}

uint64_t PerfFrequency() {
  uint64_t perSecond = 0;
  if (seam::g_hooks.frequency && seam::g_hooks.frequency(&perSecond)) return perSecond;
  return SDL_GetPerformanceFrequency();
}

void SleepMs(uint32_t ms) {
  if (seam::g_hooks.sleep && seam::g_hooks.sleep(ms)) return;
  SDL_Delay(ms);
}

// --- Message boxes -------------------------------------------------------

void ShowMessageBox(const char* text, const char* caption) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "";
  if (IsHeadless()) {
    std::fprintf(stderr, "%s: %s\n", c, t);
    if (seam::g_hooks.messageBox) seam::g_hooks.messageBox(t, c);
    return;
  }
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c, t, nullptr) != 0) {
    // No display to show it on: the text still reaches the user's terminal.
    std::fprintf(stderr, "%s: %s\n", c, t);
  }
}

// --- Screen saver --------------------------------------------------------

void SetScreenSaver(bool allowed) {
  // The hint is what the video subsystem applies when it starts (it may not
  // have started yet); a running one is told at once.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, allowed ? "1" : "0");
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

// --- Single instance -----------------------------------------------------

namespace {
std::string g_lockDir;
int g_lockFd = -1;
std::string g_lockError;

// The runtime folder is the user's own; the shared temporary folder is
// everyone's, so the lock there carries the user's number in its name.
std::string LockPath(const char* name) {
  const std::string base = name && *name ? name : "Kelvash";
  if (!g_lockDir.empty()) return g_lockDir + "/" + base + ".lock";
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (run && *run) return std::string(run) + "/" + base + ".lock";
  return "/tmp/" + base + "-" + std::to_string(::geteuid()) + ".lock";
}

InstanceLock LockFailure(const std::string& path, const std::string& why) {
  g_lockError = "the single-instance lock " + path + " " + why;
  return InstanceLock::Error;
}
}  // namespace

void SetLockDirectory(const char* dir) { g_lockDir = dir ? dir : ""; }

const char* InstanceLockError() { return g_lockError.c_str(); }

InstanceLock AcquireSingleInstance(const char* name) {
  g_lockError.clear();
  // A second acquire opens the file again: flock locks belong to the open
  // file, so it is refused like another process would be.
  const std::string path = LockPath(name);
  // A link planted at the name is never followed, and the file is the
  // user's alone. O_NONBLOCK keeps a FIFO from holding the open up.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) return LockFailure(path, "is a symbolic link, not a regular file");
    if (err == EISDIR) return LockFailure(path, "is a folder, not a regular file");
    return LockFailure(path, std::string("could not be opened (") + std::strerror(err) + ")");
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return LockFailure(path, "is not a regular file");
  }
  if (st.st_uid != ::geteuid()) {
    ::close(fd);
    return LockFailure(path, "belongs to another user");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return InstanceLock::AlreadyRunning;
    return LockFailure(path, std::string("could not be locked (") + std::strerror(err) + ")");
  }
  if (g_lockFd >= 0) ::close(g_lockFd);
  g_lockFd = fd;
  return InstanceLock::Acquired;
}

void ReleaseSingleInstance() {
  if (g_lockFd < 0) return;
  ::flock(g_lockFd, LOCK_UN);
  ::close(g_lockFd);
  g_lockFd = -1;
}

// --- Modules -------------------------------------------------------------

namespace {
std::string g_moduleError;

// A module file that the loader can map whole: a regular file (never a FIFO
// or a device, whose open or read would wait) that begins with an ELF header
// of this machine's class and byte order, and whose program headers and the
// segments they describe all lie within its size (a truncated copy would
// fault in the loader once it touches a page past the end).
bool PlausibleModuleFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    g_moduleError = std::strerror(errno);
    return false;
  }
  bool ok = false;
  struct stat st {};
  Elf64_Ehdr eh {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    g_moduleError = "not a regular file";
  } else if (::pread(fd, &eh, sizeof eh, 0) != ssize_t(sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
             eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB ||
             eh.e_ehsize != sizeof(Elf64_Ehdr) || eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum == 0) {
    g_moduleError = "not a shared module of this machine";
  } else {
    const uint64_t size = uint64_t(st.st_size);
    const uint64_t phEnd = uint64_t(eh.e_phoff) + uint64_t(eh.e_phnum) * sizeof(Elf64_Phdr);
    const uint64_t shEnd = uint64_t(eh.e_shoff) + uint64_t(eh.e_shnum) * uint64_t(eh.e_shentsize);
    ok = eh.e_phoff <= size && phEnd <= size && eh.e_shoff <= size && shEnd <= size;
    for (uint16_t i = 0; ok && i < eh.e_phnum; ++i) {
      Elf64_Phdr ph {};
      ok = ::pread(fd, &ph, sizeof ph, off_t(eh.e_phoff + uint64_t(i) * sizeof ph)) == ssize_t(sizeof ph) &&
           ph.p_offset <= size && ph.p_filesz <= size - ph.p_offset;
    }
    if (!ok) g_moduleError = "the file is cut short";
  }
  ::close(fd);
  return ok;
}
}  // namespace

void* OpenModule(const char* path) {
  g_moduleError.clear();
  if (!path) return nullptr;
  void* module = nullptr;
  if (seam::g_hooks.openModule && seam::g_hooks.openModule(path, &module)) return module;
  // A bare name is the system's to find; a path is checked before loading.
  if (std::strchr(path, '/') && !PlausibleModuleFile(path)) return nullptr;
  module = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* e = ::dlerror();
    g_moduleError = e ? e : "it could not be loaded";
  }
  return module;
}

const char* ModuleError() { return g_moduleError.c_str(); }

void* ModuleSymbol(void* module, const char* name) {
  if (!module || !name) return nullptr;
  void* symbol = nullptr;
  if (seam::g_hooks.moduleSymbol && seam::g_hooks.moduleSymbol(module, name, &symbol)) return symbol;
  return ::dlsym(module, name);
}

void CloseModule(void* module) {
  if (!module) return;
  if (seam::g_hooks.closeModule && seam::g_hooks.closeModule(module)) return;
  ::dlclose(module);
}

const char* ModuleSuffix() { return ".so"; }

// --- Working folder ------------------------------------------------------

bool ChangeToExecutableDirectory() {
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  } else {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return false;
    buf[n] = '\0';
    dir = buf;
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return false;
    dir.resize(slash + 1);
  }
  return !dir.empty() && ::chdir(dir.c_str()) == 0;
}

// --- Files ---------------------------------------------------------------

ReadResult ReadFile(const char* path, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  if (!path) return ReadResult::OpenFailed;
  // Non-blocking, so that opening a FIFO does not wait for a writer; it has
  // no effect on a regular file.
  if (seam::g_hooks.readFails && seam::g_hooks.readFails(path)) return ReadResult::OpenFailed;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::OpenFailed;
  struct stat st {};
  ReadResult result = ReadResult::Ok;
  if (::fstat(fd, &st) != 0) {
    result = ReadResult::ReadFailed;
  } else if (!S_ISREG(st.st_mode)) {
    result = ReadResult::NotRegular;
  } else if (st.st_size < 0 || uint64_t(st.st_size) > uint64_t(limit)) {
    result = ReadResult::TooLarge;
  } else {
    // Room for the stated size and one byte more, grown (never beyond
    // limit + 1) only when the file holds more than it said.
    const size_t cap = limit == SIZE_MAX ? limit : limit + 1;
    out.resize(std::min<size_t>(size_t(st.st_size) + 1, cap));
    size_t got = 0;
    for (;;) {
      if (got == out.size()) {
        if (out.size() >= cap) break;
        out.resize(std::min<size_t>(cap, std::max<size_t>(out.size() * 2, 4096)));
      }
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        result = ReadResult::ReadFailed;
        break;
      }
      if (n == 0) break;
      got += size_t(n);
    }
    if (result == ReadResult::Ok && got > limit) result = ReadResult::TooLarge;
    out.resize(got);
  }
  ::close(fd);
  if (result != ReadResult::Ok) {
    out.clear();
    out.shrink_to_fit();
  }
  return result;
}

bool ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>& out) {
  return ReadFile(path, limit, out) == ReadResult::Ok;
}

// --- Failures --------------------------------------------------------------

namespace {
bool g_failureReported = false;
}  // namespace

void ReportFailure(const char* reason) {
  std::fprintf(stderr, "kelvash: %s\n", reason && *reason ? reason : "the game failed");
  g_failureReported = true;
}

bool FailureReported() { return g_failureReported; }

void detail::ClearFailure() { g_failureReported = false; }

const char* SystemErrorText() {
  const char* e = SDL_GetError();
  return e ? e : "";
}

int ExitStatus(int code) { return g_failureReported ? 1 : code; }

namespace {
bool Faulted(seam::WriteStep step) { return seam::g_hooks.writeFails && seam::g_hooks.writeFails(step); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed (a link to a
// file not made yet names that file). Empty for a loop of links.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || size_t(n) >= target.size()) return {};
    target.resize(size_t(n));
    path = target[0] == '/' ? target : FolderOf(path) + "/" + target;
  }
  return {};
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Rewrites an existing file where it lies: for a file whose folder takes no
// new files, and for a file with more than one name (a rename would part
// them).
WriteResult WriteInPlace(const std::string& path, const uint8_t* data, size_t size) {
  const int fd = Faulted(seam::WriteStep::Open) ? -1 : ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return WriteResult::OpenFailed;
  bool ok = !Faulted(seam::WriteStep::Write) && WriteAll(fd, data, size);
  ok = ok && ::ftruncate(fd, off_t(size)) == 0;
  ok = ok && !Faulted(seam::WriteStep::Sync) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || Faulted(seam::WriteStep::Close)) ok = false;
  return ok ? WriteResult::Ok : WriteResult::WriteFailed;
}

// The temporary files of WriteFileAtomic: the file's name, a dot and six
// letters or digits.
bool IsTemporaryName(const std::string& name, const std::string& base) {
  if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
    return false;
  for (size_t i = base.size() + 1; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}
}  // namespace

WriteResult WriteFileAtomic(const char* path, const uint8_t* data, size_t size) {
  if (!path || !*path || (size && !data)) return WriteResult::OpenFailed;
  // A link is written through: its target is the file.
  const std::string target = FollowLinks(path);
  if (target.empty()) return WriteResult::OpenFailed;
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) return WriteResult::OpenFailed;
    // A read-only file stays as it is, also for a user whom the system
    // would let write it anyway.
    if ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) return WriteResult::ReadOnly;
    if (old.st_nlink > 1) return WriteInPlace(target, data, size);
  }

  // A temporary name of its own beside the file (the same file system, so
  // that the rename replaces the file in one step).
  std::string temp = target + ".XXXXXX";
  int fd = -1;
  int err = EACCES;
  if (Faulted(seam::WriteStep::Open)) return WriteResult::OpenFailed;
  if (!Faulted(seam::WriteStep::TempFile)) {
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    err = errno;
  }
  if (fd < 0) {
    // A folder that takes no new files may still hold a writable file.
    if (exists && (err == EACCES || err == EPERM)) return WriteInPlace(target, data, size);
    return WriteResult::OpenFailed;
  }
  // mkostemp makes the file private: the new file gets the old one's mode
  // (and owner, where that may be given), a new file the usual mode.
  if (exists) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only the superuser may give a file away; the mode is kept anyway.
    }
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

  bool ok = !Faulted(seam::WriteStep::Write) && WriteAll(fd, data, size);
  ok = ok && !Faulted(seam::WriteStep::Flush);
  ok = ok && !Faulted(seam::WriteStep::Sync) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || Faulted(seam::WriteStep::Close)) ok = false;
  if (ok && (Faulted(seam::WriteStep::Rename) || std::rename(temp.c_str(), target.c_str()) != 0)) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return WriteResult::WriteFailed;
  }
  return WriteResult::Ok;
}

int RemoveStaleTemporaries(const char* path) {
  if (!path || !*path) return 0;
  const std::string target = FollowLinks(path);
  if (target.empty()) return 0;
  const std::string folder = FolderOf(target);
  const std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (!IsTemporaryName(name, base)) continue;
    const std::string full = folder + "/" + name;
    struct stat st {};
    // Only a file of our own making: never a link, a folder or anything else.
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace plat
