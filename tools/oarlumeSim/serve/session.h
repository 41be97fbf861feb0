// What the tuning page edits and rides, apart from HTTP: the settings file as loaded, the
// scenarios on offer, rides, and Save. Takes JSON requests, one at a time (the server's one
// worker calls it); gives JSON answers, or an ApiError with its HTTP status.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/oarlumeSim/ride/comparison.h"
#include "tools/oarlumeSim/ini/edit.h"
#include "tools/oarlumeSim/ride/scenario.h"

namespace oarlumeSim {

// A request the session refuses, with the HTTP status that says why.
struct ApiError : std::runtime_error {
    ApiError(int status, const std::string& message) : std::runtime_error(message), status(status) {}
    int status;
};

// The most rides that may wait for the one riding; past it the server refuses a ride (503).
constexpr int rideQueueBound = 8;

struct ServeSetup {
    std::string ini;       // the file to edit, as given
    std::string scenario;  // the one picked at first: a built-in name or a file
};

class TuningSession {
public:
    TuningSession() = default;
    TuningSession(const TuningSession&) = delete;
    TuningSession& operator=(const TuningSession&) = delete;

    // Reads the file (a missing one: the shipped settings as a starting point) and the
    // scenario file, if one is named; false with a message when either cannot serve.
    bool open(const ServeSetup& setup, std::string& problem);

    // Whether the file did not exist, so the shipped settings stand in for it.
    bool startsFromShipped() const;

    // GET /api/settings: the file as loaded, its sections, keys, help and warnings.
    nlohmann::json settings() const;
    // POST /api/ride: {"ini": text, "scenario": name} -> the document of ride --json.
    nlohmann::json ride(const nlohmann::json& request);
    // POST /api/preview: {"changes": [...], "scenario": name or "choose": true, "reference":
    // "loaded" | "shipped" | {"text", "name"}} -> the reference against the file as loaded with
    // the changes, as compare --json without the series, and the drawings; chosen: one
    // comparison per scenario that isolates what the keys that differ feed.
    nlohmann::json preview(const nlohmann::json& request);
    // POST /api/read: {"section", "key", "text"} -> what the plug-in reads from text as that
    // key's value in a file: {"raw", "used", "as_typed", "warning"}, by the ini command's code.
    // It touches no session, so the server answers it at once, never behind a ride.
    static nlohmann::json read(const nlohmann::json& request);
    // POST /api/ini: {"changes": [...]} -> the text Save would write, byte for byte.
    std::string editedText(const nlohmann::json& request) const;
    // POST /api/save: {"changes": [...]} -> where the file and its backup went.
    nlohmann::json save(const nlohmann::json& request);
    // POST /api/reload: the file as it is on disk now becomes the file as loaded.
    nlohmann::json reload();
    // The versions Save keeps beside the file: {"file", "versions": [{"version", "file",
    // "what"}]}, the first one ("orig") first, then the one before the latest Save ("bak").
    nlohmann::json versions() const;
    // {"version": "orig" | "bak"} -> that version's text saved as the file, by the rules of
    // Save (the version it replaces kept as FILE.bak); answers as save.
    nlohmann::json restore(const nlohmann::json& request);

    // Runs inside each Save, after the check that the file is as loaded and just before the new
    // version takes its place: where a test lands another program's edit.
    void setBeforeSwap(std::function<void()> hook) { beforeSwap_ = std::move(hook); }

private:
    struct LoadedFile;
    std::shared_ptr<const LoadedFile> loaded() const;
    std::shared_ptr<const LoadedFile> readFile(std::string& problem);
    struct Reference;
    Reference referenceOf(const nlohmann::json& request);
    std::shared_ptr<const LoadedFile> fileOf(const std::string& bytes, const std::string& name) const;
    const Scenario& scenarioNamed(const nlohmann::json& request) const;
    std::vector<RiddenScenario> scenariosOf(const nlohmann::json& request, const RiddenFile& reference,
                                            const RiddenFile& edited) const;
    RiddenFile rideText(const std::string& text, const std::string& label, const Scenario& scenario);
    std::shared_ptr<const RiddenFile> loadedRide(const LoadedFile& file, const Scenario& scenario);
    nlohmann::json settingsOf(const LoadedFile& file) const;
    std::shared_ptr<const LoadedFile> fileAsLoaded();
    nlohmann::json write(const LoadedFile& now, const std::string& text);

    std::string iniPath_;
    std::vector<Scenario> scenarios_;
    std::string firstScenario_;
    std::shared_ptr<const LoadedFile> loaded_;
    // The references a preview may compare with besides the file as loaded, each with its rides:
    // the shipped settings (made when first asked for) and the latest file picked in the browser.
    std::shared_ptr<const LoadedFile> shipped_, picked_;
    std::function<void()> beforeSwap_;
};

}  // namespace oarlumeSim
