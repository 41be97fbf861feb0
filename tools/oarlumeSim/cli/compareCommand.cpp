// oarlume-sim compare: two or more settings files through the same scenarios, side by side: the
// keys that differ, the verdicts in words, then per maneuver every measure with its difference
// from the first file; and the command's declaration: its files, options, help and exit
// statuses.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/report/jsonDocument.h"
#include "tools/oarlumeSim/report/textReport.h"
#include "tools/oarlumeSim/ride/measures.h"
#include "tools/oarlumeSim/ride/verdicts.h"
#include "tools/oarlumeSim/cli/rideAndReport.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/notes.h"
#include "tools/oarlumeSim/text/program.h"
#include "tools/oarlumeSim/text/reference.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

const std::string command = commandName("compare");

// Prints nothing per file when no key differs, only the one sentence below. Otherwise each key
// shows, for every file in order, the integer read from the file and the value the plug-in uses,
// then the maneuvers whose force it feeds. printText calls this only for the first scenario's
// comparison, so the keys appear once however many scenarios are ridden.
void printKeys(const std::vector<KeyDifference>& keys, std::ostream& out) {
    if (keys.empty()) {
        out << "No key differs: the files give the plug-in the same settings.\n\n";
        return;
    }
    out << "Keys that differ, as the plug-in reads them (the integer found = the value used)\n";
    for (const KeyDifference& key : keys) {
        out << "  [" << key.row->section << "] " << key.row->key << "\n     ";
        // The letter i names the file in the same order as the columns of the maneuver tables.
        // key.value is indexed alongside key.raw, so both must hold one entry per file.
        for (std::size_t i = 0; i < key.raw.size(); ++i)
            out << "   " << fileLetter(i) << " " << key.raw[i] << " = " << floatText(key.value[i]);
        out << "\n      feeds ";
        // A key that feeds no maneuver still gets its feeds line, saying so instead of printing an
        // empty list.
        if (key.feeds.empty()) out << "no maneuver's force";
        for (std::size_t i = 0; i < key.feeds.size(); ++i)
            out << (i > 0 ? ", " : "") << key.feeds[i];
        out << "\n";
    }
    out << "\n";
}

// One cell: the file's value, and from the second file on its difference from the first. A
// figure the file lacks though it rode the maneuver shows the column's word for that.
std::string cell(const MeasureColumn& column, const ComparedFigure& figure, std::size_t file,
                 bool ridden) {
    // values and differences are indexed by file. Every cell is 32 characters wide (10 for the
    // value, 22 for the difference), the same as the letter headings in printManeuver, so the
    // columns stay aligned.
    const std::optional<double>& value = figure.values[file];
    // A file that did not ride the maneuver at all shows "-". One that rode it but got no figure
    // shows the column's noneText.
    if (!value) return format("%10s%22s", ridden ? column.noneText : "-", "");
    // The value is rounded to the column's decimals and then printed with that many. A signed
    // column always shows its sign, so 0.5 prints as +0.50 with two decimals.
    std::string text = format(column.signedValue ? "%+10.*f" : "%10.*f", column.decimals,
                              roundedTo(*value, column.decimals));
    // The first file has no difference, so its cell is padded with 22 blanks to keep the next
    // column in place.
    const std::optional<Difference>& d = figure.differences[file];
    if (!d) return text + format("%22s", "");
    // Two spaces plus a 20-wide left-aligned field again fill exactly 22 characters.
    return text + format("  %-20s", differenceText(*d, column.decimals, " (n/a)").c_str());
}

// A table line without the padding its last column leaves.
void printLine(std::string line, std::ostream& out) {
    // Trims trailing blanks only. For a line of blanks alone, find_last_not_of gives npos, npos +
    // 1 wraps to 0, and the whole line is erased, leaving an empty line.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
}

// The maneuver's block: a line per measure, a column per file.
void printManeuver(const ComparedManeuver& maneuver, const RiddenScenario& section,
                   bool keysDiffer, std::ostream& out) {
    const std::vector<RiddenFile>& files = section.files;
    // The name column is 20 wide, matching the measure labels below it.
    std::string line = format("  %-20s", harness::maneuverRow(maneuver.maneuver).name);
    // One 32-wide heading per file. An off-scale file's heading carries the warning in its
    // difference area, so the reader sees it above that file's figures.
    for (std::size_t i = 0; i < files.size(); ++i)
        line += files[i].ride.offScale()
                    ? format("%10s  %-20s", fileLetter(i).c_str(), "off the scale")
                    : format("%10s%22s", fileLetter(i).c_str(), "");
    // The fed / knock-on mark is shown only when some key differs. Without differing keys every
    // maneuver is printed and the mark would say nothing.
    if (keysDiffer) line += maneuver.fed ? "fed by a key that differs" : "knock-on";
    // fixedPushMark flags FastRight here, and printManeuvers records that the note explaining the
    // mark is wanted.
    if (maneuver.maneuver == Maneuver::FastRight) line += fixedPushMark;
    printLine(line, out);
    // maneuver.measures is indexed in the same order as measureColumns, so c picks both the
    // column's format and its figures.
    for (std::size_t c = 0; c < std::size(measureColumns); ++c) {
        const MeasureColumn& column = measureColumns[c];
        std::string label = std::string(column.label) + " " + column.unit;
        line = format("  %-20s", label.c_str());
        for (std::size_t i = 0; i < files.size(); ++i)
            line += cell(column, maneuver.measures[c], i, maneuver.measures[0].values[i].has_value());
        // A mean over lengths that differ favours the longer: said beside the mean rate.
        if (column.field == &ManeuverMeasures::turnRate)
            for (std::size_t i = 1; i < files.size(); ++i)
                if (std::string note = lengthNote(files, i, maneuver.maneuver); !note.empty())
                    line += "  " + note;
        printLine(line, out);
    }
    out << "\n";
}

// The maneuvers of one scenario: those a differing key feeds in full, the knock-on ones in a
// line unless every maneuver is asked for.
void printManeuvers(const Comparison& comparison, const RiddenScenario& section,
                    bool allManeuvers, NotesWanted& notes, std::ostream& out) {
    // When no key differs nothing is folded: every maneuver is printed in full.
    const bool keysDiffer = !comparison.keys.empty();
    out << "Per maneuver, " << maneuverOrderNote
        << " (from B on: the difference from A, and in %)\n\n";
    std::vector<std::string> folded;
    for (const ComparedManeuver& maneuver : comparison.maneuvers) {
        // A maneuver is folded only if keys differ, no differing key feeds it, and the full
        // listing was not asked for.
        if (keysDiffer && !maneuver.fed && !allManeuvers) {
            folded.push_back(harness::maneuverRow(maneuver.maneuver).name);
            continue;
        }
        printManeuver(maneuver, section, keysDiffer, out);
        // notes is shared by every scenario's section, so a flag set in any section makes
        // printNotes explain it once at the end.
        notes.fastRight = notes.fastRight || maneuver.maneuver == Maneuver::FastRight;
        // A file that never rode the maneuver (measuresOf gives null) does not count. The stamina
        // note is wanted only when a file rode it but got no stamina per minute.
        for (std::size_t i = 0; i < section.files.size(); ++i) {
            const ManeuverMeasures* m = section.files[i].ride.measuresOf(maneuver.maneuver);
            notes.staminaTooShort = notes.staminaTooShort || (m != nullptr && !m->staminaPerMinute);
        }
    }
    if (!folded.empty()) {
        std::string list;
        // Joins the folded names with commas, the first without one.
        for (const std::string& name : folded) list += (list.empty() ? "" : ", ") + name;
        out << wrapped("Folded, " + std::string(knockOnNote) + " (" + options().allManeuvers.name +
                           " shows them): " + list,
                       noteWidth, "", "  ")
            << "\n";
    }
}

// One scenario's rides of the files: off-scale files, the verdicts, the maneuvers.
void printSection(const RiddenScenario& section, const Comparison& comparison, bool allManeuvers,
                  NotesWanted& notes, std::ostream& out) {
    // Off-scale files are announced before the verdicts, and each sets the off-scale note for the
    // end.
    for (std::size_t i = 0; i < section.files.size(); ++i)
        if (section.files[i].ride.offScale()) {
            out << fileLetter(i) << ": " << offScaleLine(section.files[i].ride) << "\n\n";
            notes.offScale = true;
        }
    // The verdicts name files by the same letters as the table columns. An empty list prints no
    // heading at all.
    const std::vector<std::string> verdicts =
        verdictLines(comparison, section.files, fileLetters(section.files.size()));
    if (!verdicts.empty()) {
        out << "What changed, in the maneuvers the keys that differ feed (by size: a slower left "
               "turn is slower)\n";
        for (const std::string& verdict : verdicts) out << wrapped(verdict, noteWidth, "  ", "    ");
        out << "\n";
    }
    printManeuvers(comparison, section, allManeuvers, notes, out);
}

// sections must not be empty: the file labels and the choice between the chosen and the named
// layout come from its first element.
void printText(const std::vector<RiddenScenario>& sections, bool allManeuvers, std::ostream& out) {
    // Every section holds its own copy of the same files in the same order, so the first section's
    // labels name the columns of them all.
    const std::vector<RiddenFile>& files = sections.front().files;
    // Chosen scenarios carry the maneuvers they isolate, while a named scenario carries none. The
    // document lambda in compareCommand makes the same test, so text and JSON take the same
    // layout.
    const bool chosen = !sections.front().isolates.empty();
    if (chosen) {
        // Names every chosen scenario with the maneuvers it isolates before any table, then each
        // gets its own "==" heading below.
        out << "Scenarios chosen for the maneuvers the keys that differ feed:\n";
        for (const RiddenScenario& section : sections) {
            std::string fed;
            for (Maneuver maneuver : section.isolates)
                fed += (fed.empty() ? "" : ", ") + std::string(harness::maneuverRow(maneuver).name);
            out << "  " << section.scenario.name << " (" << fed << ")\n";
        }
    } else {
        const Scenario& scenario = sections.front().scenario;
        out << "Scenario " << printablePath(scenario.name);
        if (!scenario.description.empty()) out << ": " << scenario.description;
        out << "\n";
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        out << fileLetter(i) << " = " << printablePath(files[i].label)
            << (i == 0 ? " (the reference)" : "") << "\n";
    out << physicsNote << "\n\n";
    NotesWanted notes;
    for (const RiddenScenario& section : sections) {
        // Each scenario is compared on its own rides, since the same settings ride differently in
        // another scenario.
        const Comparison comparison = compareFiles(section.files);
        if (&section == &sections.front()) printKeys(comparison.keys, out);
        if (chosen)
            out << "== Scenario " << section.scenario.name << ": " << section.scenario.description
                << "\n\n";
        printSection(section, comparison, allManeuvers, notes, out);
    }
    // One legend after all sections, then the notes gathered while printing them.
    out << wrapped("(differences are the file's value minus A's, in % of A's size; " +
                       std::string(maneuverSignsNote) +
                       "; '-': not ridden, or no stretch got that far)",
                   noteWidth, "", " ");
    printNotes(notes, out);
}

// A scenario without a settings file gives every file the same ride; more riding than the
// bound would take more memory than a tuner's machine should give.
bool refuses(const Scenario& scenario, double seconds, std::size_t files, std::ostream& err) {
    // With no settings file every file gets the same ride, so there is nothing to compare and the
    // run stops.
    if (scenario.iniMissing) {
        err << command << ": scenario " << printablePath(scenario.name)
            << " rides without a settings file, so there is nothing to compare\n";
        return true;
    }
    // seconds is one file's riding summed over every scenario, so files × seconds is the whole
    // run. For example, 3 files over scenarios of 60 s and 90 s give 450 s, which is refused only
    // if compareRideHoursLimit × 3600 is below 450.
    if (static_cast<double>(files) * seconds <= compareRideHoursLimit * 3600) return false;
    err << command << ": "
        << format("%zu files of %g s are %.1f hours of riding; compare rides at most %g hours in "
                  "all: fewer files, or fewer seconds with --seconds\n",
                  files, seconds, static_cast<double>(files) * seconds / 3600,
                  compareRideHoursLimit);
    return true;
}

}  // namespace

int compareCommand(const CompareRequest& request, std::ostream& out, std::ostream& err) {
    // Fields in order: the command's name for messages, the refusal check, the chooser of
    // isolating scenarios, the JSON document builder, and the text printer.
    const RideCommandParts parts{
        command, refuses, scenariosIsolating,
        [](const std::vector<RiddenScenario>& sections) {
            if (!sections.front().isolates.empty()) return chosenCompareDocument(sections);
            const RiddenScenario& section = sections.front();
            return compareDocument(section.scenario, section.seconds, section.files);
        },
        [&request](const std::vector<RiddenScenario>& sections, std::ostream& text) {
            printText(sections, request.allManeuvers, text);
        }};
    // The two empty paths mean compare never writes a CSV or a trace.
    return rideAndReport(parts, request, request.inis, "", "", out, err);
}

const Command& compareDeclaration() {
    // Built once on the first call, then the same object is returned every time.
    static const Command command = {
        .name = "compare",
        .summary = "ride two or more settings files through the same scenarios, side by side",
        .description = {
            paragraph(
                "Rides every settings file through the same scenario and prints them side by "
                "side: first the keys whose values differ, as the plug-in reads them, with the "
                "maneuvers each feeds; then, for each maneuver a differing key feeds, a line "
                "saying in words what changed, by size (a slower left turn is slower); then per "
                "maneuver, " +
                std::string(maneuverOrderNote) + ", one column per file with " +
                measuresInWords +
                ". From the second column on, each figure also shows its difference from the "
                "first file, absolute and in %. The maneuvers no differing key feeds are "
                "knock-on, changed by what rode before them: one line names them (" +
                options().allManeuvers.name +
                " shows them whole). The ride is deterministic: every difference is the "
                "settings'."),
            paragraph(
                "Without " + options().scenario.name +
                " it rides the built-in scenarios that isolate the maneuvers the differing keys "
                "feed, each maneuver from a fixed speed so that no other key leaks into its "
                "figures (brake keys: brake-from-4, scull keys: scull-from-rest, and so on), "
                "names them first and reports each in a section of its own; the tour when no "
                "key differs. A maneuver that the settings make shorter is compared by the "
                "aligned figures, measured from the start of each of its stretches: a mean over "
                "a length that differs favours the longer. " +
                format("A ride whose boat goes faster than %g m/s or turns faster than %g deg/s "
                       "is off the scale: no verdict is said of it.",
                       offScaleSpeed, offScaleTurnRate) +
                " Each file's settings warnings go to stderr first."),
            paragraph(format("It takes at most %zu files and %g hours of riding in all (files x "
                             "seconds, over every scenario it rides, at most %g), which keeps it "
                             "under about 1 GB of memory.",
                             compareFileLimit, compareRideHoursLimit,
                             compareRideHoursLimit * 3600))},
        .scenarioFormat = true,
        .exits = {
            {std::to_string(exitOk), "done"},
            {std::to_string(exitWarnings),
             "an output file could not be written (or, with " + options().strict.name +
                 ", a file has warnings)"},
            {std::to_string(exitUsage),
             "a bad option, fewer than two files or more than it takes, an unknown scenario, or a "
             "file that cannot be read or parsed"},
        },
        .commandLine = [] {
            // Shared so that settle and run, which outlive this lambda, both reach the one request
            // the options fill in.
            auto request = std::make_shared<CompareRequest>();
            CommandLine line;
            line.operand = Operand{"A.ini B.ini [C.ini ...]", &request->inis};
            // The five texts replace the generic help of json, strict, svg, plot and html, in the
            // order rideAndCompareUses reads them.
            line.options = rideAndCompareUses(
                *request, {"print the comparison as JSON instead of the text",
                           "exit 1 when any file's settings have warnings",
                           "write every file's track in one drawing, one colour per file (of "
                           "the first scenario where it chose several)",
                           "write every file's speed, heading and stamina over time, overlaid "
                           "(of the first scenario where it chose several)",
                           "write one self-contained page: tables, tracks and plot"});
            // The generic scenario default would claim the tour. compare rides it only when no key
            // differs, so its help says what it does instead.
            for (OptionUse& use : line.options)
                if (use.option == &options().scenario)
                    use.defaultText = "those that isolate the maneuvers the differing keys feed; "
                                      "the tour when no key differs";
            line.options.push_back({&options().allManeuvers, &request->allManeuvers});
            // Counts the files once the command line is read: one file gives the first message,
            // more than compareFileLimit the second, and an empty string lets the command run.
            line.settle = [request](const Given&) {
                if (request->inis.size() < 2)
                    return std::string("compare needs two settings files or more");
                if (request->inis.size() > compareFileLimit)
                    return format("compare takes at most %zu settings files, not %zu",
                                  compareFileLimit, request->inis.size());
                return std::string();
            };
            line.run = [request](std::ostream& out, std::ostream& err) {
                return compareCommand(*request, out, err);
            };
            return line;
        },
    };
    return command;
}

}  // namespace oarlumeSim
