// The lines of an ini text as the plug-in's reader splits and names them, for the tools that
// inspect and edit settings files. Takes text; gives each line's kind, name and value, and the
// one comparison of names. The character rules are the reader's own (platform/iniCharacters.h).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace oarlumeSim {

// Where a part of a line stands in the text it came from.
struct IniSpan {
    std::size_t at = 0;
    std::size_t length = 0;
};

struct IniLine {
    enum class Kind { blank, comment, section, key };
    Kind kind = Kind::blank;
    std::size_t begin = 0;  // offset of the line's first byte
    std::size_t end = 0;    // offset of its line end (or of the text's end)
    // A section's name between '[' and its last ']', or a key's before its first '=' (the whole
    // line without one): outer blanks dropped, NULs kept (readerName cuts there).
    IniSpan name;
    // A key's value after its '=': outer blanks dropped, then one pair of matching outer quotes.
    // Empty right after the '=' when nothing follows it, and at the name's end without an '='.
    IniSpan value;
    bool equals = false;  // the key line has an '='
    bool quoted = false;  // the value's quotes were dropped
};

// The lines of text: a line ends at '\n', '\r' or "\r\n" (one line end, as editors count
// lines); a UTF-8 mark before the first line is skipped. A line whose first non-blank is '['
// and that holds a ']' is a section; a ';' or '#' line is a comment here, though the reader
// takes it for a key no setting is named after; any other non-blank line is a key.
std::vector<IniLine> iniLines(std::string_view text);

std::string_view spanText(std::string_view text, IniSpan span);

// text without the blanks the reader trims at both ends.
std::string_view trimBlanks(std::string_view text);

// A name as the reader compares it: cut at its first NUL.
std::string_view readerName(std::string_view name);

// Whether two section or key names are one to the reader: ASCII case does not count.
bool sameName(std::string_view a, std::string_view b);

// name with ASCII letters in lower case: names that sameName matches fold to one string.
std::string foldedName(std::string_view name);

// Whether bytes start with a UTF-16 mark (either order), which makes the file UTF-16.
bool isUtf16(std::string_view bytes);

// The characters the reader reads from a file's bytes: UTF-16 one byte a unit, a unit beyond
// ASCII as 0x80 (no name or number holds it), the mark dropped; anything else as it is. Unlike
// the reader, this drops the odd last byte of a UTF-16 file.
std::string readerText(std::string_view bytes);

}  // namespace oarlumeSim
