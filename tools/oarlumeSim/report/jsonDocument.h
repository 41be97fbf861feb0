// The JSON documents of `ride --json` and `compare --json`, which scripts, the HTML report and
// the tuning page read. Field names and units are listed in README.md; keep them stable.
#pragma once
#include <nlohmann/json.hpp>

#include "tools/oarlumeSim/ride/comparison.h"
#include "tools/oarlumeSim/ride/scenario.h"

namespace oarlumeSim {

// The document's version of its fields: raised when a field changes meaning or goes away.
constexpr int documentSchema = 1;

// How often the series of a ride's samples is taken, in seconds of game time.
constexpr double seriesStepSeconds = 0.1;

// A run's "settings": the file, its rows as the plug-in reads them, and its warnings.
nlohmann::json settingsJson(const RiddenFile& file);

nlohmann::json rideDocument(const Scenario& scenario, double seconds, const RiddenFile& file);

// The document as printed: a byte that is not UTF-8 (a file name may hold any) is replaced,
// not a failure.
std::string documentText(const nlohmann::json& document);

// withSeries false leaves out the runs' series, which a caller that draws them has no use for.
nlohmann::json compareDocument(const Scenario& scenario, double seconds,
                               const std::vector<RiddenFile>& files, bool withSeries = true);

}  // namespace oarlumeSim
