// Placeholder until the HTML report lands.
#include "tools/oarlumeSim/htmlReport.h"

namespace oarlumeSim {

void writeHtmlReport(const nlohmann::json& document, const std::string& trackSvg,
                     const std::string& plotSvg, std::ostream& out) {
    out << "<!doctype html><html><body><pre>" << document.dump(1) << "</pre>" << trackSvg
        << plotSvg << "</body></html>\n";
}

}  // namespace oarlumeSim
