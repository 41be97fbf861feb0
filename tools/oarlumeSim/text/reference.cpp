// Reference blocks laid out for a terminal and for Markdown. Takes the blocks; gives text.
#include "tools/oarlumeSim/text/reference.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace oarlumeSim {

namespace {

// Splits on single spaces and drops the empty pieces that runs of spaces leave, so "  aa   bb  "
// gives aa and bb. When no space remains, find gives npos, end becomes the size, and start steps
// past it to end the loop.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Whether a Markdown line may open with word: one that would start a list, a quote, a heading
// or a rule there must follow a word on its line instead.
bool opensMarkdownLine(const std::string& word) {
    // A word made only of list, quote, heading or rule marks ("-", "#", "==", "*") may not open a
    // line.
    if (word.find_first_not_of("-+*>#=_") == std::string::npos) return false;
    // A number closed by "." or ")" may not open a line either, so "1." and "12)" fail. "1.5"
    // passes because its first non-digit is not its last character, and "2024" passes because it
    // has no non-digit at all.
    const std::size_t digits = word.find_first_not_of("0123456789");
    return !(digits > 0 && digits != std::string::npos && digits + 1 == word.size() &&
             (word[digits] == '.' || word[digits] == ')'));
}

// Greedy lines of words: a word goes on the line while it fits, and a word that may not
// open a line takes the word before it along.
std::string layOut(const std::vector<std::string>& words, std::size_t width,
                   std::string_view first, std::string_view rest,
                   bool (*mayOpen)(const std::string&)) {
    // Starts with one empty line, so an empty word list still gives one line: first followed by a
    // newline.
    std::vector<std::vector<std::string>> lines(1);
    std::size_t length = first.size();
    for (const std::string& word : words) {
        std::vector<std::string>& line = lines.back();
        // An empty line takes any word, so a word wider than width stands alone and is never
        // broken. With width 5, "aa bb" fills 2+1+2=5, and cc (5+1+2=8) starts a new line.
        if (line.empty() || length + 1 + word.size() <= width) {
            length += (line.empty() ? 0 : 1) + word.size();
            line.push_back(word);
            continue;
        }
        std::vector<std::string> next{word};
        // The word moved back must not leave the old line empty, hence more than one word. Only
        // the Markdown layouts pass mayOpen; --help passes null and never moves words.
        if (mayOpen != nullptr && !mayOpen(word) && line.size() > 1) {
            next.insert(next.begin(), line.back());
            line.pop_back();
        }
        // The new line's length is the prefix plus the carried words and the spaces between them;
        // the decrement removes the one space too many that the loop counted.
        length = rest.size();
        for (const std::string& carried : next) length += carried.size() + 1;
        --length;
        lines.push_back(std::move(next));
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += i == 0 ? first : rest;
        for (std::size_t w = 0; w < lines[i].size(); ++w) text += (w > 0 ? " " : "") + lines[i][w];
        text += "\n";
    }
    return text;
}

std::string markdownProse(std::string_view text, std::string_view first = "",
                          std::string_view rest = "") {
    // The text is escaped before it is wrapped, so the added backslashes count toward
    // markdownWidth.
    return layOut(wordsOf(markdownEscaped(text)), markdownWidth, first, rest, opensMarkdownLine);
}

// A table cell: no pipe may end it early.
std::string cell(std::string_view text) {
    std::string escaped;
    // markdownEscaped leaves pipes alone, so the pipe is escaped here to keep it from closing the
    // table cell.
    for (char c : markdownEscaped(text)) {
        if (c == '|') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string helpBlock(const Block& block) {
    // This is guarded because wrapping empty text would still give a lone newline.
    std::string text = block.text.empty() ? "" : wrapped(block.text, helpWidth);
    switch (block.kind) {
        case Block::Kind::Paragraph:
            break;
        case Block::Kind::Lines:
            for (const std::string& line : block.items) text += wrapped(line, helpWidth);
            break;
        case Block::Kind::Terms:
            for (const Term& term : block.terms) {
                // With column 12, "  --a" (5 bytes) is padded out to 12. "  --longer N" (12 bytes)
                // leaves fewer than two spaces before the column, so two spaces follow it and its
                // text starts past the column. Wrapped lines continue at the column.
                std::string opening = "  " + term.term;
                opening += opening.size() + 2 <= block.column
                               ? std::string(block.column - opening.size(), ' ')
                               : "  ";
                text += term.text.empty()
                            ? "  " + term.term + "\n"
                            : wrapped(term.text, helpWidth, opening,
                                      std::string(block.column, ' '));
            }
            break;
        case Block::Kind::Bullets:
            for (const std::string& item : block.items)
                text += wrapped(item, helpWidth, "  - ", "    ");
            break;
        case Block::Kind::Names:
            for (const std::string& name : block.items) text += "  " + name + "\n";
            break;
    }
    return text;
}

std::string markdownBlock(const Block& block) {
    switch (block.kind) {
        case Block::Kind::Paragraph:
            return markdownProse(block.text);
        case Block::Kind::Lines: {
            // One paragraph, each line ending in a hard break but the last.
            std::string text;
            for (const std::string& line : block.items) {
                // markdownProse always ends in a newline, so size() - 1 is the last line's
                // newline. The backslash before it is Markdown's hard break, and lines wrapped
                // inside one item stay joined softly.
                if (!text.empty()) text.insert(text.size() - 1, "\\");
                text += markdownProse(line);
            }
            return text;
        }
        case Block::Kind::Terms: {
            std::string text = block.text.empty() ? "" : markdownProse(block.text) + "\n";
            // Any lead paragraph is followed by a blank line, then the header row and the
            // separator row that a Markdown table needs.
            text += "| " + block.termHeading + " | " + block.textHeading + " |\n|---|---|\n";
            for (const Term& term : block.terms)
                text += "| " + (block.codeTerms ? markdownCode(term.term) : cell(term.term)) +
                        " | " + cell(term.text) + " |\n";
            return text;
        }
        case Block::Kind::Bullets: {
            std::string text = block.text.empty() ? "" : markdownProse(block.text) + "\n";
            for (const std::string& item : block.items) text += markdownProse(item, "- ", "  ");
            return text;
        }
        case Block::Kind::Names: {
            std::string list;
            for (std::size_t i = 0; i < block.items.size(); ++i)
                list += (i > 0 ? ", " : " ") + markdownCode(block.items[i]);
            // Code spans are laid as words of their own; none holds a space.
            std::vector<std::string> words = wordsOf(markdownEscaped(block.text));
            for (const std::string& word : wordsOf(list + ".")) words.push_back(word);
            // Names are left unescaped because they are code spans. Each one starts with a
            // backtick, so opensMarkdownLine lets it open a line.
            return layOut(words, markdownWidth, "", "", opensMarkdownLine);
        }
    }
    // Reached only for a kind outside the five the switch handles.
    return "";
}

// Fields not set here keep the defaults Block gives them, such as column 0 and codeTerms true.
Block listing(Block::Kind kind, std::string text, std::vector<std::string> items) {
    Block block;
    block.kind = kind;
    block.text = std::move(text);
    block.items = std::move(items);
    return block;
}

}  // namespace

Block paragraph(std::string text) { return listing(Block::Kind::Paragraph, std::move(text), {}); }

Block lines(std::vector<std::string> items) {
    return listing(Block::Kind::Lines, "", std::move(items));
}

Block terms(std::string lead, std::size_t column, std::string termHeading,
            std::string textHeading, std::vector<Term> terms, bool codeTerms) {
    Block block = listing(Block::Kind::Terms, std::move(lead), {});
    block.column = column;
    block.termHeading = std::move(termHeading);
    block.textHeading = std::move(textHeading);
    block.terms = std::move(terms);
    block.codeTerms = codeTerms;
    return block;
}

Block bullets(std::string lead, std::vector<std::string> items) {
    return listing(Block::Kind::Bullets, std::move(lead), std::move(items));
}

Block names(std::string lead, std::vector<std::string> items) {
    return listing(Block::Kind::Names, std::move(lead), std::move(items));
}

std::string wrapped(const std::vector<std::string>& words, std::size_t width,
                    std::string_view first, std::string_view rest) {
    return layOut(words, width, first, rest, nullptr);
}

std::string wrapped(std::string_view text, std::size_t width, std::string_view first,
                    std::string_view rest) {
    return wrapped(wordsOf(text), width, first, rest);
}

std::string helpText(const std::vector<Block>& blocks) {
    std::string text;
    // Each non-empty block ends in a newline, so the newline added before the next block leaves
    // one blank line between them.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        text += (i > 0 ? "\n" : "") + helpBlock(blocks[i]);
    return text;
}

std::string markdownText(const std::vector<Block>& blocks) {
    std::string text;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        text += (i > 0 ? "\n" : "") + markdownBlock(blocks[i]);
    return text;
}

std::string markdownEscaped(std::string_view text) {
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An underscore inside a word emphasises nothing; at a word's edge it may.
        const bool edgeUnderscore =
            c == '_' && (i == 0 || i + 1 == text.size() ||
                         !std::isalnum(static_cast<unsigned char>(text[i - 1])) ||
                         !std::isalnum(static_cast<unsigned char>(text[i + 1])));
        if (std::string_view("\\`*[]<>&").find(c) != std::string_view::npos || edgeUnderscore)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string markdownCode(std::string_view text) {
    // Only pipes are escaped inside the span, for tables. The text is otherwise written as it
    // stands.
    std::string code = "`";
    for (char c : text) {
        if (c == '|') code += '\\';
        code += c;
    }
    return code + "`";
}

}  // namespace oarlumeSim
