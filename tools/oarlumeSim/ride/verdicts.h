// A comparison in words: for each maneuver a differing key feeds, what each file does against
// the first, by magnitude (a left turn slower is slower, whatever its sign). Takes the ridden
// files and their comparison; gives what to say (findings) and its one wording (lines).
#pragma once
#include <string>
#include <vector>

#include "tools/oarlumeSim/ride/comparison.h"

namespace oarlumeSim {

// One thing a verdict says, with the figures it says it by: value the file's, reference the
// first file's, each as its table prints it (decimals, unit).
struct Finding {
    enum class Kind {
        turnRate,    // turns faster or slower, by the mean rate
        turnAtMark,  // turns more or less by the same moment of it (mark s after its start)
        speed,       // goes faster or slower, by the mean speed along the bow
        lasts,       // its stretches last longer or shorter
        stops,       // a brake stops sooner or later (value: s, and way: m)
        stamina,     // spends more or less stamina per minute
        offScale,    // no verdict: a ride went off the scale (value 1: the file's, 0: the first's)
        notRidden,   // no verdict: one of the two never rode it (value 1: the file, 0: the first)
    };
    Kind kind;
    double value = 0.0, reference = 0.0;
    int decimals = 1;
    const char* unit = "";
    double mark = 0.0;                           // turnAtMark
    double way = 0.0, referenceWay = 0.0;        // stops: m
};

struct Verdict {
    Maneuver maneuver = Maneuver::Ashore;
    std::size_t file = 1;  // compared with file 0
    std::vector<Finding> findings;
};

// Per fed maneuver in the comparison's order, per file from the second on.
std::vector<Verdict> verdictsOf(const Comparison& comparison, const std::vector<RiddenFile>& files);

// The verdict as one line: "scull left: B turns 11.9% slower (19.7 vs 22.4 deg/s)". names[i]
// names file i (A, B... in the text; "as loaded", "edited" on the tuning page).
std::string verdictText(const Verdict& verdict, const std::vector<std::string>& names);

// Every verdict of the files as its line.
std::vector<std::string> verdictLines(const Comparison& comparison,
                                      const std::vector<RiddenFile>& files,
                                      const std::vector<std::string>& names);

// Where file's stretches of the maneuver last longer or shorter than the first file's, as its
// table says beside the mean rate: "B's brake right lasts half as long"; empty where alike.
std::string lengthNote(const std::vector<RiddenFile>& files, std::size_t file, Maneuver maneuver);

// The files' letters, A, B, C..., as the text names them.
std::vector<std::string> fileLetters(std::size_t files);

}  // namespace oarlumeSim
