// libFuzzer target for the Linux ini reader: each input is a query and an ini text.
// Takes iniTextInt and the model of fuzz/iniModel.h; aborts, printing both, when they differ.
//
// Input layout: the wanted section up to the first '\n', the wanted key up to the second, and
// the ini text after it, byte for byte. Seeds in fuzz/corpus read, for instance,
// "MEDIUM\nSTAMINA_DRAIN\n[MEDIUM]\nSTAMINA_DRAIN=5\n".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/iniModel.h"
#include "platform/iniReader.h"

namespace {

// Not 0, so that "missing" and "reads as 0" differ.
constexpr int32_t fallback = -7;

// The bytes as C escapes, cut at limit characters.
std::string shown(std::string_view bytes, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && out.size() < limit; ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    if (out.size() >= limit) out += "...";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* end = bytes + size;
    const char* sectionEnd = static_cast<const char*>(std::memchr(bytes, '\n', size));
    if (sectionEnd == nullptr) return 0;
    const char* keyEnd = static_cast<const char*>(
        std::memchr(sectionEnd + 1, '\n', static_cast<std::size_t>(end - sectionEnd - 1)));
    if (keyEnd == nullptr) return 0;
    // The names as C strings end at a NUL of their own, for the reader and the model alike.
    const std::string section(bytes, sectionEnd);
    const std::string key(sectionEnd + 1, keyEnd);
    // The text stays in libFuzzer's buffer, sized exactly, so a read past its end is caught.
    const char* text = keyEnd + 1;
    const auto length = static_cast<std::size_t>(end - text);

    uint32_t reader = iniTextInt(text, length, section.c_str(), key.c_str(), fallback);
    uint32_t model = iniModel::profileInt(std::string_view(text, length), section.c_str(),
                                          key.c_str(), fallback);
    if (reader != model) {
        std::fprintf(stderr,
                     "ini reader and model differ\n  section \"%s\"\n  key \"%s\"\n"
                     "  text (%zu bytes) \"%s\"\n  reader %u (%d)\n  model  %u (%d)\n",
                     shown(section, 200).c_str(), shown(key, 200).c_str(), length,
                     shown(std::string_view(text, length), 2000).c_str(), reader,
                     static_cast<int32_t>(reader), model, static_cast<int32_t>(model));
        std::abort();
    }
    return 0;
}
