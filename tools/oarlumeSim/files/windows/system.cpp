// The files room's seam on Windows: _wopen with _O_EXCL, ReplaceFileW and MoveFileExW, hard
// links, the read-only attribute, the console's code page and the C runtime's signals. Takes
// paths in UTF-8 (the code page the manifest gives every narrow call) and descriptors; gives 0
// or an errno value.
#include "tools/oarlumeSim/files/system.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace oarlumeSim::os {

namespace {

// UTF-8 as the wide calls take it; an invalid byte becomes U+FFFD, a name no file has.
std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring out(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), static_cast<int>(out.size()));
    return out;
}

// The system's reason for a failed call, as the errno value that says the same.
int errnoOf(DWORD error) {
    switch (error) {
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

int lastError() { return errnoOf(GetLastError()); }

int failure() { return errno != 0 ? errno : EIO; }

}  // namespace

std::filesystem::path nativePath(const std::string& path) { return wide(path); }

std::string pathText(const std::filesystem::path& path) {
    const std::wstring& text = path.native();
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), static_cast<int>(out.size()),
                        nullptr, nullptr);
    return out;
}

std::string reasonOf(int error) {
    // The C runtime's words for EBUSY ("Resource device") would tell a player nothing.
    if (error == EBUSY) return "it is open in another program that keeps others from using it";
    return std::strerror(error);
}

const char* clearReadOnlyAdvice() { return "clear Read-only in the file's Properties"; }

int openToRead(const std::string& path, int& descriptor) {
    descriptor = -1;
    // As the C runtime opens files, but keeping the system's own reason for a refusal: a
    // sharing violation is a file held open, not "Permission denied".
    HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return lastError();
    descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor >= 0) return 0;
    CloseHandle(handle);
    return EMFILE;
}

int readSome(int descriptor, char* buffer, std::size_t size, std::size_t& got) {
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int read = _read(descriptor, buffer, chunk);
    got = read > 0 ? static_cast<std::size_t>(read) : 0;
    return read >= 0 ? 0 : failure();
}

void closeRead(int descriptor) { _close(descriptor); }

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
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return 0;
    return _waccess(name.c_str(), 2) == 0 ? 0 : failure();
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

namespace {

// The bytes at the end of a write to the console that begin a character still unfinished,
// kept for the next write to that descriptor (stdout and stderr are written in pieces).
struct ConsoleTail {
    char bytes[4] = {};
    std::size_t size = 0;
};
ConsoleTail consoleTails[3];

std::size_t unfinishedTail(const std::string& text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xc0) == 0x80) continue;
        const std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// UTF-8 onto a console as UTF-16: neither the console's code page nor the C runtime's
// conversion of text-mode bytes (wine's, and older consoles' miscount of UTF-8) is involved.
int writeConsole(HANDLE console, ConsoleTail& tail, const char* data, std::size_t size) {
    std::string text(tail.bytes, tail.size);
    text.append(data, size);
    tail.size = unfinishedTail(text);
    std::memcpy(tail.bytes, text.data() + text.size() - tail.size, tail.size);
    text.resize(text.size() - tail.size);
    const std::wstring letters = wide(text);
    for (std::size_t at = 0; at < letters.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(letters.size() - at, 8192));
        DWORD wrote = 0;
        if (!WriteConsoleW(console, letters.data() + at, chunk, &wrote, nullptr)) return lastError();
        if (wrote == 0) return EIO;
        at += wrote;
    }
    return 0;
}

}  // namespace

int writeAll(int descriptor, const char* data, std::size_t size) {
    DWORD mode = 0;
    if (descriptor >= 0 && descriptor < 3 &&
        GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), &mode))
        return writeConsole(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)),
                            consoleTails[descriptor], data, size);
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
                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        const DWORD error = GetLastError();
        // The old file went to scratch but the new one could not follow: the old one back.
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            MoveFileExW(wide(scratch).c_str(), wide(target).c_str(), MOVEFILE_WRITE_THROUGH);
        return errnoOf(error);
    }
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

namespace {

UINT consoleCodePage = 0;

void restoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }

}  // namespace

void useUtf8Console() {
    // 0: no console (output into a pipe or a file, which takes the bytes as they are).
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage == 0 || consoleCodePage == CP_UTF8) return;
    // The console outlives the program (a cmd window): it gets its own code page back.
    if (SetConsoleOutputCP(CP_UTF8)) std::atexit(restoreConsoleCodePage);
}

void ignoreBrokenPipes() {}

void onStopSignals(void (*handler)(int)) {
    for (int signal : {SIGINT, SIGTERM, SIGBREAK}) std::signal(signal, handler);
}

void removeInHandler(const char* path) {
    // No allocation in a handler: the wide name on the stack (paths past its room are not made).
    wchar_t name[4096];
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, name, 4096) > 0) DeleteFileW(name);
}

void dieOfSignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool backslashSeparatesFolders() { return true; }

}  // namespace oarlumeSim::os
