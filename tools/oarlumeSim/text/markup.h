// Text made safe to stand in SVG or HTML markup, as text or as an attribute's value.
// Takes any bytes; gives well-formed UTF-8 with the markup characters escaped.
#pragma once
#include <string>

namespace oarlumeSim {

// Broken UTF-8 and control characters become U+FFFD, so the SVG stays well-formed XML.
std::string markupEscape(const std::string& text);

}  // namespace oarlumeSim
