// What the tuning page tells about each setting: the shipped Oarlume.ini's sections in its
// order, each key with the comment above it. Takes that file's text; gives the guide.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace oarlumeSim {

struct GuideKey {
    std::string key;
    // The comment line right above the key, without its ';'; for a force of the fast right
    // turn, and the note on its fixed push after it.
    std::string help;
};

struct GuideSection {
    std::string section;
    std::string note;  // the section's other comment lines, before its first key's help
    std::vector<GuideKey> keys;
};

// The sections and keys of text in file order. A key's help is the comment line right above
// it (the fast right turn's forces add the note on its fixed push); comment lines between the
// header and that one describe the whole section.
std::vector<GuideSection> settingsGuide(std::string_view text);

}  // namespace oarlumeSim
