// Reference blocks laid out: --help's wrapping and term column, and Markdown that shows the
// prose as written (no emphasis, list or table cell made of it by accident).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/oarlumeSim/text/reference.h"

namespace {

using namespace oarlumeSim;

TEST(Reference, WrapsGreedilyWithoutBreakingAWord) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string first, rest, expected;
    };
    // The last case shows that leading, trailing and repeated spaces collapse to single breaks.
    // The third shows that a word wider than width keeps its own line.
    const Case cases[] = {
        {"aa bb cc", 5, "", "", "aa bb\ncc\n"},
        {"aa bb cc", 8, "", "", "aa bb cc\n"},
        {"averylongword aa", 5, "", "", "averylongword\naa\n"},
        {"aa bb cc", 8, "> ", "  ", "> aa bb\n  cc\n"},
        {"  aa   bb  ", 80, "", "", "aa bb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrapped(c.text, c.width, c.first, c.rest), c.expected);
    }
}

TEST(Reference, HelpTermsStandInAColumnOrTwoSpacesAfterALongTerm) {
    // "--b" opens at 12 bytes, and its 40 x's fit on that line. The y's would reach 12+40+1+40=93,
    // past helpWidth's 89, so they continue on a line indented by 12 spaces.
    const std::string help = helpText({terms("Options:", 12, "option", "what",
                                             {{"--a", "short"},
                                              {"--longer N", "past the column"},
                                              {"--b", std::string(40, 'x') + " " +
                                                          std::string(40, 'y')}})});
    EXPECT_EQ(help, "Options:\n"
                    "  --a       short\n"
                    "  --longer N  past the column\n"
                    "  --b       " + std::string(40, 'x') + "\n" +
                    std::string(12, ' ') + std::string(40, 'y') + "\n");
}

TEST(Reference, MarkdownEscapesWhatWouldBecomeMarkup) {
    struct Case {
        std::string prose, markdown;
    };
    const Case cases[] = {
        {"the *-from-* scenarios", "the \\*-from-\\* scenarios"},
        {"[MEDIUM] and `x` <b> & c", "\\[MEDIUM\\] and \\`x\\` \\<b\\> \\& c"},
        {"DISABLE_WRECKED_BOAT_SINKING", "DISABLE_WRECKED_BOAT_SINKING"},
        {"_x_ a\\b", "\\_x\\_ a\\\\b"},
    };
    for (const Case& c : cases) EXPECT_EQ(markdownEscaped(c.prose), c.markdown) << c.prose;
}

TEST(Reference, MarkdownTablesKeepPipesInsideTheirCells) {
    const std::string table =
        markdownText({terms("", 20, "line", "what", {{"gate on|off", "closed | open"}})});
    // The pipe is escaped inside the code span that codeTerms makes, and also inside the plain
    // text cell.
    EXPECT_EQ(table, "| line | what |\n|---|---|\n| `gate on\\|off` | closed \\| open |\n");
}

// A wrapped Markdown line that opened with "-", "+", "#" or "1." would be a list or heading.
TEST(Reference, MarkdownNeverOpensALineWithAListOrHeadingMark) {
    for (std::string mark : {"-", "+", "#", "1.", "2)", ">", "="}) {
        SCOPED_TRACE(mark);
        // The mark falls just past the width, after two words the first line could hold.
        const std::string prose = "aa " + std::string(markdownWidth - 4, 'x') + " " + mark + " b";
        const std::string markdown = markdownText({paragraph(prose)});
        // The first newline not being the last character means the prose wrapped into two lines or
        // more.
        EXPECT_NE(markdown.find('\n'), markdown.size() - 1) << "not wrapped: " << markdown;
        std::istringstream lines(markdown);
        for (std::string line; std::getline(lines, line);) {
            // rfind at position 0 asks whether the line begins with the mark followed by a space.
            EXPECT_NE(line.rfind(mark + " ", 0), 0u) << line;
            EXPECT_LE(line.size(), markdownWidth) << line;
        }
    }
}

}  // namespace
