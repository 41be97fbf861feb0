// hold-open.exe FILE SHARE: holds FILE open as an editor or a spreadsheet does, so that the
// tests can check what Save does meanwhile. SHARE is "none" (no other program may open it) or
// "read" (others may read it, but neither change, rename nor delete it). Takes the UTF-8 name
// from the wide command line; prints "held" once it holds the file, and lets it go when its
// standard input ends.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>

int main() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr || count != 3) {
        std::fprintf(stderr, "usage: hold-open FILE none|read\n");
        return 2;
    }
    const DWORD share = std::wcscmp(words[2], L"read") == 0 ? FILE_SHARE_READ : 0;
    HANDLE file = CreateFileW(words[1], GENERIC_READ | GENERIC_WRITE, share, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold-open: cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char buffer[64];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) &&
           got > 0) {
    }
    CloseHandle(file);
    return 0;
}
