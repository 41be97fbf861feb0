// What the files room asks of the operating system, behind one seam: files/posix/ gives it on
// Linux, files/windows/ on Windows, and CMake picks the folder. Takes paths and descriptors;
// every call answers 0 or the system's error number (errno's values), so a message can name
// the real cause ("No space left on device").
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace oarlumeSim::os {

// A path of the program (UTF-8 on Windows, whose manifest makes it the code page of every
// narrow call; any bytes elsewhere) as std::filesystem takes it, and back. mingw's libstdc++
// would widen a narrow path byte by byte, so Windows converts it here.
std::filesystem::path nativePath(const std::string& path);
std::string pathText(const std::filesystem::path& path);

// The system's words for an errno value; on Windows a file another program holds open
// (EBUSY) is told as that.
std::string reasonOf(int error);
// How a user of this system clears a file's read-only mark, as the middle of a sentence.
const char* clearReadOnlyAdvice();

// A file's rights, as a new version of it must have them.
struct Rights {
    unsigned mode = 0666;   // permission bits
    long long owner = -1;   // -1: unknown, left as the system makes it
    long long group = -1;
    bool readOnly = false;  // no write permission for anyone (Windows: the read-only attribute)
};

// The rights of the file or folder at path, its links followed.
int rightsOf(const std::string& path, Rights& rights);
// Whether this process may write path (a file, or a folder to create files in); 0 where only
// trying tells (a folder on Windows, whose read-only mark means nothing).
int writeAccess(const std::string& path);

// Opens path to read, letting other programs read, write and rename it meanwhile; EBUSY when
// another program holds it open so that it may not be read.
int openToRead(const std::string& path, int& descriptor);
// Up to size bytes into buffer; got is 0 at the end.
int readSome(int descriptor, char* buffer, std::size_t size, std::size_t& got);
void closeRead(int descriptor);

// Creates path to write, with at most mode's permission bits from the start; anything already
// there, a link included, is EEXIST and is never followed.
int createNew(const std::string& path, unsigned mode, int& descriptor);
// Opens what stands at path (a pipe, a device) to write where it is.
int openExisting(const std::string& path, int& descriptor);
// The new file gets the original's owner and group where the process may set them (else
// they stay its own), then its mode, exactly.
int giveRights(int descriptor, const Rights& rights);
int writeAll(int descriptor, const char* data, std::size_t size);
// Onto the disk (a pipe or a device has nothing to flush), then closed: the first error.
int syncAndClose(int descriptor);

// Puts replacement at target as one step, and the file target held at that very instant at
// replacement's name; calling it again puts them back. Where the system cannot swap two names
// at once it goes through scratch, a name nothing uses, and a change landing between its steps
// can slip past (the caller's check of what it replaced still sees any earlier one).
// ENOENT when target does not exist.
int swapIn(const std::string& replacement, const std::string& target, const std::string& scratch);
// from renamed to to, only when nothing stands at to (EEXIST).
int moveNoReplace(const std::string& from, const std::string& to);
// from renamed to to; whatever stood at to, a link included, is replaced, never followed.
int moveReplacing(const std::string& from, const std::string& to);
// A second name for the file, only when nothing stands there (EEXIST); ENOTSUP where the
// file system has no such names.
int secondName(const std::string& from, const std::string& to);
int removeFile(const std::string& path);
// The folder's entries onto the disk, so a rename survives a power cut.
void syncFolder(const std::string& folder);

// Opens the null device onto each of the standard descriptors 0, 1 and 2 that is closed, so
// no file opened later can take its number; closed[i] tells which were.
void guardStandardDescriptors(bool closed[3]);
// A write to a pipe nobody reads fails with EPIPE instead of killing the process.
void ignoreBrokenPipes();
// Text written to the console is read as UTF-8 (Windows: its output code page, until the
// program ends); elsewhere the terminal's own setting holds.
void useUtf8Console();
// Runs handler on Ctrl-C and on a request to stop (SIGTERM, SIGHUP).
void onStopSignals(void (*handler)(int));
// For a signal handler: removes path with nothing but the system call.
void removeInHandler(const char* path);
// For a signal handler: ends the process as the signal would have without it.
void dieOfSignal(int signal);

// Whether the system separates folders by '\' too, as Windows does; elsewhere '\' is a
// character of a name, which the plug-in's own reader would still take for a separator.
bool backslashSeparatesFolders();

}  // namespace oarlumeSim::os
