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
// The file is "<name>.lock" in XDG_RUNTIME_DIR, or, without one, in /tmp
// with the user's number: "/tmp/<name>-<uid>.lock". It is opened without
// following a link and made readable and writable by its owner only;
// anything but a regular file of the user's own there is an Error, as is a
// file that cannot be opened or locked.
enum class InstanceLock { Acquired, AlreadyRunning, Error };
InstanceLock AcquireSingleInstance(const char* name);
void ReleaseSingleInstance();
// Why the last AcquireSingleInstance gave Error, in plain words ("" else).
const char* InstanceLockError();
// Where the lock file lives (tests point it at a temporary folder).
void SetLockDirectory(const char* dir);

// Run-time loading of a shared module. Path without suffix handling: the
// caller passes the platform's file name. A path (a name with a slash) is
// loaded only when it names a regular file that holds a whole module of
// this machine: a FIFO, a folder, a file cut short or anything else is
// refused without being handed to the loader.
void* OpenModule(const char* path);
// Why the last OpenModule gave null, in plain words ("" else).
const char* ModuleError();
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
// Missing: nothing at that path; OpenFailed: something there that could
// not be opened (no right to read it, say).
enum class ReadResult { Ok, Missing, OpenFailed, NotRegular, TooLarge, ReadFailed };
ReadResult ReadFile(const char* path, size_t limit, std::vector<uint8_t>& out);
// ReadFile, true only for Ok.
bool ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>& out);
enum class WriteResult { Ok, OpenFailed, ReadOnly, WriteFailed };
// Writes a whole file so that a crash leaves either the old or the new one:
// through a temporary file of a name of its own beside it, flushed, checked
// and renamed over the old one; a failure leaves the old file as it was and
// removes the temporary file. Leftovers of earlier runs (stale temporary
// files or folders) are never in the way. A symbolic link is written
// through to its target. An existing file keeps its mode (and, where that
// may be given, its owner); one that nobody may write is ReadOnly and stays
// as it is, even for a user the system would let write it; anything but a
// regular file is not written (OpenFailed). A file whose folder takes no
// new files, or that has more than one name (hard links), is rewritten in
// place instead.
WriteResult WriteFileAtomic(const char* path, const uint8_t* data, size_t size);
// Removes the temporary files WriteFileAtomic left beside path when a run
// ended between making one and its rename (only regular files of that
// name pattern). Only while no other copy of the program can be writing
// (the single-instance lock is held). Returns how many it removed.
int RemoveStaleTemporaries(const char* path);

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
