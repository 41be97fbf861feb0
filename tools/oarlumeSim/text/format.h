// printf-style formatting into a std::string for every report of oarlume-sim: snprintf, so
// every platform and locale prints the same digits, and any length fits.
#pragma once
#include <charconv>
#include <cstdio>
#include <string>

namespace oarlumeSim {

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[256];
    int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
    if (length < 0) return "";
    if (static_cast<std::size_t>(length) < sizeof buffer) return std::string(buffer, length);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, args...);
    text.pop_back();
    return text;
}

// value with decimals digits after the point, as "%.*f" prints it, appended to out: for the
// thousands of coordinates a drawing holds, without printf's parsing of its pattern each time.
inline void appendFixed(std::string& out, double value, int decimals) {
    char buffer[48];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 decimals);
    if (written.ec != std::errc()) {
        out += format("%.*f", decimals, value);
        return;
    }
    out.append(buffer, written.ptr);
}

}  // namespace oarlumeSim
