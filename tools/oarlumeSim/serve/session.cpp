// The tuning page's work without HTTP: rides the posted or patched settings through the same
// code as the commands, compares them with the file as loaded, and saves. Takes JSON requests;
// gives JSON answers or an ApiError.
#include "tools/oarlumeSim/serve/session.h"

#include <filesystem>
#include <sstream>

#include "tools/oarlumeSim/report/drawings.h"
#include "tools/oarlumeSim/serve/embeddedFiles.h"
#include "tools/oarlumeSim/files/replace.h"
#include "tools/oarlumeSim/report/jsonDocument.h"
#include "tools/oarlumeSim/ini/settingUses.h"
#include "tools/oarlumeSim/ini/guide.h"
#include "tools/oarlumeSim/files/inputs.h"
#include "tools/oarlumeSim/files/system.h"
#include "tools/oarlumeSim/text/notes.h"
#include "tools/oarlumeSim/text/program.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace fs = std::filesystem;
using nlohmann::json;

// One snapshot of the settings file: its bytes, whether it existed, their inspection and a cache
// of rides. It is shared as a const pointer, so replacing loaded_ leaves any caller's copy intact.
// rides is mutable so loadedRide can fill it through a const file. Each snapshot has its own
// cache, so a reload or save starts with an empty one.
struct TuningSession::LoadedFile {
    // Compared byte for byte with the disk in fileAsLoaded, and with patched text in save and
    // preview, so it must be exactly what was read.
    std::string bytes;
    bool exists = false;  // false: the shipped settings stand in for a file not made yet
    // Made once from bytes, in readFile or fileOf, and reused by every settings document and ride
    // of this snapshot.
    IniInspection inspection;
    // The file's ride per scenario, so a keystroke costs one ride.
    mutable std::map<std::string, std::shared_ptr<const RiddenFile>> rides;
};

namespace {

// Linear search of settingRows that returns the first row matching both names. Returns nullptr for
// an unknown pair, which each caller turns into a 400.
const SettingRow* settingNamed(const std::string& section, const std::string& key) {
    for (const SettingRow& row : settingRows)
        if (row.section == section && row.key == key) return &row;
    return nullptr;
}

// The "changes" of a request: [{"section", "key", "raw"}], raw a whole number the reader can
// give back (0 to 4294967295); a missing list is no change.
std::vector<IniChange> changesOf(const json& request) {
    std::vector<IniChange> changes;
    // An absent "changes" yields an empty list, and patchIni then gives back the loaded text
    // unchanged.
    if (!request.contains("changes")) return changes;
    const json& list = request["changes"];
    if (!list.is_array()) throw ApiError(400, "\"changes\" must be a list");
    for (const json& change : list) {
        // Each entry must be an object with string "section" and "key" and some "raw". The type of
        // "raw" is checked below, after the setting is known to exist.
        if (!change.is_object() || !change.contains("section") || !change["section"].is_string() ||
            !change.contains("key") || !change["key"].is_string() || !change.contains("raw"))
            throw ApiError(400, "each change needs \"section\", \"key\" and \"raw\"");
        const std::string section = change["section"], key = change["key"];
        // An unknown setting is refused before its value is looked at, so the error names the
        // setting rather than the number.
        if (settingNamed(section, key) == nullptr)
            throw ApiError(400, "no setting [" + printable(section) + "] " + printable(key));
        const json& raw = change["raw"];
        // Non-negative parsed integers are held as unsigned, so only the upper bound applies to
        // them, while signed ones are refused when negative. For example, 4294967296 fails as over
        // UINT32_MAX, -1 fails as below zero, and 7 passes. Floats, strings and booleans fail
        // is_number_integer.
        if (!raw.is_number_integer() || (raw.is_number_unsigned() ? raw.get<std::uint64_t>() > UINT32_MAX
                                                                  : raw.get<std::int64_t>() < 0))
            throw ApiError(400, "\"raw\" of [" + section + "] " + key +
                                    " must be a whole number from 0 to 4294967295");
        // The check above keeps the value within 32 bits, so the cast to uint32_t loses nothing.
        changes.push_back({section, key, static_cast<std::uint32_t>(raw.get<std::uint64_t>())});
    }
    return changes;
}

// Builds the page's sections in the order of the guide made from the shipped file. Each guide key
// is paired with the inspected value of the same section and key.
json sectionsOf(const IniInspection& inspection) {
    json sections = json::array();
    for (const GuideSection& guide : settingsGuide(embeddedFile("Oarlume.ini"))) {
        json keys = json::array();
        bool shared = false;
        for (const GuideKey& guideKey : guide.keys) {
            const SettingValue* found = nullptr;
            // The found == nullptr guard keeps the first matching value when the inspection holds
            // more than one.
            for (const SettingValue& value : inspection.values)
                if (found == nullptr && value.row->section == guide.section && value.row->key == guideKey.key)
                    found = &value;
            // Guide keys without an inspected value are left out. A section whose keys are all
            // left out is still listed, with an empty "keys".
            if (found == nullptr) continue;  // not a setting: the shipped file holds none such
            const KeyReaders readers = keyReaders(guide.section, guideKey.key);
            // The section is flagged shared as soon as any one of its keys is read in more than
            // one place.
            shared = shared || readers.reads > 1;
            keys.push_back({{"key", guideKey.key}, {"help", guideKey.help}, {"raw", found->raw},
                            {"used", usedText(*found)},
                            {"switch", found->row->flag != nullptr}, {"reads", readers.reads},
                            {"read_by", readers.strokes},
                            {"feeds", maneuversFed(guide.section, guideKey.key)}});
        }
        // Each section carries the guide's note and whether any of its keys is read more than
        // once.
        sections.push_back({{"section", guide.section}, {"note", guide.note}, {"shared", shared},
                            {"keys", keys}});
    }
    return sections;
}

}  // namespace

// True when no file was found at load time and the shipped text stands in for it.
bool TuningSession::startsFromShipped() const { return !loaded()->exists; }

// Hands out a copy of the shared pointer, so the caller's snapshot outlives a later save or reload
// that replaces loaded_.
std::shared_ptr<const TuningSession::LoadedFile> TuningSession::loaded() const { return loaded_; }

// Inspects the given text under iniPath_ and rides it with no overrides. Nothing is cached, so
// each call costs one ride.
RiddenFile TuningSession::rideText(const std::string& text, const std::string& label,
                                   const Scenario& scenario) {
    RiddenFile file;
    file.label = label;
    file.ini = inspectText(text, iniPath_);
    file.ride = runRide(scenario, file.ini.settings, {});
    return file;
}

// Returns the cached ride for this scenario name, or rides the snapshot's inspection once and
// stores it. Later previews against the same snapshot and scenario then skip the ride.
std::shared_ptr<const RiddenFile> TuningSession::loadedRide(const LoadedFile& file,
                                                            const Scenario& scenario) {
    auto cached = file.rides.find(scenario.name);
    if (cached != file.rides.end()) return cached->second;
    auto ridden = std::make_shared<RiddenFile>();
    // The cached copy is labelled with the file's path. preview relabels its own copy after taking
    // it.
    ridden->label = iniPath_;
    ridden->ini = file.inspection;
    ridden->ride = runRide(scenario, ridden->ini.settings, {});
    // Written through a const reference, which is why rides is declared mutable.
    file.rides[scenario.name] = ridden;
    return ridden;
}

// With no "scenario", the front of scenarios_ is used, which open puts in place as the scenario
// picked at start.
const Scenario& TuningSession::scenarioNamed(const json& request) const {
    if (!request.contains("scenario")) return scenarios_.front();
    if (!request["scenario"].is_string()) throw ApiError(400, "\"scenario\" must be a name");
    const std::string name = request["scenario"];
    for (const Scenario& scenario : scenarios_)
        if (scenario.name == name) return scenario;
    std::string offered;
    // Joins every offered name with ", " for the error, so the page can show the choices.
    for (const Scenario& scenario : scenarios_)
        offered += (offered.empty() ? "" : ", ") + printable(scenario.name);
    throw ApiError(400, "unknown scenario " + quotedText(name) + "; this server offers " + offered);
}

// Reads the settings file into a fresh snapshot. It returns nullptr with problem set when the file
// is there but cannot be read.
std::shared_ptr<const TuningSession::LoadedFile> TuningSession::readFile(std::string& problem) {
    auto file = std::make_shared<LoadedFile>();
    std::error_code error;
    // symlink_status does not follow a link. Its error is not checked, and only a plain not_found
    // status falls back to the shipped text. Any other status goes to readInput, which reports its
    // own problem.
    fs::file_status status = fs::symlink_status(os::nativePath(iniPath_), error);
    if (status.type() == fs::file_type::not_found) {
        file->bytes = std::string(embeddedFile("Oarlume.ini"));
    } else if (!readInput(iniPath_, iniFileLimit, file->bytes, problem)) {
        problem = "cannot read the ini file " + quotedPath(iniPath_) + ": " + problem;
        return nullptr;
    } else {
        file->exists = true;
    }
    // The inspection is made for both cases, so a missing file still yields the shipped settings'
    // values.
    file->inspection = inspectText(file->bytes, iniPath_);
    return file;
}

// Rides the page's own text for "ini" as it stands, with no patching and no cache, labelled with
// the file's path.
json TuningSession::ride(const json& request) {
    if (!request.contains("ini") || !request["ini"].is_string())
        throw ApiError(400, "\"ini\" must be the settings file's text");
    const Scenario& scenario = scenarioNamed(request);
    RiddenFile file = rideText(request["ini"].get<std::string>(), iniPath_, scenario);
    // The answer holds the ride of that one scenario over its full length.
    return rideDocument(scenario, scenarioLength(scenario), file);
}

// Applies the request's changes to the snapshot as loaded. A patch that cannot be made is a 422,
// while a malformed request is a 400 from changesOf.
std::string TuningSession::editedText(const json& request) const {
    IniPatch patch = patchIni(loaded()->bytes, changesOf(request));
    if (!patch.ok) throw ApiError(422, patch.problem);
    return patch.text;
}

// The page's starting document: the scenarios, guide sections, table columns, notes and the file's
// settings.
json TuningSession::settingsOf(const LoadedFile& file) const {
    json scenarios = json::array();
    for (const Scenario& scenario : scenarios_)
        scenarios.push_back({{"name", scenario.name}, {"description", scenario.description}});
    // The page's tables walk these: a new measure or total needs no change to the page.
    auto column = [](const MeasureColumn& c) -> json {
        // The same shape serves measures and totals, and totals pass their shown column.
        return {{"key", c.key},           {"label", c.label},
                {"unit", c.unit},         {"decimals", c.decimals},
                {"signed", c.signedValue}, {"none_text", c.noneText},
                {"aligned", c.aligned}};
    };
    json glossaryJson = json::array();
    for (const GlossaryEntry& entry : glossary)
        glossaryJson.push_back({{"term", entry.term}, {"meaning", entry.meaning}});
    json measures = json::array(), totals = json::array();
    for (const MeasureColumn& measure : measureColumns) measures.push_back(column(measure));
    for (const TotalColumn& total : totalColumns) totals.push_back(column(total.shown));
    // Only the settings are read from this, so its ride is left empty.
    RiddenFile asLoaded{iniPath_, file.inspection, {}};
    // "starting_point" is null for an existing file, and otherwise explains that Save will create
    // it.
    return {{"file", iniPath_},
            {"exists", file.exists},
            {"starting_point",
             file.exists ? json()
                         : json(printablePath(iniPath_) +
                                " does not exist yet: these are the shipped settings; Save creates it")},
            {"scenario", scenarios_.front().name},
            {"scenarios", scenarios},
            {"sections", sectionsOf(file.inspection)},
            {"measures", measures},
            {"totals", totals},
            {"notes",
             {{"physics", physicsNote},
              {"aligned", alignedNote},
              {"knock_on", knockOnNote},
              {"off_scale", offScaleNote},
              {"stamina_too_short", staminaTooShortNote},
              {"fixed_push", fixedPushNote},
              {"glossary", glossaryJson}}},
            {"settings", settingsJson(asLoaded)}};
}

// Built from a snapshot taken now, so a save on the worker cannot swap it mid-document.
json TuningSession::settings() const { return settingsOf(*loaded()); }

// What a preview compares with, and what its tables and drawings call it.
struct TuningSession::Reference {
    // The snapshot ridden as the first file of each comparison.
    std::shared_ptr<const LoadedFile> file;
    // Replaces the cached ride's label, so tables and drawings name the reference as the request
    // did.
    std::string label;
};

// Builds a snapshot from given text without touching the disk. exists is always true here, even
// for the shipped text.
std::shared_ptr<const TuningSession::LoadedFile> TuningSession::fileOf(const std::string& bytes,
                                                                       const std::string& name) const {
    auto file = std::make_shared<LoadedFile>();
    file->bytes = bytes;
    file->exists = true;
    file->inspection = inspectText(file->bytes, name);
    return file;
}

// The file as loaded unless the request names another: the shipped settings, or the text of a
// file the tuner picked in the browser (no path: the browser reads it and sends its text).
TuningSession::Reference TuningSession::referenceOf(const json& request) {
    // The default is "loaded". Any string other than the two names falls through to the 400 below.
    const json reference = request.value("reference", json("loaded"));
    // The snapshot current at this call, with its own ride cache.
    if (reference == "loaded") return {loaded(), "as loaded"};
    if (reference == "shipped") {
        // Built once and kept in shipped_, so its rides stay cached across previews.
        if (!shipped_) shipped_ = fileOf(std::string(embeddedFile("Oarlume.ini")), "shipped");
        return {shipped_, "shipped"};
    }
    // A picked file comes as its text, with an optional "name" that only changes the label.
    if (reference.is_object() && reference.contains("text") && reference["text"].is_string()) {
        std::string label = "picked file";
        if (reference.contains("name")) {
            if (!reference["name"].is_string())
                throw ApiError(400, "the picked file's \"name\" must be a text");
            label = "picked " + printable(reference["name"].get<std::string>());
        }
        const std::string& text = reference["text"].get_ref<const std::string&>();
        // Rebuilt only when the text differs. The same text under a new name keeps its cached
        // rides and takes this request's label.
        if (!picked_ || picked_->bytes != text) picked_ = fileOf(text, label);
        return {picked_, label};
    }
    throw ApiError(400, "\"reference\" must be \"loaded\", \"shipped\" or {\"text\": a settings "
                        "file's text}");
}

// The scenario named, or with "choose" those that isolate the maneuvers the keys that differ
// between the two files feed, as compare chooses them without --scenario.
std::vector<RiddenScenario> TuningSession::scenariosOf(const json& request,
                                                       const RiddenFile& reference,
                                                       const RiddenFile& edited) const {
    // "choose" defaults to false. Any value that is not a boolean is refused.
    const json choose = request.value("choose", json(false));
    if (!choose.is_boolean()) throw ApiError(400, "\"choose\" must be true or false");
    // A single section for the named scenario. Its length, files and rides are filled by preview.
    if (!choose.get<bool>()) return {{scenarioNamed(request), 0.0, {}, {}}};
    // With "choose", the scenarios come from the two files' differences, so naming one as well is
    // refused.
    if (request.contains("scenario"))
        throw ApiError(400, "name a \"scenario\" or \"choose\" them, not both");
    std::vector<RiddenScenario> sections;
    // Only the inspections matter for choosing, so the files arrive without rides. A chosen name
    // matching no built-in scenario is dropped, and the list may end empty.
    for (const ChosenScenario& chosen : scenariosIsolating({reference, edited}))
        for (const Scenario& scenario : scenarios_)
            if (!scenario.fromFile && scenario.name == chosen.name)
                sections.push_back({scenario, 0.0, {}, chosen.isolates});
    return sections;
}

json TuningSession::preview(const json& request) {
    // One snapshot is held for the whole preview, so the edit and the reference stay consistent
    // even if the worker later saves.
    const std::shared_ptr<const LoadedFile> file = loaded();
    const Reference reference = referenceOf(request);
    // Changes always apply to the loaded file, whatever the reference is.
    IniPatch patch = patchIni(file->bytes, changesOf(request));
    if (!patch.ok) throw ApiError(422, patch.problem);
    const RiddenFile edited{"edited", inspectText(patch.text, iniPath_), {}};
    std::vector<RiddenScenario> sections =
        scenariosOf(request, {reference.label, reference.file->inspection, {}}, edited);
    for (RiddenScenario& section : sections) {
        // Every section rides its scenario's full length.
        section.seconds = scenarioLength(section.scenario);
        // The reference's ride comes from its snapshot's cache. The edited file is copied in with
        // its ride still empty.
        section.files = {*loadedRide(*reference.file, section.scenario), edited};
        section.files[0].label = reference.label;
        // When the patched text equals the reference's bytes, the reference ride is reused and no
        // second ride runs. For example, no changes against "loaded" costs at most one cached ride
        // per scenario.
        section.files[1].ride = patch.text == reference.file->bytes
                                    ? section.files[0].ride
                                    : runRide(section.scenario, edited.ini.settings, {});
    }
    // The drawings show the series; the verdicts name the files as the page does.
    const std::vector<std::string> names = {reference.label, edited.label};
    // Adds track, plot and aligned drawings of both runs to a comparison entry.
    auto drawn = [](const RiddenScenario& section, json entry) {
        const std::vector<RiddenFile>& files = section.files;
        // The views point into section.files, which the lambda's const reference keeps alive while
        // they are drawn.
        std::vector<RunView> runs = {{files[0].label, &files[0].ride}, {files[1].label, &files[1].ride}};
        const std::string title = commandName("serve: ") + section.scenario.name;
        std::ostringstream track, plot, aligned;
        writeTrackSvg(runs, title, track);
        writePlotSvg(runs, title, plot);
        writeAlignedSvg(runs, title, aligned);
        entry["track_svg"] = track.str();
        entry["plot_svg"] = plot.str();
        entry["aligned_svg"] = aligned.str();
        return entry;
    };
    // The flag was already checked as a boolean in scenariosOf, so the bare default is enough
    // here.
    if (!request.value("choose", false)) {
        const RiddenScenario& section = sections.front();
        return drawn(section, compareDocument(section.scenario, section.seconds, section.files,
                                              false, names));
    }
    // The entry at index i of "comparisons" is paired with sections[i] to receive its drawings.
    json document = chosenCompareDocument(sections, false, names);
    for (std::size_t i = 0; i < sections.size(); ++i)
        document["comparisons"][i] = drawn(sections[i], std::move(document["comparisons"][i]));
    return document;
}

// Reads one typed value the way the settings file would, for the page to show before any save.
json TuningSession::read(const json& request) {
    for (const char* field : {"section", "key", "text"})
        if (!request.contains(field) || !request[field].is_string())
            throw ApiError(400, "a reading needs \"section\", \"key\" and \"text\", each a text");
    const std::string section = request["section"], key = request["key"], text = request["text"];
    // Only known settings can be read, since the row decides how the text is taken.
    const SettingRow* row = settingNamed(section, key);
    if (row == nullptr) throw ApiError(400, "no setting [" + printable(section) + "] " + printable(key));
    // A line break would end the value in a file, and begin another line.
    if (text.find_first_of("\r\n") != std::string::npos)
        throw ApiError(400, "\"text\" is one line's value: no line break");
    // as_typed is true when reading gave no warning, and "warning" is then null.
    const ValueReading reading = readValueText(*row, text);
    return {{"section", section}, {"key", key}, {"raw", reading.raw}, {"used", reading.used},
            {"as_typed", reading.warning.empty()},
            {"warning", reading.warning.empty() ? json() : json(reading.warning)}};
}

// The file on disk now, when it is still the file as loaded (else 409: another program's
// edit is never overwritten). Runs on the session's one worker, as every call does.
std::shared_ptr<const TuningSession::LoadedFile> TuningSession::fileAsLoaded() {
    // Rereads the file now, to compare it with the snapshot that edits were based on.
    std::string problem;
    std::shared_ptr<const LoadedFile> now = readFile(problem);
    // A read failure is a 423 when another program holds the file open, and otherwise a 409 with
    // the reader's reason.
    if (now == nullptr) {
        // Held open by another program (Windows): no edit to reload, Save waits for it.
        if (heldOpen(iniPath_)) throw ApiError(423, heldOpenProblem(iniPath_));
        throw ApiError(409, problem);
    }
    // Existence counts as well as bytes. A file deleted since loading, or created after a shipped
    // start, is a change too.
    if (now->exists != loaded_->exists || now->bytes != loaded_->bytes)
        throw ApiError(409, printablePath(iniPath_) +
                                " changed on disk since it was loaded; Reload takes it as it is "
                                "now (your changes stay on the page), then Save again");
    // The fresh snapshot is returned, which matches loaded_ in bytes and existence.
    return now;
}

// text as the file, by files/replace: its rights kept, the version it replaces kept, and an
// edit landing meanwhile kept too (409).
json TuningSession::write(const LoadedFile& now, const std::string& text) {
    // The inputs are the settings file and each scenario read from a file. No kept version may be
    // any of them.
    std::vector<NamedPath> inputs = {{iniPath_, "the ini file"}};
    for (const Scenario& scenario : scenarios_)
        if (scenario.fromFile) inputs.push_back({scenario.name, "the scenario file"});
    // Each version apart from the inputs; the first and the latest may be one file.
    for (const KeptVersion& version : keptVersions(iniPath_))
        if (std::string same = sameFileProblem(inputs, {{version.path, "the kept version"}});
            !same.empty())
            throw ApiError(409, same);
    // The replacement is told what the disk held just now, so an edit that lands in between is
    // caught as changed.
    Replacement replacement{iniPath_, now.exists, now.bytes, text, beforeSwap_};
    const Replaced replaced = replaceFile(replacement);
    // Each outcome maps to a status: changed 409, refused 403, held 423, failed 500.
    switch (replaced.outcome) {
        case Replaced::Outcome::done: break;
        case Replaced::Outcome::changed: throw ApiError(409, replaced.problem);
        case Replaced::Outcome::refused: throw ApiError(403, replaced.problem);
        case Replaced::Outcome::held: throw ApiError(423, replaced.problem);
        case Replaced::Outcome::failed: throw ApiError(500, replaced.problem);
    }
    std::string problem;
    // Rereads what was written, so loaded_ and its answer reflect the disk. A failed reread leaves
    // loaded_ as it was.
    std::shared_ptr<const LoadedFile> saved = readFile(problem);
    if (saved == nullptr) throw ApiError(500, problem);
    loaded_ = saved;
    // An empty path becomes null, so the page can tell whether a backup or original was kept.
    auto orNull = [](const std::string& path) { return path.empty() ? json() : json(path); };
    return {{"saved", true}, {"file", iniPath_}, {"backup", orNull(replaced.backup)},
            {"original", orNull(replaced.original)}, {"created", !now.exists},
            {"settings", settingsOf(*saved)}};
}

json TuningSession::save(const json& request) {
    // Changes are checked before the disk is read, so a malformed request fails with 400 and
    // touches nothing.
    const std::vector<IniChange> changes = changesOf(request);
    std::shared_ptr<const LoadedFile> now = fileAsLoaded();
    // Patches the bytes just read, which the check above proved equal to the loaded ones.
    IniPatch patch = patchIni(now->bytes, changes);
    if (!patch.ok) throw ApiError(422, patch.problem);
    // Nothing is written only when the file exists. A shipped start with no changes still writes,
    // creating the file from the shipped text.
    if (now->exists && patch.text == now->bytes)
        return {{"saved", false}, {"file", iniPath_}, {"backup", nullptr},
                {"message", "nothing to save: the file holds these values already"},
                {"settings", settingsOf(*now)}};
    return write(*now, patch.text);
}

// Lists only the kept versions present on disk, by name, path and description.
json TuningSession::versions() const {
    json list = json::array();
    for (const KeptVersion& version : keptVersions(iniPath_))
        if (version.exists)
            list.push_back(
                {{"version", version.name}, {"file", version.path}, {"what", version.what}});
    return {{"file", iniPath_}, {"versions", list}};
}

json TuningSession::restore(const json& request) {
    if (!request.contains("version") || !request["version"].is_string())
        throw ApiError(400, "\"version\" must name a kept version: \"orig\" or \"bak\"");
    const std::string name = request["version"];
    for (const KeptVersion& version : keptVersions(iniPath_)) {
        // Versions are matched by name. A known name with no file on disk breaks out to the 404
        // below.
        if (version.name != name) continue;
        if (!version.exists) break;
        std::string text, problem;
        // The version is read before the disk is checked against the snapshot. A version that
        // cannot be read is a 409.
        if (!readInput(version.path, iniFileLimit, text, problem))
            throw ApiError(409, "cannot read " + quotedPath(version.path) + ": " + problem);
        // A restore, like a save, refuses to overwrite a file changed since it was loaded.
        std::shared_ptr<const LoadedFile> now = fileAsLoaded();
        if (now->exists && text == now->bytes)
            return {{"saved", false}, {"file", iniPath_}, {"backup", nullptr},
                    {"message", "nothing to restore: the file holds that version already"},
                    {"settings", settingsOf(*now)}};
        return write(*now, text);
    }
    throw ApiError(404, "no kept version " + quotedText(name) + " of " + quotedPath(iniPath_));
}

// Takes the disk as it is with no check against the snapshot, and the old ride cache goes with the
// old snapshot.
json TuningSession::reload() {
    std::string problem;
    std::shared_ptr<const LoadedFile> file = readFile(problem);
    // An unreadable file leaves loaded_ unchanged.
    if (file == nullptr) throw ApiError(409, problem);
    loaded_ = file;
    return settingsOf(*file);
}

// Sets up the session: the scenario list, the checks that no output is also an input, and the
// first snapshot. A false return leaves the reason in problem.
bool TuningSession::open(const ServeSetup& setup, std::string& problem) {
    iniPath_ = setup.ini;
    // Built-in scenarios that fail to load, or that ride without a settings file, are left out.
    for (const BuiltinScenario& builtin : builtinScenarios()) {
        Scenario scenario;
        if (loadScenario(builtin.name, scenario, problem) && !scenario.iniMissing)
            scenarios_.push_back(std::move(scenario));
    }
    Scenario first;
    // The scenario picked at start must load and must use a settings file, or there is nothing to
    // tune.
    if (!loadScenario(setup.scenario, first, problem)) return false;
    if (first.iniMissing) {
        problem = "scenario " + printablePath(first.name) +
                  " rides without a settings file, so there is nothing to tune";
        return false;
    }
    // The scenario picked at start leads the list; a file joins it under the name given.
    std::erase_if(scenarios_, [&](const Scenario& s) { return s.name == first.name; });
    std::vector<NamedPath> inputs;
    // Only the picked scenario can be a file at this point, so it is the only input.
    if (first.fromFile) inputs.push_back({first.name, "the scenario file"});
    scenarios_.insert(scenarios_.begin(), std::move(first));
    // Any problem that pluginPathProblem finds with the ini path is refused before anything is
    // read.
    if (std::string other = pluginPathProblem(iniPath_); !other.empty()) {
        problem = "the ini file " + quotedPath(iniPath_) + ": " + other;
        return false;
    }
    // Each apart from the scenario file; the first and the latest version may be one file.
    std::vector<NamedPath> outputs = {{iniPath_, "the ini file"}};
    for (const KeptVersion& version : keptVersions(iniPath_))
        outputs.push_back({version.path, "the kept version"});
    // Stops at the first output that is the same file as an input, with its problem.
    for (const NamedPath& output : outputs)
        if (!(problem = sameFileProblem(inputs, {output})).empty()) return false;
    loaded_ = readFile(problem);
    if (loaded_ == nullptr) return false;
    const fs::path folder = os::nativePath(iniPath_).parent_path();
    std::error_code error;
    // When the file does not exist yet, its folder must already be there for Save to create it. A
    // bare file name has an empty folder and is not checked.
    if (!loaded_->exists && !folder.empty() && !fs::is_directory(folder, error)) {
        problem = "cannot create the ini file " + quotedPath(iniPath_) + ": no folder " +
                  quotedPath(os::pathText(folder));
        return false;
    }
    return true;
}

}  // namespace oarlumeSim
