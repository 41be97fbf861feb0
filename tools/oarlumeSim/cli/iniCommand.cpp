// `oarlume-sim ini [FILE]`: the 25 settings as the plug-in reads them, then the warnings.
// Takes an IniRequest; gives the table and warnings on out and the exit status; and the
// command's declaration: its FILE, help and exit statuses.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/cli/rideAndReport.h"
#include "tools/oarlumeSim/files/inputs.h"
#include "tools/oarlumeSim/ini/inspection.h"
#include "tools/oarlumeSim/ini/settingUses.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/program.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

void printTable(const IniInspection& inspection, const std::string& name, std::ostream& out) {
    out << "Settings as the plug-in reads them from " << name << "\n";
    out << "(the file holds thousandths: the value used is found x 0.001)\n\n";
    // The widths match the rows below, so the headings sit over their columns.
    out << format("%2s  %-26s  %-42s  %10s  %s\n", "#", "section", "key", "found", "used");
    for (std::size_t i = 0; i < inspection.values.size(); ++i) {
        const SettingValue& value = inspection.values[i];
        const SettingRow& row = *value.row;
        std::string used = usedText(value);
        std::string note;
        // A setting read a second time names the row of its first reading, one-based, as the #
        // column shows it. The [MEDIUM] force keys read for both strokes take this path.
        if (std::size_t first = firstReadingOf(i); first != i)
            note = "  read again, as in row " + std::to_string(first + 1);
        // Only rows with a note pad the used value to at least 10 characters, so every note starts
        // in the same column. For example, "0.25" gets six blanks.
        if (!note.empty()) used.resize(std::max<std::size_t>(used.size(), 10), ' ');
        // The raw value prints as an unsigned integer, matching how the plug-in reads it.
        out << format("%2d  %-26s  %-42s  %10u  %s%s\n", static_cast<int>(i + 1), row.section,
                      row.key, static_cast<unsigned>(value.raw), used.c_str(), note.c_str());
    }
    out << "\n";
}

}  // namespace

int iniCommand(const IniRequest& request, std::ostream& out, std::ostream& err) {
    // The players' build looks for a file where none is named, else shows the shipped settings.
    const std::string path = request.named ? request.ini : defaultIniPath();
    // Not the file the plug-in would read: its table would tell of another one.
    if (std::string problem = pluginPathProblem(path); !problem.empty()) {
        err << commandName("ini") << ": the ini file " << quotedPath(path) << ": " << problem
            << "\n";
        return exitUsage;
    }
    // Only an unnamed FILE whose search found nothing falls back to the settings built into the
    // program.
    const bool builtIn = !request.named && path.empty();  // nothing found: the shipped settings
    IniInspection inspection = builtIn ? builtInSettings() : inspectIni(path);
    printTable(inspection, builtIn ? builtInLabel() : printablePath(path), out);
    for (const IniWarning& warning : inspection.warnings)
        out << "warning: " << warning.text << "\n";
    if (std::string more = moreWarningsText(inspection); !more.empty())
        out << "warning: " << more << "\n";
    // An unreadable file still prints its table of zeros and its warnings first, but exits as a
    // usage error rather than as warnings.
    if (!inspection.readable) return exitUsage;
    if (inspection.warnings.empty()) {
        out << "no warnings\n";
        return exitOk;
    }
    // The count adds the warnings not listed one by one. For example, 3 listed and 2 more print "5
    // warnings".
    std::size_t count = inspection.warnings.size() + inspection.moreWarnings;
    out << count << " warning" << (count == 1 ? "" : "s") << "\n";
    return exitWarnings;
}

const Command& iniDeclaration() {
    static const Command command = {
        .name = "ini",
        .summary = "show the settings as the plug-in reads them, with warnings",
        .description = {
            paragraph(format(
                "Shows the 25 settings exactly as the plug-in reads them from FILE (in the game "
                "the plug-in reads Oarlume.ini from the game's working folder): section, key, the "
                "integer found, and the value used, which is found x 0.001 as a single-precision "
                "float (DISABLE_WRECKED_BOAT_SINKING is true for anything but 0). The four force "
                "keys of [MEDIUM] are read twice, for the forward and the cruise stroke. Only a "
                "regular file of at most %ju MiB is read (the same for ride's and compare's).",
                iniFileLimit >> 20)),
            bullets("Then it warns, one line each, about what would surprise a player:",
                    {
                        "the file is missing or cannot be read: every force is 0, the boat "
                        "cannot move",
                        "a key is missing: the plug-in uses 0 for it",
                        "an unknown key in one of the plug-in's sections, most likely a typo",
                        "an unknown section, a second copy of a section or of a key (only the "
                        "first counts), a line outside any section",
                        "a negative value: it wraps to about 4294967 (the plug-in reads it "
                        "unsigned)",
                        "a value that is not a whole number: the plug-in reads only its leading "
                        "digits, so 1.5 is read as 1, that is 0.001",
                        "every force of a stroke is 0: that stroke cannot move the boat",
                        "a force above " + floatText(flingingForce) + " (" +
                            std::to_string(static_cast<int>(flingingForce * 1000)) +
                            " in the file): one stroke flings the boat",
                    }),
        },
        .exits = {
            {std::to_string(exitOk), "no warnings"},
            {std::to_string(exitWarnings), "warnings"},
            {std::to_string(exitUsage),
             "the file is missing or cannot be read (the table then shows the zeros the plug-in "
             "would use), or the command line is wrong"},
        },
        .commandLine = [] {
            // Shared so that settle and run, called after this lambda returns, fill and read the
            // same request.
            auto request = std::make_shared<IniRequest>();
            const Options& o = options();
            CommandLine line;
            // An empty FILE is the user's to name: it is checked, and said to be no file.
            line.operand = Operand{"[FILE]", &request->ini};
            // FILE and --ini write the same field. Only the players' build shows where the file is
            // looked for.
            line.options.push_back({&o.ini, &request->ini, "the settings file, in place of FILE",
                                    playersBuild ? defaultIniText(true) : "", true});
            line.settle = [&o, request](const Given& given) {
                // Outside the players' build the file always counts as named. In it, the file
                // counts as named only when FILE or --ini is given, so iniCommand searches
                // otherwise.
                request->named = !playersBuild || given.operand || given.has(o.ini.name);
                // Both forms fill the same field, so giving both is refused rather than one
                // silently overriding the other.
                return given.operand && given.has(o.ini.name)
                           ? "name the file once: as FILE or as " + o.ini.name + " " +
                                 o.ini.valueName
                           : std::string();
            };
            line.run = [request](std::ostream& out, std::ostream& err) {
                return iniCommand(*request, out, err);
            };
            return line;
        },
    };
    return command;
}

}  // namespace oarlumeSim
