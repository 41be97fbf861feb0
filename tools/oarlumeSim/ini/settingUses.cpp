// The table of what each stroke takes from the settings, and the warnings about the values.
// Takes the plug-in's settings table and the catalogue's maneuvers; gives settingUses.
#include "tools/oarlumeSim/ini/settingUses.h"

#include <algorithm>
#include <utility>

#include "tools/oarlumeSim/ini/inspection.h"
#include "tools/oarlumeSim/ini/lines.h"

namespace oarlumeSim {

namespace {

using M = harness::Maneuver;
using S = RowingSettings;

// In the order a player meets them. The fast right turn leads each push pair with a fixed
// forward push of its own, so it moves the boat even with all its settings at 0.
const std::vector<SettingUse> uses = {
    {"forward rowing", {M::Forward}, {&S::forwardStraightForce}, nullptr, false},
    {"the forward steering strokes",
     {M::SteerLeft, M::SteerRight},
     {&S::forwardTurnForwardForce, &S::forwardTurnSideForce, &S::forwardTurnSideMiddleForce},
     nullptr,
     false},
    {"the fast pace", {M::Fast}, {&S::veryFastStraightForce}, &S::veryFastStaminaDrain, false},
    {"the fast left turn",
     {M::FastLeft},
     {&S::veryFastTurnForwardForce, &S::veryFastTurnSideForce, &S::veryFastTurnSideMiddleForce},
     &S::veryFastStaminaDrain,
     false},
    {"the fast right turn",
     {M::FastRight},
     {&S::veryFastTurnForwardForce, &S::veryFastTurnSideForce, &S::veryFastTurnSideMiddleForce},
     &S::veryFastStaminaDrain,
     true},
    {"the cruise pace", {M::Cruise}, {&S::cruiseStraightForce}, &S::mediumStaminaDrain, false},
    {"the cruise turns",
     {M::CruiseLeft, M::CruiseRight},
     {&S::cruiseTurnForwardForce, &S::cruiseTurnSideForce, &S::cruiseTurnSideMiddleForce},
     &S::mediumStaminaDrain,
     false},
    {"the backward turn to the left",
     {M::BackLeft},
     {&S::backTurnForceLeft, &S::backTurnForceLeftMiddle},
     nullptr,
     false},
    {"the backward turn to the right",
     {M::BackRight},
     {&S::backTurnForceRight, &S::backTurnForceRightMiddle},
     nullptr,
     false},
    {"the brake turns",
     {M::BrakeLeft, M::BrakeRight},
     {&S::fastSpeedBackwardsForce, &S::fastSpeedTurnSideForce, &S::fastSpeedTurnSideMiddleForce},
     nullptr,
     false},
    {"the scull turns",
     {M::ScullLeft, M::ScullRight},
     {&S::slowSpeedBackwardsForce, &S::slowSpeedTurnSideForce, &S::slowSpeedTurnSideMiddleForce},
     nullptr,
     false},
};

const SettingRow& rowOf(float RowingSettings::*field) {
    for (const SettingRow& row : settingRows)
        if (row.number == field) return row;
    return settingRows[0];  // every field of the table has a row; kept total for the compiler
}

bool feeds(const SettingUse& use, float RowingSettings::*field) {
    return use.drain == field ||
           std::find(use.forces.begin(), use.forces.end(), field) != use.forces.end();
}

std::string keyName(const SettingRow& row) {
    return std::string("[") + row.section + "] " + row.key;
}

}  // namespace

const std::vector<SettingUse>& settingUses() { return uses; }

std::vector<std::string> maneuversFed(const std::string& section, const std::string& key) {
    std::vector<bool> fed(std::size(harness::maneuverRows), false);
    for (const SettingRow& row : settingRows) {
        if (row.number == nullptr || !sameName(section, row.section) || !sameName(key, row.key))
            continue;
        for (const SettingUse& use : uses)
            if (feeds(use, row.number))
                for (M maneuver : use.maneuvers) fed[static_cast<int>(maneuver)] = true;
    }
    std::vector<std::string> names;
    for (const harness::ManeuverRow& row : harness::maneuverRows)
        if (fed[static_cast<int>(row.maneuver)]) names.push_back(row.name);
    return names;
}

std::vector<IniWarning> settingsWarnings(const std::string& fileName,
                                         const RowingSettings& settings,
                                         const std::vector<IniWarning>& already) {
    std::vector<IniWarning> warnings;
    auto warned = [&](const SettingRow& row) {
        for (const std::vector<IniWarning>* list : {&already, &std::as_const(warnings)})
            for (const IniWarning& w : *list)
                if (w.key == row.key && w.section == row.section) return true;
        return false;
    };
    for (const SettingUse& use : uses) {
        if (use.fixedPush) continue;
        bool allZero = std::all_of(use.forces.begin(), use.forces.end(),
                                   [&](auto field) { return settings.*field == 0.0f; });
        // A key warned about already says that it reads as 0.
        bool explained = std::any_of(use.forces.begin(), use.forces.end(),
                                     [&](auto field) { return warned(rowOf(field)); });
        if (!allZero || explained) continue;
        std::string keys;
        for (auto field : use.forces) keys += (keys.empty() ? "" : ", ") + keyName(rowOf(field));
        const SettingRow& first = rowOf(use.forces.front());
        warnings.push_back({first.section, first.key, 0,
                            fileName + ": " + use.stroke +
                                " cannot move the boat: every force it uses is 0 (" + keys +
                                ")"});
    }
    for (const SettingRow& row : settingRows) {
        if (row.number == nullptr || row.number == &S::veryFastStaminaDrain ||
            row.number == &S::mediumStaminaDrain || !(settings.*row.number > flingingForce))
            continue;
        // A key read twice (MEDIUM's forces) is warned about once, and a value warned about
        // already (a negative one wraps to a huge force) not again.
        if (warned(row)) continue;
        warnings.push_back({row.section, row.key, 0,
                            fileName + ": " + keyName(row) + " is used as " +
                                floatText(settings.*row.number) + ": above " +
                                floatText(flingingForce) +
                                " a single stroke flings the boat faster than forward rowing"
                                " ever goes"});
    }
    return warnings;
}

KeyReaders keyReaders(const std::string& section, const std::string& key) {
    KeyReaders readers;
    for (const SettingRow& row : settingRows) {
        if (!sameName(section, row.section) || !sameName(key, row.key)) continue;
        ++readers.reads;
        if (row.number == nullptr) continue;  // the switch: no stroke's force or drain
        for (const SettingUse& use : uses)
            if (feeds(use, row.number) &&
                std::find(readers.strokes.begin(), readers.strokes.end(), use.stroke) ==
                    readers.strokes.end())
                readers.strokes.push_back(use.stroke);
    }
    return readers;
}

}  // namespace oarlumeSim
