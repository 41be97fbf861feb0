// The HTML page of a ride or a compare, from the JSON document the --json option writes.
// Takes the document and the drawings' SVGs; gives one page with inline CSS, no fetch.
#include "tools/oarlumeSim/report/htmlReport.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "tools/oarlumeSim/ride/comparison.h"
#include "tools/oarlumeSim/report/drawings.h"
#include "tools/oarlumeSim/text/markup.h"
#include "tools/oarlumeSim/text/notes.h"
#include "tools/oarlumeSim/text/program.h"
#include "tools/oarlumeSim/ride/measures.h"
#include "harness/catalogue.h"

namespace oarlumeSim {

namespace {

// The notes go into the page as they are: they hold no markup.
static_assert(physicsNote.find_first_of("<>&") == std::string_view::npos &&
              maneuverSignsNote.find_first_of("<>&") == std::string_view::npos &&
              alignedNote.find_first_of("<>&") == std::string_view::npos &&
              knockOnNote.find_first_of("<>&") == std::string_view::npos &&
              offScaleNote.find_first_of("<>&") == std::string_view::npos &&
              staminaTooShortNote.find_first_of("<>&") == std::string_view::npos &&
              fixedPushNote.find_first_of("<>&") == std::string_view::npos);

using nlohmann::json;

// The per-maneuver table's columns before the measures every report shares.
constexpr MeasureColumn maneuverColumns[] = {
    {"first_at_s", "first at", "s", nullptr, 1, false},
    {"stretches", "stretches", "", nullptr, 0, false},
    {"pushes", "pushes", "", nullptr, 0, false},
    {"stamina_spent", "stamina spent", "", nullptr, 1, false},
};

// A missing key, or a value that is not an object, gives a static null that outlives the call.
// Lookups can then be chained, as in field(field(doc, "a"), "b"), without a check at each step.
const json& field(const json& object, const char* key) {
    static const json none;
    auto found = object.find(key);  // end() for anything but an object
    return found != object.end() ? *found : none;
}

// An array's item, or null past its end or when it is no array.
const json& at(const json& array, std::size_t index) {
    // The same static null as field, so a missing array or an index past its end reads as null and
    // shows as a dash.
    static const json none;
    return array.is_array() && index < array.size() ? array[index] : none;
}

// Anything but an array counts as empty, so loops over a missing list run zero times.
std::size_t sizeOf(const json& array) { return array.is_array() ? array.size() : 0; }

// Strings are escaped without their JSON quotes, and null becomes an en dash. Any other value is
// dumped compactly, with invalid UTF-8 replaced rather than thrown on, and then escaped.
std::string escaped(const json& value) {
    if (value.is_string()) return markupEscape(value.get<std::string>());
    if (value.is_null()) return "&ndash;";
    return markupEscape(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// As the text reports print it: a zero is never "-0.0".
std::string number(double value, int decimals, bool signedValue) {
    char buffer[64];
    // roundedTo runs before formatting, so a value that rounds to zero never prints as "-0.0".
    // Signed columns keep their "+".
    std::snprintf(buffer, sizeof buffer, signedValue ? "%+.*f" : "%.*f", decimals,
                  roundedTo(value, decimals));
    return buffer;
}

// A value of the document in its column's format; where there is none, the column's word
// for a lacking figure when the maneuver was ridden, else a dash.
std::string shown(const json& value, const MeasureColumn& column, bool ridden = false) {
    // Only a ridden maneuver's null takes the column's word for a lacking figure. A word of "-"
    // falls through to escaped, which writes the en dash instead.
    if (value.is_null() && ridden && column.noneText != nullptr &&
        std::string_view(column.noneText) != "-")
        return column.noneText;
    // Strings, booleans and nulls go through escaped; only numbers get the column's decimals.
    if (!value.is_number()) return escaped(value);
    return number(value.get<double>(), column.decimals, column.signedValue);
}

// The measures of measureColumns that are aligned, or those that are not.
std::vector<MeasureColumn> measuresAligned(bool aligned) {
    // Keeps measureColumns' order, so every table lists its measures in the same sequence as the
    // text reports.
    std::vector<MeasureColumn> columns;
    for (const MeasureColumn& column : measureColumns)
        if (column.aligned == aligned) columns.push_back(column);
    return columns;
}

// The mark of the fast right turn's row, and its footnote.
constexpr const char* fixedPushMark = "<sup>*</sup>";

// Compared with the catalogue's name for the fast right turn. A row without a "maneuver" field is
// null here and never matches.
bool isFastRight(const json& maneuver) {
    return field(maneuver, "maneuver") == harness::maneuverRow(Maneuver::FastRight).name;
}

// The unit goes on a second, smaller line under the label. A column with an empty unit shows the
// label alone.
std::string heading(const MeasureColumn& column) {
    std::string text = column.label;
    if (*column.unit != '\0') text += std::string("<br><small>") + column.unit + "</small>";
    return text;
}

// A difference of the document ({"abs": ..., "pct": ...}) as compare prints it; empty where
// there is none.
std::string documentedDifference(const json& entry, const MeasureColumn& column) {
    // An entry without a numeric "abs" gives an empty string, so comparedCell adds no difference
    // line. The percentage is kept only when "pct" is a number.
    if (!entry.is_object() || !field(entry, "abs").is_number()) return "";
    Difference difference{field(entry, "abs").get<double>(), std::nullopt};
    if (field(entry, "pct").is_number()) difference.percent = field(entry, "pct").get<double>();
    return differenceText(difference, column.decimals, "");
}

// A missing or non-string colour falls back to grey. The colour is escaped because it goes inside
// a style attribute.
std::string swatch(const json& colour, const json& name) {
    std::string c = colour.is_string() ? colour.get<std::string>() : "#999";
    return "<span class=\"swatch\" style=\"background:" + markupEscape(c) + "\"></span>" +
           escaped(name);
}

// All the CSS is inline, so the page needs nothing else to display. The writers below rely on the
// classes defined here, such as swatch, diff, warn, offscale and knockon.
void writeHead(const std::string& title, std::ostream& out) {
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        << "<title>" << markupEscape(title) << "</title>\n"
        << "<style>\n"
           "body{font-family:sans-serif;margin:1.5em;color:#222;background:#fff}\n"
           "h1{font-size:1.4em}h2{font-size:1.15em;margin-top:1.6em}\n"
           "table{border-collapse:collapse;margin:.5em 0;font-size:.9em}\n"
           "th,td{border:1px solid #ccd6df;padding:.25em .5em;vertical-align:top}\n"
           "th{background:#eef3f7;text-align:left}td.n{text-align:right;"
           "font-variant-numeric:tabular-nums}\n"
           ".diff{color:#666;font-size:.85em}.note{color:#555}.warn{color:#8a4b00}\n"
           ".swatch{display:inline-block;width:.9em;height:.9em;margin-right:.4em;"
           "vertical-align:-.1em;border:1px solid #0003}\n"
           ".offscale td.n,td.offscale{color:#aaa}.knockon{color:#666}\n"
           "ul.verdicts{margin:.3em 0 .8em}details{margin:.5em 0}dt{font-weight:600}\n"
           "figure{margin:1em 0}svg{max-width:100%;height:auto}\n"
           "</style>\n</head>\n<body>\n";
}

// The scenario's name is always written, as a dash when it is missing. The description and length
// appear only when they have the right type.
void writeScenario(const json& document, std::ostream& out) {
    const json& scenario = field(document, "scenario");
    out << "<p><b>Scenario</b> " << escaped(field(scenario, "name"));
    if (field(scenario, "description").is_string())
        out << ": " << escaped(field(scenario, "description"));
    if (field(scenario, "seconds").is_number())
        out << " (" << number(field(scenario, "seconds").get<double>(), 1, false) << " s)";
    out << "</p>\n<p class=\"note\">" << physicsNote << "</p>\n";
}

// A null or missing "file" means the ride used no settings file, and says so in words.
std::string settingsFileOf(const json& settings) {
    const json& file = field(settings, "file");
    if (file.is_null()) return "none (the scenario rides without a settings file)";
    return escaped(file);
}

// The settings file's warnings, each as the command prints it (file, line, what is wrong).
void writeWarnings(const json& settings, const std::string& whose, std::ostream& out) {
    // With no warnings nothing is written, not even the heading. whose is appended to the heading,
    // for example " in a.ini".
    const json& warnings = field(settings, "warnings");
    if (sizeOf(warnings) == 0) return;
    out << "<p class=\"warn\"><b>Warnings" << whose << "</b></p>\n<ul class=\"warn\">\n";
    for (std::size_t i = 0; i < sizeOf(warnings); ++i)
        out << "<li>" << escaped(field(at(warnings, i), "message")) << "</li>\n";
    out << "</ul>\n";
}

// The summary's columns.
std::vector<MeasureColumn> summaryColumns() {
    // Each total's shown column, in totalColumns' order.
    std::vector<MeasureColumn> columns;
    for (const TotalColumn& total : totalColumns) columns.push_back(total.shown);
    return columns;
}

// The known columns of an object first, in their order, then any other key by its name.
std::vector<MeasureColumn> columnsOf(const json& object, std::vector<MeasureColumn> columns) {
    // A summary that is not an object gets only the known columns. Their lookups then give null
    // and show as dashes.
    if (!object.is_object()) return columns;
    const std::size_t known = columns.size();
    for (auto item = object.begin(); item != object.end(); ++item) {
        bool listed = false;
        // A key counts as listed only when it matches one of the known columns, not a column added
        // by this loop.
        for (std::size_t i = 0; i < known; ++i) listed = listed || item.key() == columns[i].key;
        if (!listed)
            columns.push_back({item.key().c_str(), item.key().c_str(), "", nullptr, 3, false});
    }
    return columns;
}

void writeSummary(const json& summary, std::ostream& out) {
    out << "<h2>Summary</h2>\n<table class=\"summary\">\n";
    // Every row passes ridden as true, so a missing total shows the column's word for a lacking
    // figure.
    for (const MeasureColumn& column : columnsOf(summary, summaryColumns()))
        out << "<tr><th>" << markupEscape(column.label) << "</th><td class=\"n\">"
            << shown(field(summary, column.key), column, true) << "</td><td>" << column.unit
            << "</td></tr>\n";
    out << "</table>\n";
}

// One table of a ride's maneuvers, a row each with these columns.
void writeRideRows(const json& maneuvers, const std::vector<MeasureColumn>& columns,
                   const char* tableClass, std::ostream& out) {
    out << "<table class=\"" << tableClass << "\">\n<tr><th>maneuver</th>";
    for (const MeasureColumn& column : columns) out << "<th>" << heading(column) << "</th>";
    out << "</tr>\n";
    for (std::size_t row = 0; row < sizeOf(maneuvers); ++row) {
        const json& m = at(maneuvers, row);
        // The fast right turn's row gets the asterisk that the footnote below explains.
        out << "<tr><td>" << swatch(field(m, "colour"), field(m, "maneuver"))
            << (isFastRight(m) ? fixedPushMark : "") << "</td>";
        for (const MeasureColumn& column : columns)
            out << "<td class=\"n\">" << shown(field(m, column.key), column, true) << "</td>";
        out << "</tr>\n";
    }
    out << "</table>\n";
}

bool anyFastRight(const json& maneuvers) {
    for (std::size_t row = 0; row < sizeOf(maneuvers); ++row)
        if (isFastRight(at(maneuvers, row))) return true;
    return false;
}

// Capitalises the first letter and ends the text with a period unless it has one. For example,
// "too short" becomes "Too short."; an empty note stays empty.
std::string sentence(std::string_view note) {
    std::string text(note);
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

void writeManeuverTable(const json& maneuvers, std::ostream& out) {
    // The four maneuver-only columns come first, then the shared measures that are not aligned on
    // a stretch's start.
    std::vector<MeasureColumn> columns(std::begin(maneuverColumns), std::end(maneuverColumns));
    for (const MeasureColumn& column : measuresAligned(false)) columns.push_back(column);
    out << "<h2>Per maneuver</h2>\n";
    writeRideRows(maneuvers, columns, "maneuvers", out);
    out << "<p class=\"note\">" << sentence(maneuverOrderNote) << "; " << maneuverSignsNote
        << ".</p>\n<h2>Aligned on each stretch's start</h2>\n";
    writeRideRows(maneuvers, measuresAligned(true), "aligned", out);
    out << "<p class=\"note\">" << sentence(alignedNote) << "</p>\n";
    // The footnote is written only when some row carries its mark.
    if (anyFastRight(maneuvers))
        out << "<p class=\"note\">" << fixedPushMark << " " << fixedPushNote << "</p>\n";
}

// The words of the tables, and what the marks and bounds mean.
void writeGlossary(std::ostream& out) {
    out << "<h2>Words of the tables</h2>\n<dl class=\"glossary\">\n";
    // Glossary terms and meanings are escaped here. Only the notes are checked at compile time to
    // hold no markup.
    for (const GlossaryEntry& entry : glossary)
        out << "<dt>" << markupEscape(std::string(entry.term)) << "</dt><dd>"
            << markupEscape(std::string(entry.meaning)) << "</dd>\n";
    out << "</dl>\n<p class=\"note\">" << sentence(staminaTooShortNote) << " "
        << sentence(offScaleNote) << " " << sentence(knockOnNote) << "</p>\n";
}

// The values the plug-in read, folded away: a ride's settings in the plug-in's order.
void writeSettingsRows(const json& settings, std::ostream& out) {
    // A missing or empty list writes no details element at all.
    const json& rows = field(settings, "rows");
    if (!rows.is_array() || rows.empty()) return;
    out << "<details><summary>Every value read (" << rows.size() << ")</summary>\n"
        << "<table class=\"settings\">\n<tr><th>section</th><th>key</th><th>in the file</th>"
           "<th>value</th></tr>\n";
    for (const json& row : rows)
        out << "<tr><td>" << escaped(field(row, "section")) << "</td><td>"
            << escaped(field(row, "key")) << "</td><td class=\"n\">" << escaped(field(row, "raw"))
            << "</td><td class=\"n\">" << escaped(field(row, "value")) << "</td></tr>\n";
    out << "</table>\n</details>\n";
}

void writeOffScale(const json& run, const std::string& whose, std::ostream& out) {
    // Only a literal true counts. A missing or false "off_scale" writes nothing.
    if (field(run, "off_scale") != true) return;
    out << "<p class=\"warn\"><b>" << whose << " off the scale</b>: " << offScaleNote
        << ".</p>\n";
}

// Settings, every value read, warnings, the off-scale warning, then the summary and the maneuver
// tables, in that order.
void writeRide(const json& document, std::ostream& out) {
    const json& settings = field(document, "settings");
    out << "<p><b>Settings</b> " << settingsFileOf(settings) << "</p>\n";
    writeSettingsRows(settings, out);
    writeWarnings(settings, "", out);
    writeOffScale(document, "The ride is", out);
    writeSummary(field(document, "summary"), out);
    writeManeuverTable(field(document, "maneuvers"), out);
}

std::vector<std::string> filesOf(const json& document) {
    std::vector<std::string> files;
    const json& list = field(document, "files");
    for (std::size_t i = 0; i < sizeOf(list); ++i) {
        const json& file = at(list, i);
        // A non-string entry is kept as its JSON text, so the list still has one name per file and
        // the indices match the runs.
        files.push_back(file.is_string() ? file.get<std::string>() : file.dump());
    }
    return files;
}

// The files compared, the first the reference, and each one's warnings.
void writeFiles(const json& document, std::ostream& out) {
    std::vector<std::string> files = filesOf(document);
    out << "<h2>Settings files</h2>\n<ol class=\"files\">\n";
    // Each file gets runColour(i), the same colour the drawings give that run. The first file is
    // marked as the reference.
    for (std::size_t i = 0; i < files.size(); ++i)
        out << "<li><span class=\"swatch\" style=\"background:" << runColour(i) << "\"></span>"
            << markupEscape(files[i]) << (i == 0 ? " <b>(reference)</b>" : "") << "</li>\n";
    out << "</ol>\n";
    const json& runs = field(document, "runs");
    // Warnings follow the runs' order. A run beyond the list of files is named "?".
    for (std::size_t i = 0; i < sizeOf(runs); ++i)
        writeWarnings(field(at(runs, i), "settings"),
                      " in " + markupEscape(i < files.size() ? files[i] : "?"), out);
}

// Each setting that differs between the files: its value in each, and what it feeds.
void writeDifferingKeys(const json& document, std::size_t fileCount, std::ostream& out) {
    const json& keys = field(document, "differing_keys");
    out << "<h2>Settings that differ</h2>\n";
    // A missing or empty list writes one sentence instead of the table.
    if (!keys.is_array() || keys.empty()) {
        out << "<p>None: every file gives the plug-in the same values.</p>\n";
        return;
    }
    out << "<table class=\"differing\">\n<tr><th>section</th><th>key</th>";
    for (std::size_t i = 0; i < fileCount; ++i) out << "<th>file " << i + 1 << "</th>";
    out << "<th>feeds</th></tr>\n";
    for (const json& key : keys) {
        out << "<tr><td>" << escaped(field(key, "section")) << "</td><td>"
            << escaped(field(key, "key")) << "</td>";
        const json& raw = field(key, "raw");
        // One cell per file. A raw list shorter than the file count shows dashes for the files
        // past its end.
        for (std::size_t i = 0; i < fileCount; ++i)
            out << "<td class=\"n\">" << escaped(at(raw, i)) << "</td>";
        out << "<td>";
        const json& feeds = field(key, "feeds");
        for (std::size_t i = 0; i < sizeOf(feeds); ++i)
            out << (i > 0 ? ", " : "") << escaped(at(feeds, i));
        out << "</td></tr>\n";
    }
    out << "</table>\n";
}

// One cell of a comparison: the value, and under it the difference against the reference;
// greyed for a file whose ride is off the scale.
std::string comparedCell(const json& value, const std::string& difference,
                         const MeasureColumn& column, bool ridden, bool offScale) {
    // The offscale class greys the value through the CSS in writeHead.
    std::string cell = std::string("<td class=\"n") + (offScale ? " offscale" : "") + "\">" +
                       shown(value, column, ridden);
    if (!difference.empty()) cell += "<br><span class=\"diff\">" + difference + "</span>";
    return cell + "</td>";
}

// Per file: its ride went off the scale.
std::vector<bool> offScaleOf(const json& comparison, std::size_t files) {
    // One entry per file. A missing run reads as not off the scale.
    std::vector<bool> off;
    for (std::size_t i = 0; i < files; ++i)
        off.push_back(field(at(field(comparison, "runs"), i), "off_scale") == true);
    return off;
}

void writeSummaryComparison(const json& comparison, const std::vector<std::string>& files,
                            const std::string& h, std::ostream& out) {
    const json& runs = field(comparison, "runs");
    const std::vector<bool> off = offScaleOf(comparison, files.size());
    out << "<" << h << ">Summary</" << h << ">\n<table class=\"summary\">\n<tr><th></th>";
    for (std::size_t i = 0; i < files.size(); ++i) out << "<th>file " << i + 1 << "</th>";
    out << "</tr>\n";
    // Only the known total columns are compared; unlike writeSummary, extra keys are not shown.
    for (const MeasureColumn& column : summaryColumns()) {
        out << "<tr><th>" << heading(column) << "</th>";
        // For each column the document holds one difference per file, looked up by the file's
        // index.
        const json& differences = field(field(comparison, "summary_differences"), column.key);
        for (std::size_t i = 0; i < files.size(); ++i)
            out << comparedCell(field(field(at(runs, i), "summary"), column.key),
                                documentedDifference(at(differences, i), column), column, true,
                                off[i]);
        out << "</tr>\n";
    }
    out << "</table>\n";
}

// A table of these maneuvers (each a row per file) with these columns: under each value its
// difference against the reference file.
void writeComparedRows(const std::vector<const json*>& rows, const std::vector<MeasureColumn>& columns,
                       const std::vector<std::string>& files, const std::vector<bool>& off,
                       const char* tableClass, std::ostream& out) {
    out << "<table class=\"" << tableClass << "\">\n<tr><th>maneuver</th><th>file</th>";
    for (const MeasureColumn& m : columns) out << "<th>" << heading(m) << "</th>";
    out << "</tr>\n";
    for (const json* row : rows) {
        const json& m = *row;
        // A row without "fed" set to true is styled as knock-on.
        const bool fed = field(m, "fed") == true;
        for (std::size_t i = 0; i < files.size(); ++i) {
            out << "<tr class=\"" << (fed ? "fed" : "knockon") << "\">";
            // The maneuver's name is written once per maneuver, spanning the rows of all files.
            // Its tooltip says whether a differing key feeds it.
            if (i == 0)
                out << "<td rowspan=\"" << files.size() << "\" title=\""
                    << (fed ? "fed by a key that differs" : knockOnNote) << "\">"
                    << swatch(field(m, "colour"), field(m, "maneuver"))
                    << (isFastRight(m) ? fixedPushMark : "") << "</td>";
            out << "<td>" << i + 1 << "</td>";
            // Whether a file rode the maneuver is judged by its time_s being a number. Only such
            // files show the column's word for a missing figure; the others show a dash.
            const bool ridden = at(field(field(m, "values"), "time_s"), i).is_number();
            for (const MeasureColumn& column : columns) {
                const json& values = field(field(m, "values"), column.key);
                const json& differences = field(field(m, "differences"), column.key);
                out << comparedCell(at(values, i), documentedDifference(at(differences, i), column),
                                    column, ridden, off[i]);
            }
            out << "</tr>\n";
        }
    }
    out << "</table>\n";
}

// The maneuvers' tables: those a differing key feeds, the aligned figures of those, then the
// knock-on ones folded away. With no key differing every maneuver is shown.
void writeManeuverComparison(const json& comparison, const std::vector<std::string>& files,
                             bool keysDiffer, const std::string& h, std::ostream& out) {
    const json& maneuvers = field(comparison, "maneuvers");
    std::vector<const json*> fed, knockOn;
    for (std::size_t row = 0; row < sizeOf(maneuvers); ++row) {
        const json& m = at(maneuvers, row);
        (!keysDiffer || field(m, "fed") == true ? fed : knockOn).push_back(&m);
    }
    const std::vector<bool> off = offScaleOf(comparison, files.size());
    out << "<" << h << ">Per maneuver, against file 1</" << h << ">\n";
    if (keysDiffer)
        out << "<p class=\"note\">The maneuvers a key that differs feeds; the knock-on ones "
               "are folded away below.</p>\n";
    // Both the plain and the aligned table cover the fed maneuvers, with the same off-scale
    // greying.
    writeComparedRows(fed, measuresAligned(false), files, off, "maneuvers", out);
    out << "<" << h << ">Aligned on each stretch's start</" << h << ">\n";
    writeComparedRows(fed, measuresAligned(true), files, off, "aligned", out);
    // Knock-on maneuvers get the same two tables, inside a collapsed details element.
    if (!knockOn.empty()) {
        out << "<details class=\"knockon\"><summary>Knock-on maneuvers (" << knockOn.size()
            << "): " << knockOnNote << "</summary>\n";
        writeComparedRows(knockOn, measuresAligned(false), files, off, "maneuvers knockon", out);
        writeComparedRows(knockOn, measuresAligned(true), files, off, "aligned knockon", out);
        out << "</details>\n";
    }
    out << "<p class=\"note\">Under each value, its difference against file 1, and in brackets "
           "as a percentage of it (none where file 1's value is 0). A dash: the file's ride "
           "never had the maneuver, or no stretch of it got that far. "
        << sentence(alignedNote) << "</p>\n";
    // The footnote appears if any row in either list is the fast right turn.
    bool fastRight = false;
    for (const json* m : fed) fastRight = fastRight || isFastRight(*m);
    for (const json* m : knockOn) fastRight = fastRight || isFastRight(*m);
    if (fastRight)
        out << "<p class=\"note\">" << fixedPushMark << " " << fixedPushNote << "</p>\n";
}

// What changed, in words: a line per maneuver a differing key feeds.
void writeVerdicts(const json& comparison, const std::string& h, std::ostream& out) {
    const json& verdicts = field(comparison, "verdicts");
    // No verdicts means no heading either.
    if (sizeOf(verdicts) == 0) return;
    out << "<" << h << ">What changed</" << h << ">\n<ul class=\"verdicts\">\n";
    for (std::size_t i = 0; i < sizeOf(verdicts); ++i)
        out << "<li>" << escaped(at(verdicts, i)) << "</li>\n";
    out << "</ul>\n";
}

void writeDrawings(const ReportDrawings& drawings, const std::string& h, std::ostream& out) {
    // The SVGs are inserted as they are, not escaped, so each must already be complete markup.
    out << "<" << h << ">Track</" << h << ">\n<figure class=\"track\">\n" << drawings.track
        << "</figure>\n";
    out << "<" << h << ">Over time</" << h << ">\n<figure class=\"plot\">\n" << drawings.plot
        << "</figure>\n";
    out << "<" << h << ">Each maneuver from its start</" << h
        << ">\n<figure class=\"aligned\">\n" << drawings.aligned << "</figure>\n";
}

// One scenario's comparison: its off-scale files, verdicts, summary, tables and drawings, its
// headings h (h3 within a section of its own).
void writeComparison(const json& comparison, const std::vector<std::string>& files,
                     bool keysDiffer, const ReportDrawings* drawings, const std::string& h,
                     std::ostream& out) {
    // The off-scale warnings come first, one for each file whose ride went off the scale.
    const std::vector<bool> off = offScaleOf(comparison, files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (off[i]) writeOffScale(at(field(comparison, "runs"), i),
                                  "File " + std::to_string(i + 1) + "'s ride is", out);
    writeVerdicts(comparison, h, out);
    writeSummaryComparison(comparison, files, h, out);
    writeManeuverComparison(comparison, files, keysDiffer, h, out);
    if (drawings != nullptr) writeDrawings(*drawings, h, out);
}

void writeCompare(const json& document, const std::vector<ReportDrawings>& drawings,
                  std::ostream& out) {
    std::vector<std::string> files = filesOf(document);
    writeFiles(document, out);
    writeDifferingKeys(document, files.size(), out);
    const bool keysDiffer = sizeOf(field(document, "differing_keys")) > 0;
    const json& comparisons = field(document, "comparisons");
    // A document without a "comparisons" array is itself the single comparison. It takes the first
    // drawings, if there are any, and h2 headings.
    if (!comparisons.is_array()) {
        writeComparison(document, files, keysDiffer, drawings.empty() ? nullptr : &drawings[0],
                        "h2", out);
        return;
    }
    for (std::size_t c = 0; c < comparisons.size(); ++c) {
        const json& comparison = comparisons[c];
        const json& scenario = field(comparison, "scenario");
        out << "<section class=\"scenario\">\n<h2>Scenario " << escaped(field(scenario, "name"));
        if (field(scenario, "description").is_string())
            out << ": " << escaped(field(scenario, "description"));
        out << "</h2>\n";
        const json& chosenFor = field(comparison, "chosen_for");
        if (sizeOf(chosenFor) > 0) {
            out << "<p class=\"note\">Chosen for ";
            for (std::size_t i = 0; i < sizeOf(chosenFor); ++i)
                out << (i > 0 ? ", " : "") << escaped(at(chosenFor, i));
            out << ".</p>\n";
        }
        // Drawings are matched to scenarios by index. A scenario beyond the drawings' count gets
        // no figures.
        writeComparison(comparison, files, keysDiffer, c < drawings.size() ? &drawings[c] : nullptr,
                        "h3", out);
        out << "</section>\n";
    }
}

}  // namespace

void writeHtmlReport(const json& document, const std::vector<ReportDrawings>& drawings,
                     std::ostream& out) {
    // Only a "kind" of "compare" makes a compare page; any other value or none gives a ride page.
    const bool compare = field(document, "kind") == "compare";
    const json& comparisons = field(document, "comparisons");
    std::string name;
    // The title joins every scenario's name with ", ", skipping names that are not strings.
    if (comparisons.is_array()) {
        for (const json& comparison : comparisons) {
            const json& each = field(field(comparison, "scenario"), "name");
            if (each.is_string()) name += (name.empty() ? "" : ", ") + each.get<std::string>();
        }
    } else if (field(field(document, "scenario"), "name").is_string()) {
        name = field(field(document, "scenario"), "name").get<std::string>();
    }
    std::string title = commandName(compare ? "compare: " : "ride: ") + name;
    writeHead(title, out);
    out << "<h1>" << markupEscape(title) << "</h1>\n";
    // Several scenarios get a general line here, and each one's details appear in its own section.
    // A single scenario gets its full description.
    if (comparisons.is_array())
        out << "<p><b>Scenarios</b> chosen for the maneuvers the keys that differ feed, one "
               "section each.</p>\n<p class=\"note\">"
            << physicsNote << "</p>\n";
    else
        writeScenario(document, out);
    if (compare) {
        writeCompare(document, drawings, out);
    } else {
        writeRide(document, out);
        // A ride uses only the first entry of drawings.
        if (!drawings.empty()) writeDrawings(drawings[0], "h2", out);
    }
    writeGlossary(out);
    // The document's "oarlume_sim" value, escaped, ends the page after the program's name.
    out << "<p class=\"note\">" << programName << " " << escaped(field(document, "oarlume_sim"))
        << "</p>\n</body>\n</html>\n";
}

}  // namespace oarlumeSim
