// Reference text written once and shown two ways: as a terminal's --help (wrapped at a width,
// terms in a column) and as Markdown for README.md. Takes blocks of prose, terms, bullets and
// names; gives either text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace oarlumeSim {

// How wide --help and the Markdown reference lay their lines.
constexpr std::size_t helpWidth = 89;
constexpr std::size_t markdownWidth = 96;

// A term and what it means: an option, a scenario line, an exit status.
struct Term {
    std::string term;
    std::string text;
};

struct Block {
    enum class Kind {
        Paragraph,  // text, wrapped
        Lines,      // items, each on its own line (wrapped when too long)
        Terms,      // text leads; terms in a column in --help, a table in Markdown
        Bullets,    // text leads; items as "  - item"
        Names,      // text leads; items one a line in --help, a list of code in Markdown
    };
    Kind kind = Kind::Paragraph;
    std::string text;
    std::vector<std::string> items;
    std::vector<Term> terms;
    std::size_t column = 0;         // Terms: where the texts start in --help
    std::string termHeading, textHeading;  // Terms: the Markdown table's head
    bool codeTerms = true;          // Terms: in Markdown as code
};

Block paragraph(std::string text);
Block lines(std::vector<std::string> items);
Block terms(std::string lead, std::size_t column, std::string termHeading,
            std::string textHeading, std::vector<Term> terms, bool codeTerms = true);
Block bullets(std::string lead, std::vector<std::string> items);
Block names(std::string lead, std::vector<std::string> items);

// Words laid into lines of at most width bytes where they fit: the first line opens with
// first, the others with rest; every line ends with a newline. A word never breaks.
std::string wrapped(const std::vector<std::string>& words, std::size_t width,
                    std::string_view first, std::string_view rest);
// The same for prose: its words are what spaces part.
std::string wrapped(std::string_view text, std::size_t width, std::string_view first = "",
                    std::string_view rest = "");

// The blocks as --help prints them, a blank line between two.
std::string helpText(const std::vector<Block>& blocks);

// The blocks as Markdown, a blank line between two.
std::string markdownText(const std::vector<Block>& blocks);

// Prose made literal Markdown: no character of it starts emphasis, code, a link or markup.
std::string markdownEscaped(std::string_view text);
// A code span of text, its pipes escaped so it may stand in a table.
std::string markdownCode(std::string_view text);

}  // namespace oarlumeSim
