// The scenario format's parser, its help and the loading of a built-in scenario or a file.
// Takes scenario text or a file; gives a Scenario of timed world events, or a clear error.
#include "tools/oarlumeSim/ride/scenario.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "harness/catalogue.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/files/inputs.h"
#include "tools/oarlumeSim/files/system.h"
#include "tools/oarlumeSim/text/reference.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

// The catalogue's control names, in alphabetical order for the help and error texts.
const std::vector<std::string> controls = [] {
    std::vector<std::string> names(std::begin(harness::controlNames),
                                   std::end(harness::controlNames));
    std::sort(names.begin(), names.end());
    return names;
}();

// The words a scenario gives instead of a model hash or a list of controls.
constexpr const char* otherModelWord = "other";
constexpr const char* allControlsWord = "all";

// Accepts a word only when strtod used all of it, set no range error and gave a finite value:
// "2.5" passes, while "2.5s", "inf", "nan" and an overflowing "1e999" fail. value may already be
// written when the result is false, so callers treat it as unset on failure.
bool parseNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

// The word "other" maps to simworld::otherModel. Anything else is read by strtoull with base 0, so
// decimal, 0x-prefixed hex and 0-prefixed octal all parse. A leading minus is refused up front,
// because strtoull would negate it into a huge unsigned value. Trailing characters or a value
// above 32 bits also fail.
bool parseModel(const std::string& word, uint32_t& model) {
    if (word == otherModelWord) {
        model = simworld::otherModel;
        return true;
    }
    if (word.empty() || word[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(word.c_str(), &end, 0);
    if (errno != 0 || end != word.c_str() + word.size() || value > 0xFFFFFFFFull) return false;
    model = static_cast<uint32_t>(value);
    return true;
}

// Used only to warn on board, never to refuse a hash.
bool supportedModel(uint32_t model) {
    return std::find(std::begin(simworld::supportedModels), std::end(simworld::supportedModels),
                     model) != std::end(simworld::supportedModels);
}

// Only the exact lowercase words count: "ON" or "1" fail and leave on untouched.
bool parseOnOff(const std::string& word, bool& on) {
    if (word == "on") on = true;
    else if (word == "off") on = false;
    else return false;
    return true;
}

// Each name goes on its own indented line, so the list reads after the "the known ones are:" text
// of an error.
std::string controlList() {
    std::string list;
    for (const std::string& control : controls) list += "\n  " + control;
    return list;
}

// Always eight upper-case hex digits, so a hash reads alike in the help, the board default and
// errors: 255 prints as 0x000000FF.
std::string modelText(uint32_t model) { return format("0x%08X", model); }

// A result with a problem and no events. parseScenario stops at the first such result and puts the
// file and line in front of it.
EventParse problem(std::string what) {
    EventParse parse;
    parse.problem = std::move(what);
    return parse;
}

EventParse oneEvent(simworld::Event event) {
    EventParse parse;
    parse.events.push_back(std::move(event));
    return parse;
}

// hold and release: one event per control named.
EventParse parseControls(const EventVerb& verb, const simworld::Event& timed,
                         const std::vector<std::string>& args, simworld::Event::Kind kind) {
    // An empty list is refused rather than giving a line with no events.
    if (args.empty()) return problem(quotedText(verb.verb) + " needs at least one control name");
    EventParse parse;
    for (const std::string& control : args) {
        // Each control becomes its own event copied from timed, so "at 2 hold a b" gives two
        // events at 2 s. The first unknown name fails the whole line, so no partial set of its
        // events reaches the scenario.
        if (!harness::controlNamed(control))
            return problem("unknown control " + quotedText(control) +
                           "; the known ones are:" + controlList());
        simworld::Event event = timed;
        event.kind = kind;
        event.control = control;
        parse.events.push_back(std::move(event));
    }
    return parse;
}

EventParse parseHold(const EventVerb& verb, const simworld::Event& timed,
                     const std::vector<std::string>& args) {
    return parseControls(verb, timed, args, simworld::Event::Kind::Hold);
}

EventParse parseRelease(const EventVerb& verb, const simworld::Event& timed,
                        const std::vector<std::string>& args) {
    // "all" is a keyword only when it stands alone. With other words beside it, it is checked as a
    // control name like the rest.
    if (args.size() == 1 && args[0] == allControlsWord) {
        simworld::Event event = timed;
        event.kind = simworld::Event::Kind::ReleaseAll;
        return oneEvent(std::move(event));
    }
    return parseControls(verb, timed, args, simworld::Event::Kind::Release);
}

EventParse parseBoard(const EventVerb& verb, const simworld::Event& timed,
                      const std::vector<std::string>& args) {
    // With no argument the model stays as timed has it, a default Event's model, which is the
    // default the help prints.
    simworld::Event event = timed;
    event.kind = simworld::Event::Kind::Board;
    if (args.size() > 1) return problem(quotedText(verb.verb) + " takes at most one model");
    if (args.size() == 1 && !parseModel(args[0], event.model))
        return problem(quotedText(args[0]) + " is not a model: give a hash such as " +
                       modelText(simworld::supportedModels[0]) + ", or " +
                       quotedText(otherModelWord));
    EventParse parse = oneEvent(std::move(event));
    // 'other' asks for an unsupported boat on purpose; a hash may be a slip.
    if (args.size() == 1 && args[0] != otherModelWord && !supportedModel(parse.events[0].model))
        parse.warning = quotedText(args[0]) +
                        " is none of the three boat models the plug-in supports (see --help); in "
                        "it the plug-in does nothing";
    return parse;
}

EventParse parseLeave(const EventVerb& verb, const simworld::Event& timed,
                      const std::vector<std::string>& args) {
    if (!args.empty()) return problem(quotedText(verb.verb) + " takes nothing after it");
    simworld::Event event = timed;
    event.kind = simworld::Event::Kind::Leave;
    return oneEvent(std::move(event));
}

// gate: its forms name the gates, in the order of the kinds below.
EventParse parseGate(const EventVerb& verb, const simworld::Event& timed,
                     const std::vector<std::string>& args) {
    // The i-th form of the gate verb in eventVerbs pairs with the i-th kind here, so the forms
    // must stay in this order there: state first, then vehicle. A form's keyword is its arguments
    // text up to the first space.
    constexpr simworld::Event::Kind gates[] = {simworld::Event::Kind::StateGate,
                                               simworld::Event::Kind::VehicleGate};
    simworld::Event event = timed;
    for (std::size_t i = 0; i < verb.forms.size() && i < std::size(gates); ++i) {
        const std::string& form = verb.forms[i].arguments;
        // For example, "at 1 gate vehicle off" gives args {"vehicle", "off"}. Form 0's keyword
        // "state" does not match, form 1's does, and the result is VehicleGate with on false.
        // parseOnOff runs only once the keyword matched.
        if (args.size() != 2 || args[0] != form.substr(0, form.find(' ')) ||
            !parseOnOff(args[1], event.on))
            continue;
        event.kind = gates[i];
        return oneEvent(std::move(event));
    }
    // When no form matched, every form is listed verbatim, e.g. "expected 'gate state on|off' or
    // 'gate vehicle on|off'".
    std::string expected;
    for (std::size_t i = 0; i < verb.forms.size(); ++i)
        expected += std::string(i == 0 ? "" : " or ") + "'" + verb.verb + " " +
                    verb.forms[i].arguments + "'";
    return problem("expected " + expected);
}

EventParse parseSpeed(const EventVerb& verb, const simworld::Event& timed,
                      const std::vector<std::string>& args) {
    simworld::Event event = timed;
    // Exactly one finite number whose size is at most fastestSetSpeed; both bounds are accepted,
    // and negative values mean backwards.
    if (args.size() != 1 || !parseNumber(args[0], event.speed) ||
        std::fabs(event.speed) > fastestSetSpeed)
        return problem(quotedText(verb.verb) +
                       format(" takes one speed in m/s along the heading, from %g to %g",
                              -fastestSetSpeed, fastestSetSpeed));
    event.kind = simworld::Event::Kind::Speed;
    return oneEvent(std::move(event));
}

// "a, b or c".
std::string listed(const std::vector<std::string>& words) {
    // {"a", "b", "c"} gives "a, b or c", two words give "a or b", one gives the word alone and
    // none an empty string.
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

// How a scenario line opens, as the format's reference writes it.
constexpr const char* atWord = "at T";

}  // namespace

const std::vector<EventVerb>& eventVerbs() {
    // Built once, on the first call. Its order sets the order of the reference's lines and of the
    // list named for an unknown event. Each parse function gets its own verb, so errors quote its
    // name and gate reads its forms.
    static const std::vector<EventVerb> verbs = {
        {"hold", {{"CONTROL [CONTROL...]", "hold controls from then on"}}, parseHold},
        {"release",
         {{std::string("CONTROL... | ") + allControlsWord, "let them go"}},
         parseRelease},
        {"board",
         {{"[MODEL]", "into the boat; MODEL a hash, '" + std::string(otherModelWord) +
                          "' for one the plug-in does not support (default " +
                          modelText(simworld::Event{}.model) + ")"}},
         parseBoard},
        {"leave", {{"", "step out of the boat"}}, parseLeave},
        {"gate",
         {{"state on|off", "the ped-state gate closed (on) or open (off)"},
          {"vehicle on|off", "the ped-vehicle gate closed or open"}},
         parseGate},
        {"speed",
         {{"V", format("set the boat moving at V m/s along its heading (%g to %g; negative "
                       "backwards)",
                       -fastestSetSpeed, fastestSetSpeed)}},
         parseSpeed},
    };
    return verbs;
}

std::vector<Block> scenarioReference() {
    // Builds the help from the same tables the parser reads: the built-ins, eventVerbs, the
    // supported models and the sorted controls. The text therefore follows any change to them.
    std::vector<Term> builtins;
    for (const BuiltinScenario& builtin : builtinScenarios())
        builtins.push_back({builtin.name, builtin.description});
    std::vector<Term> lines = {
        {"seconds N", format("how long the ride lasts (default: last event + 5; above 0, at "
                             "most %g)",
                             longestRideSeconds)},
        {"ini missing", "ride as if there were no Oarlume.ini"},
    };
    // One reference line per form: the opening, the verb and its arguments. A form without
    // arguments gets no trailing space, e.g. "at T leave".
    for (const EventVerb& verb : eventVerbs())
        for (const EventForm& form : verb.forms)
            lines.push_back({std::string(atWord) + " " + verb.verb +
                                 (form.arguments.empty() ? "" : " " + form.arguments),
                             form.help});
    std::vector<std::string> models;
    for (uint32_t model : simworld::supportedModels) models.push_back(modelText(model));
    std::string modelList;
    for (std::size_t i = 0; i < models.size(); ++i)
        modelList += (i == 0 ? "" : ", ") + models[i];
    return {
        terms("Built-in scenarios:", 19, "scenario", "what", builtins),
        terms("A scenario file is a timeline, one event per line, '#' starts a comment:", 34,
              "line", "what", lines),
        paragraph(format("T is a time from 0 to %g s; a scenario file is read up to %ju MiB, "
                         "%zu bytes a line. The boat models the plug-in supports: ",
                         longestRideSeconds, scenarioFileLimit >> 20, scenarioLineLimit) +
                  modelList + "."),
        names("CONTROL is one of the names the plug-in tests:", controls),
        paragraph("The fast and cruise paces start only above 5 m/s, so switch to them from "
                  "forward rowing or set the speed; a turn brakes from 2.1 m/s up and sculls "
                  "below."),
    };
}

// A "seconds" line wins. Otherwise the ride lasts five seconds past the latest event, whatever the
// events' order: events at 3 and 1 give 8 s, and no events give 5 s.
double scenarioLength(const Scenario& scenario) {
    if (scenario.seconds > 0.0) return scenario.seconds;
    double last = 0.0;
    for (const simworld::Event& event : scenario.events) last = std::max(last, event.atSeconds);
    return last + 5.0;
}

bool parseScenario(const std::string& text, const std::string& source, Scenario& out,
                   std::string& error) {
    // Built in a local and moved into out only after the whole text parsed, so a failure leaves
    // out as it was and error holds a single message.
    Scenario scenario;
    scenario.name = source;
    // A UTF-8 byte-order mark, as an editor may write one, is no part of the first line.
    std::string_view body = text;
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    std::istringstream lines{std::string(body)};
    std::string line;
    int lineNumber = 0;
    const std::string where = printablePath(source);
    // at() reads lineNumber when it is called, so an error or warning names the line being parsed,
    // as "path:12: ".
    auto at = [&] { return where + ":" + std::to_string(lineNumber) + ": "; };
    auto fail = [&](const std::string& what) {
        error = at() + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Checked before the comment is cut off, so an overlong comment line is refused too.
        if (line.size() > scenarioLineLimit)
            return fail("the line is longer than " + std::to_string(scenarioLineLimit) +
                        " bytes; no event needs that many");
        // Everything from the first '#' is dropped and the rest split on whitespace. Blank and
        // comment-only lines are skipped without error but still counted.
        std::string content = line.substr(0, line.find('#'));
        std::istringstream wordStream(content);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) words.push_back(word);
        if (words.empty()) continue;

        // seconds and ini lines may come anywhere and more than once; a later seconds line
        // replaces an earlier one.
        if (words[0] == "seconds") {
            double seconds = 0.0;
            if (words.size() != 2 || !parseNumber(words[1], seconds) || seconds <= 0.0 ||
                seconds > longestRideSeconds)
                return fail(format("'seconds' takes one number of seconds, above 0 and at most %g",
                                   longestRideSeconds));
            scenario.seconds = seconds;
            continue;
        }
        if (words[0] == "ini") {
            if (words.size() != 2 || words[1] != "missing")
                return fail("the only 'ini' line is 'ini missing'");
            scenario.iniMissing = true;
            continue;
        }
        if (words[0] != "at")
            return fail("expected 'at SECONDS ...', 'seconds N' or 'ini missing', found " +
                        quotedText(words[0]));

        simworld::Event timed;
        // words[1] is the time and words[2] the verb, so an event needs at least three words. The
        // verb's own arguments are the words from index 3 on. Times from 0 to longestRideSeconds
        // are accepted, both ends included.
        if (words.size() < 3 || !parseNumber(words[1], timed.atSeconds) || timed.atSeconds < 0.0 ||
            timed.atSeconds > longestRideSeconds)
            return fail(format("'at' needs a time in seconds (0 to %g) and an event",
                               longestRideSeconds));
        const std::vector<EventVerb>& verbs = eventVerbs();
        auto verb = std::find_if(verbs.begin(), verbs.end(),
                                 [&](const EventVerb& v) { return v.verb == words[2]; });
        if (verb == verbs.end()) {
            std::vector<std::string> known;
            for (const EventVerb& v : verbs) known.push_back(v.verb);
            return fail("unknown event " + quotedText(words[2]) + "; expected " + listed(known));
        }
        EventParse parse =
            verb->parse(*verb, timed, std::vector<std::string>(words.begin() + 3, words.end()));
        if (!parse.problem.empty()) return fail(parse.problem);
        if (!parse.warning.empty()) scenario.warnings.push_back(at() + parse.warning);
        // eventLines stays parallel to events: each event records the line it came from, so a line
        // naming three controls records its number three times. scenarioWarnings relies on this
        // pairing.
        for (simworld::Event& event : parse.events) {
            scenario.events.push_back(std::move(event));
            scenario.eventLines.push_back(lineNumber);
        }
    }
    out = std::move(scenario);
    return true;
}

bool loadScenario(const std::string& nameOrFile, Scenario& out, std::string& error) {
    // A built-in name is looked up first, so it wins over a file of the same name in the working
    // directory.
    for (const BuiltinScenario& builtin : builtinScenarios()) {
        if (nameOrFile != builtin.name) continue;
        if (!parseScenario(builtin.text, builtin.name, out, error)) return false;
        out.description = builtin.description;
        return true;
    }
    std::string text, problem;
    std::error_code ignored;
    // symlink_status lets a dangling link count as present and reach readInput, whose error then
    // explains the failure. An error from the status query is ignored and counts as nothing there.
    // Only a path with nothing at it gets the message listing the built-ins.
    if (!std::filesystem::exists(
            std::filesystem::symlink_status(os::nativePath(nameOrFile), ignored))) {
        std::string names;
        for (const BuiltinScenario& builtin : builtinScenarios())
            names += std::string(names.empty() ? "" : ", ") + builtin.name;
        error = quotedPath(nameOrFile) + " is neither a built-in scenario (" + names +
                ") nor a readable file";
        return false;
    }
    if (!readInput(nameOrFile, scenarioFileLimit, text, problem)) {
        error = "cannot read the scenario file " + quotedPath(nameOrFile) + ": " + problem;
        return false;
    }
    if (!parseScenario(text, nameOrFile, out, error)) return false;
    out.description = "scenario file";
    out.fromFile = true;
    return true;
}

std::vector<std::string> scenarioWarnings(const Scenario& scenario, double rideSeconds) {
    std::vector<std::string> warnings = scenario.warnings;
    for (std::size_t i = 0; i < scenario.events.size(); ++i) {
        const simworld::Event& event = scenario.events[i];
        if (event.atSeconds <= rideSeconds) continue;
        char line[160];
        std::snprintf(line, sizeof line,
                      ":%d: the event at %g s comes after the ride's end at %g s and never "
                      "happens",
                      i < scenario.eventLines.size() ? scenario.eventLines[i] : 0,
                      event.atSeconds, rideSeconds);
        // The formatted piece starts with ":line:", so the path in front gives "path:7: the event
        // at ...".
        warnings.push_back(printablePath(scenario.name) + line);
    }
    return warnings;
}

}  // namespace oarlumeSim
