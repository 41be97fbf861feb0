// README.md's command reference is oarlume-sim's own help as Markdown, byte for byte, so the
// README cannot drift from the options, defaults and limits the program declares.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/oarlumeSim/cli/commands.h"

namespace {

TEST(ReadmeReference, IsWhatTheDeclarationsMake) {
    std::ifstream file(std::string(OARLUME_SOURCE_DIR) + "/README.md", std::ios::binary);
    ASSERT_TRUE(file) << "README.md not found in " << OARLUME_SOURCE_DIR;
    const std::string readme((std::istreambuf_iterator<char>(file)), {});
    const std::string begin = "<!-- oarlume-sim help --markdown: begin -->";
    const std::string end = "<!-- oarlume-sim help --markdown: end -->";
    const std::size_t from = readme.find(begin), to = readme.find(end);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to)
        << "README.md lost the markers around its command reference: put back the lines\n"
        << begin << "\n" << end << "\nand run scripts/readme-reference";
    const std::string part = readme.substr(from + begin.size(), to - from - begin.size());
    const std::string made = "\n\n" + oarlumeSim::markdownReference() + "\n";
    if (part == made) return;
    // The first line that differs, rather than both texts whole.
    std::istringstream written(part), wanted(made);
    std::string writtenLine, wantedLine;
    int line = static_cast<int>(std::count(readme.begin(), readme.begin() + from, '\n')) + 1;
    while (std::getline(written, writtenLine) && std::getline(wanted, wantedLine) &&
           writtenLine == wantedLine)
        ++line;
    ADD_FAILURE() << "README.md's command reference differs from 'oarlume-sim help --markdown' "
                     "at README.md:"
                  << line << ":\n  README.md has: " << writtenLine
                  << "\n  the program makes: " << wantedLine
                  << "\nRun scripts/readme-reference to rewrite it from the declarations.";
}

}  // namespace
