// Reads the shipped settings file's layout and comments for the tuning page.
// Takes ini text; gives its sections, their notes and each key's help.
#include "tools/oarlumeSim/ini/guide.h"

#include "tools/oarlumeSim/ini/lines.h"

namespace oarlumeSim {

namespace {

// A comment line's words: the ';' and the blanks around them dropped.
std::string commentText(std::string_view line) {
    return std::string(trimBlanks(line.substr(line.find_first_of(";#") + 1)));
}

void append(std::string& text, const std::string& more) {
    if (!text.empty()) text += " ";
    text += more;
}

}  // namespace

std::vector<GuideSection> settingsGuide(std::string_view text) {
    std::vector<GuideSection> sections;
    std::vector<std::string> comments;  // since the last section or key line
    for (const IniLine& line : iniLines(text)) {
        if (line.kind == IniLine::Kind::comment) {
            comments.push_back(commentText(text.substr(line.begin, line.end - line.begin)));
            continue;
        }
        const std::string name(readerName(spanText(text, line.name)));
        if (line.kind == IniLine::Kind::section) {
            sections.push_back({name, "", {}});
        } else if (line.kind == IniLine::Kind::key && !sections.empty()) {
            GuideSection& section = sections.back();
            GuideKey key{name, comments.empty() ? "" : comments.back()};
            if (section.keys.empty())
                for (std::size_t i = 0; i + 1 < comments.size(); ++i) append(section.note, comments[i]);
            section.keys.push_back(std::move(key));
        } else {
            continue;  // a blank line keeps the comments above it for the next key
        }
        comments.clear();
    }
    return sections;
}

}  // namespace oarlumeSim
