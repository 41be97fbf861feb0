// Files built into oarlume-sim at build time (cmake/embedFiles.cmake): the tuning page and the
// shipped Oarlume.ini. Takes a name; gives the bytes, so nothing is read from disk at run time.
#pragma once
#include <string_view>

namespace oarlumeSim {

// "index.html", "app.js", "app.css" (tools/oarlumeSim/page/), "Oarlume.ini" (the shipped
// settings); empty for any other name.
std::string_view embeddedFile(std::string_view name);

}  // namespace oarlumeSim
