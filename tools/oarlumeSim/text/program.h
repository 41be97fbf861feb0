// What the program is called in its messages and help, and whether it is the players' build.
// On Windows the tools ship in the release zip as OarlumeTuner.exe, which, started without
// arguments, serves the tuning page of the Oarlume.ini beside it; elsewhere they are
// oarlume-sim, a tool built from the sources. Takes the platform; gives both as constants.
#pragma once
#include <string>

namespace oarlumeSim {

#ifdef _WIN32
inline constexpr char programName[] = "OarlumeTuner";
inline constexpr bool playersBuild = true;
#else
inline constexpr char programName[] = "oarlume-sim";
inline constexpr bool playersBuild = false;
#endif

// How one command's messages begin: "oarlume-sim ride".
inline std::string commandName(const std::string& command) {
    return std::string(programName) + " " + command;
}

}  // namespace oarlumeSim
