// Process services: clock, sleep, message boxes, the single-instance lock,
// run-time module loading, the screen saver and whole-file IO.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// True when KV_HEADLESS=1 or SDL_VIDEODRIVER=dummy: no window is shown to
// anyone, message boxes go to stderr and never block, no device is read.
bool IsHeadless();

// Performance counter and its frequency (counts per second).
uint64_t PerfCounter();
uint64_t PerfFrequency();
// Sleeps at least ms milliseconds.
void SleepMs(uint32_t ms);

// A message box with an OK button and no owner. Texts are UTF-8. Headless
// runs write it to stderr and never block.
void ShowMessageBox(const char* text, const char* caption);

// Screen saver allowed (true) or held off (false).
void SetScreenSaver(bool allowed);

// The single-instance lock named after the program ("Kelvash"): an advisory
// lock on a file, released by the system if the process dies.
enum class InstanceLock { Acquired, AlreadyRunning, Error };
InstanceLock AcquireSingleInstance(const char* name);
void ReleaseSingleInstance();
// Where the lock file lives (tests point it at a temporary folder).
void SetLockDirectory(const char* dir);

// Run-time loading of a shared module. Path without suffix handling: the
// caller passes the platform's file name.
void* OpenModule(const char* path);
void* ModuleSymbol(void* module, const char* name);
void CloseModule(void* module);
// The file suffix of shared modules on this platform (".so").
const char* ModuleSuffix();

// Makes the folder of the executable the working directory, so that DATA/
// and the save file are found beside it. Returns false when it cannot.
bool ChangeToExecutableDirectory();

// Reads a whole file of at most limit bytes. Only regular files are read
// (a link is followed): a folder, a FIFO, a device or a socket is refused
// without waiting or reading. A file that says it is longer than limit is
// refused unread; one that turns out longer while it is read (it grows, or
// its size is not known beforehand) is refused after limit + 1 bytes. An
// empty file is a success with no bytes. On any refusal out is empty.
enum class ReadResult { Ok, OpenFailed, NotRegular, TooLarge, ReadFailed };
ReadResult ReadFile(const char* path, size_t limit, std::vector<uint8_t>& out);
// ReadFile, true only for Ok.
bool ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>& out);
enum class WriteResult { Ok, OpenFailed, WriteFailed };
// Writes a whole file through a temporary file of a name of its own beside
// it, flushed, checked and renamed over the old one: a failure leaves the
// old file as it was and removes the temporary file. Leftovers of earlier
// runs (stale temporary files or folders) are never in the way.
WriteResult WriteFileAtomic(const char* path, const uint8_t* data, size_t size);

// A failure that ends the program (or keeps it from starting): reason, in
// plain words, goes to stderr as "kelvash: reason", and the program's exit
// status then says that it failed.
void ReportFailure(const char* reason);
bool FailureReported();
// The system library's text for its last error ("" when none), for such
// reasons.
const char* SystemErrorText();
// The process exit status: 1 after a reported failure, else code.
int ExitStatus(int code);

}  // namespace plat
