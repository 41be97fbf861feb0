// Half-written files that Ctrl-C or SIGTERM must not leave behind: registered while they are
// written, and removed by the signal's handler before the process dies of that signal. Takes
// paths; gives a handler with nothing in it but the system's unlink over a fixed table.
#pragma once
#include <string>

namespace oarlumeSim {

// The handlers, installed once at the start of the program.
void removePartialsOnStop();

// While registered, a stop removes path. Registration is for the main thread (the handler
// reads the table without a lock); false when the table is full or the path too long for it,
// and then a stop leaves that file behind as before.
bool removeOnStop(const std::string& path);
void forgetOnStop(const std::string& path);

}  // namespace oarlumeSim
