// The desktop seam on Windows: GetModuleFileNameW for the program's folder, ShellExecuteW to
// open a page in the default browser, GetConsoleProcessList for a console of its own. Takes a
// URL or a name; gives narrow paths in the ANSI code page, as the rest of the program's narrow
// paths are (UTF-8, by its manifest).
#include "tools/oarlumeSim/files/desktop.h"

#include <windows.h>

#include <shellapi.h>

namespace oarlumeSim::os {

namespace {

// The wide text in the ANSI code page; empty where a character has no place in it.
std::string ansiOf(const std::wstring& text) {
    if (text.empty()) return "";
    // Only a code page other than UTF-8 can lack a character, and only such a one may say so.
    BOOL lost = FALSE;
    BOOL* lostFlag = GetACP() == CP_UTF8 ? nullptr : &lost;
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, lostFlag);
    if (length <= 0 || lost) return "";
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

}  // namespace

std::string besideProgram(const std::string& name) {
    // Long paths are allowed (the manifest is longPathAware): grow until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) return "";
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return "";
    const std::string folder = ansiOf(path.substr(0, slash + 1));
    return folder.empty() ? "" : folder + name;
}

std::string openInBrowser(const std::string& url) {
    const std::wstring wide(url.begin(), url.end());  // the page's address: ASCII only
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Above 32 is success; below, one of the few reasons ShellExecute gives.
    if (result > 32) return "";
    switch (result) {
        case SE_ERR_NOASSOC: return "no program is set to open web pages";
        case SE_ERR_ACCESSDENIED: return "access denied";
        case 0:
        case SE_ERR_OOM: return "out of memory";
        default: return "the system answered " + std::to_string(result);
    }
}

bool ownsConsoleWindow() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace oarlumeSim::os
