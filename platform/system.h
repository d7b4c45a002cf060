// Process services: clock, sleep, message boxes, the single-instance lock,
// run-time module loading, the screen saver and whole-file IO.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Performance counter and its frequency (counts per second).
uint64_t PerfCounter();
uint64_t PerfFrequency();
// Sleeps at least ms milliseconds.
void SleepMs(uint32_t ms);

// A message box with an OK button and no owner. Texts are UTF-8. Headless
// runs write it to stderr, record it, and never block.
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

// Reads a whole file. Returns false when it cannot be opened or read; an
// empty file is a success with no bytes.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out);
enum class WriteResult { Ok, OpenFailed, WriteFailed };
// Writes a whole file through a temporary file beside it, flushed, checked
// and renamed over the old one: a failure leaves the old file as it was.
WriteResult WriteFileAtomic(const char* path, const uint8_t* data, size_t size);

}  // namespace plat
