// What the players' build asks of the desktop it runs on, behind a seam as system.h's:
// files/windows/desktop.cpp gives it on Windows, files/posix/desktop.cpp answers "not here"
// (the tools start from a terminal there). Takes a URL; gives a path in the program's own folder, the
// page opened in the browser, and whether the console window is the program's alone.
#pragma once
#include <string>

namespace oarlumeSim::os {

// name in the folder the running program's file lies in, in the code page of the program's
// other narrow paths; empty where the system does not tell, or that code page cannot hold it.
std::string besideProgram(const std::string& name);

// Asks the system to open url in the user's default browser: empty, else why it could not.
std::string openInBrowser(const std::string& url);

// Whether the console window was made for this program alone (a double-click started it, not
// a console already open), so that it closes as soon as the program ends.
bool ownsConsoleWindow();

}  // namespace oarlumeSim::os
