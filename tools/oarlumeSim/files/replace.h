// Save's file mechanics: a file replaced whole by a new text with its own rights, its previous
// version kept as FILE.bak and its first as FILE.orig, and no edit of another program lost.
// Takes the path, the bytes the caller checked it holds and the new text; gives where each
// version went, or why nothing changed.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace oarlumeSim {

struct Replacement {
    std::string path;      // as the user named it; through a link, the file it names is replaced
    bool existed = false;  // whether the caller found the file; false: it is created
    std::string expected;  // what the caller read from it and checked (when it existed)
    std::string text;      // what it is to hold
    // Runs after the new file is written, just before it takes the old one's place: where a
    // test lands another program's edit.
    std::function<void()> beforeSwap;
};

struct Replaced {
    enum class Outcome {
        done,
        changed,  // another program changed or made the file meanwhile: it keeps that version
        refused,  // a read-only file, or one or a folder this user may not write
        held,     // another program holds the file open so that it cannot be replaced (Windows)
        failed,   // the system's error; the file is as it was
    };
    Outcome outcome = Outcome::failed;
    std::string problem;   // why not done, as a sentence for the user
    std::string file;      // the file that holds the text now (a link's target)
    std::string backup;    // FILE.bak, the version replaced; empty when there was none
    std::string original;  // FILE.orig, the version before the first replacement; empty: none
};

// The new text goes into a file created beside the old one with the old one's rights (mode,
// and owner and group where the process may give them), synced, then swapped in by one rename;
// the file it replaced is compared with expected and, if another program changed it meanwhile,
// put back. The replaced version becomes FILE.bak, and at the first replacement of a file that
// existed also FILE.orig, which is never replaced after. No write follows a link that stands
// where a new name is made.
Replaced replaceFile(const Replacement& replacement);

// The message for a file another program holds open (Windows' sharing), so that Save can
// neither read nor replace it.
std::string heldOpenProblem(const std::string& path);

// A version of the file kept beside it.
struct KeptVersion {
    std::string name;  // "orig" or "bak"
    std::string path;
    std::string what;  // as a sentence's end: "the file before it was first saved here"
    bool exists = false;  // a regular file there now (a link in its place is none)
};
// The versions of path, the first one first, whether they exist yet or not; none for a link
// that leads nowhere.
std::vector<KeptVersion> keptVersions(const std::string& path);

// A file made beside path under a name nothing uses (path.partial-XXXXXXXX), with at most
// mode's permission bits; gives its name and open descriptor, or the system's error.
int createBeside(const std::string& path, unsigned mode, std::string& made, int& descriptor);

}  // namespace oarlumeSim
