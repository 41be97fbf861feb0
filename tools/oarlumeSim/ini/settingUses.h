// Which maneuvers each setting feeds, and the warnings that follow from the values alone: a
// stroke whose every force is 0, a force so large it flings the boat.
#pragma once
#include <string>
#include <vector>

#include "harness/catalogue.h"
#include "settings/rowingSettings.h"

namespace oarlumeSim {

struct IniWarning;

// A stroke of the plug-in as a player knows it, the maneuvers of the ride report it shows up
// as, and the settings it takes: its forces, or the stamina it costs.
struct SettingUse {
    const char* stroke;
    std::vector<harness::Maneuver> maneuvers;
    std::vector<float RowingSettings::*> forces;
    float RowingSettings::*drain;  // null: costs no stamina
    bool fixedPush;                // also pushes with a force of its own, whatever the settings
};

const std::vector<SettingUse>& settingUses();

// The maneuvers a key of the file feeds, each once, in the catalogue's order. [MEDIUM]'s force
// keys feed both forward rowing and the cruise pace.
std::vector<harness::Maneuver> maneuversFedBy(const std::string& section, const std::string& key);
// The same by the report's names.
std::vector<std::string> maneuversFed(const std::string& section, const std::string& key);

// A force above this flings the boat. Measured in the simulated world, the first stroke of
// forward rowing from rest gains 0.75 m/s per unit of force (1.5: +1.2 m/s, 5: +3.8, 10: +7.6,
// 20: +14.8), so above 10 one stroke alone outruns what the shipped forward rowing ever
// reaches (7.1 m/s). Shipped forces are 0.2 to 2.5; tripled they stay below it, while a slip
// of one zero too many (15000) or a negative value (it wraps to 4294967) is far above it.
constexpr float flingingForce = 10.0f;

// The warnings about the values themselves, worded as the file checker's: fileName opens each.
// Nothing for a key that the warnings already there speak of.
std::vector<IniWarning> settingsWarnings(const std::string& fileName,
                                         const RowingSettings& settings,
                                         const std::vector<IniWarning>& already);

// Whether the key is a force of a stroke that also pushes with a force of its own (the fast
// right turn): a tuner meets that push's asymmetry there.
bool feedsFixedPush(const std::string& section, const std::string& key);

// How many times the plug-in reads a key of the file (twice for [MEDIUM]'s forces), and the
// strokes that read it, each once, in the table's order.
struct KeyReaders {
    int reads = 0;
    std::vector<std::string> strokes;
};
KeyReaders keyReaders(const std::string& section, const std::string& key);

}  // namespace oarlumeSim
