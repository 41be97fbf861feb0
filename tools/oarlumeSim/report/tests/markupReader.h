// Reading the SVG and HTML the reports write, in tests: tags, attributes, elements, text.
// Takes markup as a string; gives its pieces as strings. Flat elements only, no nesting.
#pragma once
#include <string>
#include <vector>

namespace markup {

// Where the next start tag of this name begins, at or after from; npos when there is none.
inline std::size_t startOf(const std::string& text, const std::string& name, std::size_t from) {
    for (std::size_t at = text.find("<" + name, from); at != std::string::npos;
         at = text.find("<" + name, at + 1)) {
        char next = at + 1 + name.size() < text.size() ? text[at + 1 + name.size()] : '\0';
        if (next == ' ' || next == '>' || next == '/' || next == '\n') return at;
    }
    return std::string::npos;
}

// Every start tag of this name, "<name ...>" whole.
inline std::vector<std::string> tagsOf(const std::string& text, const std::string& name) {
    std::vector<std::string> tags;
    for (std::size_t at = startOf(text, name, 0); at != std::string::npos;
         at = startOf(text, name, at + 1))
        tags.push_back(text.substr(at, text.find('>', at) + 1 - at));
    return tags;
}

// Every element of this name from its start tag to its first end tag.
inline std::vector<std::string> elementsOf(const std::string& text, const std::string& name) {
    std::vector<std::string> elements;
    const std::string close = "</" + name + ">";
    for (std::size_t at = startOf(text, name, 0); at != std::string::npos;
         at = startOf(text, name, at + 1)) {
        std::size_t end = text.find(close, at);
        if (end == std::string::npos) break;
        elements.push_back(text.substr(at, end + close.size() - at));
    }
    return elements;
}

// An attribute's value in a start tag; empty when the tag has none.
inline std::string attributeOf(const std::string& tag, const std::string& name) {
    std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    at += name.size() + 3;
    return tag.substr(at, tag.find('"', at) - at);
}

// What lies between an element's start and end tags.
inline std::string innerOf(const std::string& element) {
    std::size_t begin = element.find('>') + 1, end = element.rfind("</");
    return end == std::string::npos || end < begin ? "" : element.substr(begin, end - begin);
}

// The text of some markup, its tags left out.
inline std::string textOf(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<' || c == '>') inTag = c == '<';
        else if (!inTag) out += c;
    }
    return out;
}

// The cells of a table row, th and td alike, each as its inner markup.
inline std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    for (std::size_t at = row.find("<t", 3); at != std::string::npos; at = row.find("<t", at + 1)) {
        if (row.compare(at, 3, "<td") != 0 && row.compare(at, 3, "<th") != 0) continue;
        std::size_t end = row.find("</t", at);
        cells.push_back(innerOf(row.substr(at, end + 5 - at)));
        at = end;
    }
    return cells;
}

}  // namespace markup
