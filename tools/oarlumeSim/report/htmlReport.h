// The HTML report of ride --html and compare --html: one self-contained page, no fetch of any
// kind. Takes the JSON document of --json and the drawings; writes the page to a stream.
#pragma once
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace oarlumeSim {

// The drawings of one scenario's rides, as SVG text.
struct ReportDrawings {
    std::string track, plot, aligned;
};

// Renders a ride or a compare document (its "kind" tells which): title, scenario, settings
// file(s) and their warnings, summary, per-maneuver measures (for compare, beside each other
// with the differences against the first file, the verdicts, and the settings that differ),
// then the drawings' SVGs inline. A compare that chose its scenarios has a section per
// scenario, drawings[i] its comparisons[i]'s; otherwise drawings[0] is the document's. Every
// text of the document is escaped.
void writeHtmlReport(const nlohmann::json& document, const std::vector<ReportDrawings>& drawings,
                     std::ostream& out);

}  // namespace oarlumeSim
