// One self-contained HTML page of a ride or a comparison: its JSON document as tables, and the
// track and the time plot inline. Needs no network.
#pragma once
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace oarlumeSim {

void writeHtmlReport(const nlohmann::json& document, const std::string& trackSvg,
                     const std::string& plotSvg, std::ostream& out);

}  // namespace oarlumeSim
