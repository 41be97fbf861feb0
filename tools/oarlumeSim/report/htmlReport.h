// The HTML report of ride --html and compare --html: one self-contained page, no fetch of any
// kind. Takes the JSON document of --json and the drawings; writes the page to a stream.
#pragma once
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace oarlumeSim {

// Renders a ride or a compare document (its "kind" tells which): title, scenario, settings
// file(s) and their warnings, summary, per-maneuver measures (for compare, beside each other
// with the differences against the first file, and the settings that differ), then the
// drawings' SVGs inline. Every text of the document is escaped.
struct ReportDrawings {
    std::string track, plot, aligned;
};
void writeHtmlReport(const nlohmann::json& document, const ReportDrawings& drawings,
                     std::ostream& out);

}  // namespace oarlumeSim
