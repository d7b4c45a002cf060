// Process services over SDL and POSIX: clock, sleep, message boxes, the
// single-instance lock, shared modules, the working folder and file IO.
#include "platform/system.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

std::string LockDirectory() {
  if (!g_lockDir.empty()) return g_lockDir;
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (run && *run) return run;
  return "/tmp";
}
}  // namespace

void SetLockDirectory(const char* dir) { g_lockDir = dir ? dir : ""; }

InstanceLock AcquireSingleInstance(const char* name) {
  // A second acquire opens the file again: flock locks belong to the open
  // file, so it is refused like another process would be.
  const std::string path = LockDirectory() + "/" + (name && *name ? name : "Kelvash") + ".lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return InstanceLock::Error;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? InstanceLock::AlreadyRunning : InstanceLock::Error;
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

void* OpenModule(const char* path) {
  if (!path) return nullptr;
  void* module = nullptr;
  if (seam::g_hooks.openModule && seam::g_hooks.openModule(path, &module)) return module;
  return ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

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
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return ReadResult::OpenFailed;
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
}  // namespace

WriteResult WriteFileAtomic(const char* path, const uint8_t* data, size_t size) {
  if (!path || !*path || (size && !data)) return WriteResult::OpenFailed;
  // A temporary name of its own beside the file (the same file system, so
  // that the rename replaces the file in one step).
  std::string temp = std::string(path) + ".XXXXXX";
  const int fd = Faulted(seam::WriteStep::Open) ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return WriteResult::OpenFailed;
  // mkostemp makes the file private; the save file gets the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    ::unlink(temp.c_str());
    return WriteResult::OpenFailed;
  }

  bool ok = true;
  if (size && (Faulted(seam::WriteStep::Write) || std::fwrite(data, 1, size, f) != size)) ok = false;
  if (ok && (Faulted(seam::WriteStep::Flush) || std::fflush(f) != 0)) ok = false;
  if (ok && (Faulted(seam::WriteStep::Sync) || ::fsync(::fileno(f)) != 0)) ok = false;
  if (std::fclose(f) != 0 || Faulted(seam::WriteStep::Close)) ok = false;
  if (ok && (Faulted(seam::WriteStep::Rename) || std::rename(temp.c_str(), path) != 0)) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return WriteResult::WriteFailed;
  }
  return WriteResult::Ok;
}

}  // namespace plat
