// The JSON documents of `ride --json` and `compare --json`, which scripts, the HTML report and
// the tuning page read. Field names and units are listed in README.md; keep them stable.
#pragma once
#include <nlohmann/json.hpp>

#include "tools/oarlumeSim/ride/comparison.h"
#include "tools/oarlumeSim/ride/scenario.h"

namespace oarlumeSim {

// The document's version of its fields: raised when a field changes meaning or goes away.
// 2: measures may be null (stamina per minute of a short maneuver), and a compare that chose
// its scenarios holds one comparison per scenario in comparisons[].
constexpr int documentSchema = 2;

// How often the series of a ride's samples is taken, in seconds of game time.
constexpr double seriesStepSeconds = 0.1;

// A run's "settings": the file, its rows as the plug-in reads them, and its warnings.
nlohmann::json settingsJson(const RiddenFile& file);

nlohmann::json rideDocument(const Scenario& scenario, double seconds, const RiddenFile& file);

// The document as printed: a byte that is not UTF-8 (a file name may hold any) is replaced,
// not a failure.
std::string documentText(const nlohmann::json& document);

// withSeries false leaves out the runs' series, which a caller that draws them has no use for.
// names: what the verdicts call each file (empty: A, B, C...).
nlohmann::json compareDocument(const Scenario& scenario, double seconds,
                               const std::vector<RiddenFile>& files, bool withSeries = true,
                               const std::vector<std::string>& names = {});

// A compare that chose its scenarios: the files and the keys that differ once, then one
// comparison per scenario, each with the fields a one-scenario document has; withSeries and
// names as above.
nlohmann::json chosenCompareDocument(const std::vector<RiddenScenario>& sections,
                                     bool withSeries = true,
                                     const std::vector<std::string>& names = {});

}  // namespace oarlumeSim
