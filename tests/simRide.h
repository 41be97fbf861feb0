// A ride of oarlume-sim for a test: a scenario ridden with a settings file as the commands take
// it. Takes the scenario and the file's path; gives the ridden file, its ride filled in.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/oarlumeSim/comparison.h"
#include "tools/oarlumeSim/rideSetup.h"
#include "tools/oarlumeSim/scenario.h"

namespace simRide {

inline const std::string shippedIni = std::string(OARLUME_SOURCE_DIR) + "/Oarlume.ini";

inline oarlumeSim::Scenario scenarioNamed(const std::string& name) {
    oarlumeSim::Scenario scenario;
    std::string error;
    EXPECT_TRUE(oarlumeSim::loadScenario(name, scenario, error)) << error;
    return scenario;
}

inline oarlumeSim::RiddenFile ridden(const oarlumeSim::Scenario& scenario,
                                     const std::string& ini = shippedIni) {
    oarlumeSim::RiddenFile file;
    std::ostringstream err;
    EXPECT_TRUE(oarlumeSim::prepareFile("test", scenario, ini, file, err)) << err.str();
    file.ride = oarlumeSim::runRide(scenario, file.ini.settings, {});
    return file;
}

}  // namespace simRide
