// Placeholder until the drawings land: the old single-ride track.
#include "tools/oarlumeSim/drawings.h"

#include "tools/oarlumeSim/report.h"

namespace oarlumeSim {

void writeTrackSvg(const std::vector<RunView>& runs, const std::string& title, std::ostream& out) {
    if (!runs.empty()) writeSvg(*runs.front().ride, title, out);
}

void writePlotSvg(const std::vector<RunView>&, const std::string&, std::ostream& out) {
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
}

}  // namespace oarlumeSim
