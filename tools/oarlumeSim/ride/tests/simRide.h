// A ride of oarlume-sim for a test: a scenario ridden with a settings file as the commands take
// it. Takes the scenario and the file's path; gives the ridden file, its ride filled in.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tools/oarlumeSim/ride/comparison.h"
#include "tools/oarlumeSim/ride/scenario.h"

namespace simRide {

inline const std::string shippedIni = std::string(OARLUME_SOURCE_DIR) + "/Oarlume.ini";

inline bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline oarlumeSim::Scenario scenarioNamed(const std::string& name) {
    oarlumeSim::Scenario scenario;
    std::string error;
    EXPECT_TRUE(oarlumeSim::loadScenario(name, scenario, error)) << error;
    return scenario;
}

inline oarlumeSim::RiddenFile ridden(const oarlumeSim::Scenario& scenario,
                                     const std::string& ini = shippedIni) {
    oarlumeSim::RiddenFile file;
    if (scenario.iniMissing) {  // the plug-in without a file reads every value as 0
        file.label = "none";
        file.ride = oarlumeSim::runRide(scenario, RowingSettings{}, {});
        return file;
    }
    file.label = ini;
    file.ini = oarlumeSim::inspectIni(ini);
    EXPECT_TRUE(file.ini.readable) << file.ini.problem;
    file.ride = oarlumeSim::runRide(scenario, file.ini.settings, {});
    return file;
}

}  // namespace simRide
