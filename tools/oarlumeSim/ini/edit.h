// Changing values in a settings file's text the way a player would in an editor. Takes the text
// and (section, key, integer) changes; gives the text with only those values replaced.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oarlumeSim {

// The value a setting gets: section and key as the settings table names them.
struct IniChange {
    std::string section;
    std::string key;
    std::uint32_t raw = 0;
};

struct IniPatch {
    bool ok = false;
    std::string text;     // the patched text, when ok
    std::string problem;  // why the text cannot be patched, when not
};

// Puts each value where the plug-in's reader finds its key (the first key of that name in the
// first section of that name), replacing only the value: comments, order, quotes, spacing and
// line ends stay. A missing key goes after its section's last key, a missing section at the
// end, both in the file's own line-end style. UTF-16 text is refused: it would need writing
// back in UTF-16, which a player's editor does better.
IniPatch patchIni(std::string_view text, const std::vector<IniChange>& changes);

}  // namespace oarlumeSim
