// The files room's seam on Windows: _wopen with _O_EXCL, ReplaceFileW and MoveFileExW, hard
// links, the read-only attribute, and the C runtime's signals. Takes paths (in the code page
// the rest of the program's narrow paths use) and descriptors; gives 0 or an errno value.
#include "tools/oarlumeSim/files/system.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

namespace oarlumeSim::os {

namespace {

std::wstring wide(const std::string& path) { return std::filesystem::path(path).wstring(); }

// The system's reason for the last failed call, as the errno value that says the same.
int lastError() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EBUSY;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED: return ENOTSUP;
        default: return EIO;
    }
}

int failure() { return errno != 0 ? errno : EIO; }

}  // namespace

int rightsOf(const std::string& path, Rights& rights) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
    // On a folder the attribute only marks it as customised; files may still be made in it.
    rights.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
                      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    rights.mode = rights.readOnly ? 0444 : 0666;
    return 0;
}

int writeAccess(const std::string& path) {
    return _waccess(wide(path).c_str(), 2) == 0 ? 0 : failure();
}

int createNew(const std::string& path, unsigned mode, int& descriptor) {
    descriptor = _wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                        (mode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD);
    return descriptor >= 0 ? 0 : failure();
}

int openExisting(const std::string& path, int& descriptor) {
    descriptor = _wopen(wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    return descriptor >= 0 ? 0 : failure();
}

// ReplaceFileW keeps the replaced file's attributes and security on the new one.
int giveRights(int, const Rights&) { return 0; }

int writeAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
        const int wrote = _write(descriptor, data, chunk);
        if (wrote < 0) return failure();
        if (wrote == 0) return ENOSPC;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

int syncAndClose(int descriptor) {
    int error = 0;
    // A console or a pipe cannot be committed; that is no failure of the write.
    if (_commit(descriptor) != 0 && errno != EBADF && errno != EINVAL) error = failure();
    if (_close(descriptor) != 0 && error == 0) error = failure();
    return error;
}

int swapIn(const std::string& replacement, const std::string& target, const std::string& scratch) {
    if (!ReplaceFileW(wide(target).c_str(), wide(replacement).c_str(), wide(scratch).c_str(),
                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return lastError();
    return MoveFileExW(wide(scratch).c_str(), wide(replacement).c_str(), MOVEFILE_WRITE_THROUGH)
               ? 0
               : lastError();
}

int moveNoReplace(const std::string& from, const std::string& to) {
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH) ? 0
                                                                                     : lastError();
}

int moveReplacing(const std::string& from, const std::string& to) {
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : lastError();
}

int secondName(const std::string& from, const std::string& to) {
    return CreateHardLinkW(wide(to).c_str(), wide(from).c_str(), nullptr) ? 0 : lastError();
}

int removeFile(const std::string& path) {
    return DeleteFileW(wide(path).c_str()) ? 0 : lastError();
}

void syncFolder(const std::string&) {}

void guardStandardDescriptors(bool closed[3]) {
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        const intptr_t handle = _get_osfhandle(descriptor);
        closed[descriptor] = handle == -1 || handle == -2;
        if (closed[descriptor]) (void)_open("NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY);
    }
}

void ignoreBrokenPipes() {}

void onStopSignals(void (*handler)(int)) {
    for (int signal : {SIGINT, SIGTERM, SIGBREAK}) std::signal(signal, handler);
}

void removeInHandler(const char* path) { _unlink(path); }

void dieOfSignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool backslashSeparatesFolders() { return true; }

}  // namespace oarlumeSim::os
