// The files a user names on the command line: inputs read only when they are regular files of
// a bounded size, and no output that is the same file as an input or as another output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace oarlumeSim {

// What the tools read at most: far above any real file of its kind.
constexpr std::uintmax_t scenarioFileLimit = 1u << 20;  // 1 MiB
constexpr std::size_t scenarioLineLimit = 4096;
constexpr std::uintmax_t iniFileLimit = 16u << 20;  // 16 MiB

// Why path cannot be read as a regular file of at most limit bytes, in the system's words
// ("No such file or directory", "Too many levels of symbolic links", "is a FIFO, not a
// file"); empty when it can. It tries to open the file only once it is known to be a regular
// one, so a FIFO cannot make it wait.
std::string inputProblem(const std::string& path, std::uintmax_t limit);

// The whole file, read only after inputProblem found nothing (so it is opened twice: once to
// check, once to read); false with the problem.
bool readInput(const std::string& path, std::uintmax_t limit, std::string& bytes,
               std::string& problem);

// Whether another program holds path open so that it may not be read now (Windows' sharing;
// never elsewhere).
bool heldOpen(const std::string& path);

// Why the plug-in's own reader would read another file than the one path names (its Linux
// reader takes '\' for a folder separator, as Windows does, where '\' is a character of a
// name); empty when it reads this very file.
std::string pluginPathProblem(const std::string& path);

// A path with what it is for, as messages name it: "the ini file", "the SVG file".
struct NamedPath {
    std::string path;
    std::string what;
};

// The first two of these paths that name one file (a link, a hard link or another spelling
// of it counts), as a message; empty when each names a file of its own. Outputs that do not
// exist yet are told apart by where they would be.
std::string sameFileProblem(const std::vector<NamedPath>& inputs,
                            const std::vector<NamedPath>& outputs);

}  // namespace oarlumeSim
