// oarlume-sim's command line: CLI11 parses it into a command's request, and its errors are told
// in our own words. Takes the words after the program's name; gives the command's exit status.
#include "tools/oarlumeSim/cli/cli.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <new>

#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/userText.h"

#ifndef OARLUME_VERSION
#define OARLUME_VERSION "unknown"
#endif

namespace oarlumeSim {

namespace {

// A number of seconds of game time for a ride, as --seconds takes it.
std::string secondsProblem(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() + text.size() && !text.empty() && std::isfinite(value) &&
        value > 0.0 && value <= longestRideSeconds)
        return "";
    return format("takes a number of seconds above 0 and at most %g, not ", longestRideSeconds) +
           quotedText(text);
}

// A port to listen on, as --port takes it.
std::string portProblem(const std::string& text) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && end == text.c_str() + text.size() && value >= 0 && value <= 65535)
        return "";
    return "takes a port from 0 to 65535 (0: any free one), not " + quotedText(text);
}

// Options that take one value each: given twice is a mistake, not "the last one wins".
CLI::Option* single(CLI::App& app, const std::string& name, std::string& value) {
    return app.add_option(name, value)
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
        ->check([](const std::string& text) {
            return text.empty() ? std::string("takes a name, not an empty one") : std::string();
        });
}

CLI::Option* seconds(CLI::App& app, double& value) {
    return app.add_option("--seconds", value)->check([](const std::string& text) {
        return secondsProblem(text);
    });
}

// Our wording for CLI11's errors: what was wrong, with the option's name as typed.
std::string problemOf(const CLI::Error& error) {
    std::string what = error.what();
    std::string name = what.substr(0, what.find(':'));
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (what.find("At Most 1") != std::string::npos)
            return "option " + quotedText(name) + " given twice; give it once";
        return "option " + quotedText(name) + " needs a value";
    }
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr)
        return "option " + quotedText(name) + " " + what.substr(what.find(':') + 2);
    return printable(what);
}

// A word the command does not take, as CLI11 left it over.
std::string extraProblem(const std::string& word) {
    if (word.rfind("-", 0) == 0) return "unknown option " + quotedText(word);
    return "unexpected argument " + quotedText(word);
}

// The options ride and compare share, in the order --help lists them.
void bindRideOptions(CLI::App& app, RideAndCompareOptions& options) {
    single(app, "--scenario", options.scenario);
    seconds(app, options.seconds);
    app.add_flag("--json", options.json);
    app.add_flag("--strict", options.strict);
    for (auto [option, target] :
         {std::pair{"--svg", &options.svg}, {"--plot", &options.plot}, {"--html", &options.html}})
        single(app, option, *target);
}

// Every command's request; the command line fills the one of the command named.
struct Requests {
    RideRequest ride;
    CompareRequest compare;
    IniRequest ini;
    ServeRequest serve;
    std::string iniPositional, iniOption;  // ini's FILE and --ini FILE, told apart after parsing
};

// A command: its name, its --help, its options, what it checks once parsed (a usage problem,
// or empty) and how it runs.
struct Command {
    const char* name;
    std::string (*helpText)();
    void (*bind)(CLI::App&, Requests&);
    std::string (*settle)(const CLI::App&, Requests&);
    int (*run)(const Requests&, std::ostream& out, std::ostream& err);
};

std::string settleNothing(const CLI::App&, Requests&) { return ""; }

const Command commands[] = {
    {"ride", rideHelpText,
     [](CLI::App& app, Requests& r) {
         single(app, "--ini", r.ride.ini);
         bindRideOptions(app, r.ride);
         single(app, "--csv", r.ride.csv);
         single(app, "--trace", r.ride.trace);
     },
     settleNothing,
     [](const Requests& r, std::ostream& out, std::ostream& err) {
         return rideCommand(r.ride, out, err);
     }},
    {"compare", compareHelpText,
     [](CLI::App& app, Requests& r) {
         app.add_option("files", r.compare.inis);
         bindRideOptions(app, r.compare);
     },
     [](const CLI::App&, Requests& r) {
         return r.compare.inis.size() < 2 ? std::string("compare needs two settings files or more")
                                          : std::string();
     },
     [](const Requests& r, std::ostream& out, std::ostream& err) {
         return compareCommand(r.compare, out, err);
     }},
    {"ini", iniHelpText,
     [](CLI::App& app, Requests& r) {
         app.add_option("file", r.iniPositional);
         single(app, "--ini", r.iniOption);
     },
     [](const CLI::App& app, Requests& r) {
         // An empty FILE is the user's to name: it is checked, and said to be no file.
         const bool positional = app.count("file") > 0, option = app.count("--ini") > 0;
         if (positional && option)
             return std::string("name the file once: as FILE or as --ini FILE");
         if (positional) r.ini.ini = r.iniPositional;
         if (option) r.ini.ini = r.iniOption;
         return std::string();
     },
     [](const Requests& r, std::ostream& out, std::ostream& err) {
         return iniCommand(r.ini, out, err);
     }},
    {"serve", serveHelpText,
     [](CLI::App& app, Requests& r) {
         single(app, "--ini", r.serve.ini);
         single(app, "--scenario", r.serve.scenario);
         app.add_option("--port", r.serve.port)
             ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
             ->check([](const std::string& text) { return portProblem(text); });
     },
     settleNothing,
     [](const Requests& r, std::ostream& out, std::ostream& err) {
         return serveCommand(r.serve, out, err);
     }},
};

const Command* commandNamed(const std::string& name) {
    for (const Command& command : commands)
        if (name == command.name) return &command;
    return nullptr;
}

// The command's words parsed into its request: whether --help was asked for, else a usage
// problem when the words are wrong (empty when they are right).
struct Parsed {
    bool help = false;
    std::string problem;
};

Parsed parseWords(const Command& command, const std::vector<std::string>& args,
                  Requests& requests) {
    CLI::App app{std::string("oarlume-sim ") + command.name};
    // On Windows CLI11 would take "/x" for an option; here it is a path.
    app.allow_windows_style_options(false);
    // Our own --help texts say more than a generated one could (formats, limits, models).
    app.set_help_flag();
    // Left over words are told apart from option errors in our own words, below.
    app.allow_extras(true);
    Parsed parsed;
    app.add_flag("-h,--help", parsed.help);
    command.bind(app, requests);
    std::vector<std::string> words(args.rbegin(), args.rend() - 1);  // CLI11 takes them reversed
    try {
        app.parse(words);
    } catch (const CLI::ParseError& error) {
        if (!parsed.help) parsed.problem = problemOf(error);
        return parsed;
    }
    if (parsed.help) return parsed;
    if (!app.remaining().empty()) {
        parsed.problem = extraProblem(app.remaining().front());
        return parsed;
    }
    parsed.problem = command.settle(app, requests);
    return parsed;
}

}  // namespace

std::string mainHelpText() {
    return "usage: oarlume-sim COMMAND [ARGS]\n"
           "\n"
           "Commands:\n"
           "  ride      run the plug-in's code through a scenario in a simulated world\n"
           "  compare   ride two or more settings files through one scenario, side by side\n"
           "  ini       show the settings as the plug-in reads them, with warnings\n"
           "  serve     a page on 127.0.0.1 to edit the settings and watch each ride change\n"
           "\n"
           "'oarlume-sim COMMAND --help' tells more about each;\n"
           "'oarlume-sim --version' prints the version of the plug-in the tools were built with.\n";
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << mainHelpText();
        return exitUsage;
    }
    const std::string& name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        const Command* topic = args.size() > 1 ? commandNamed(args[1]) : nullptr;
        out << (topic != nullptr ? topic->helpText() : mainHelpText());
        return exitOk;
    }
    if (name == "--version") {
        out << "oarlume-sim " << OARLUME_VERSION << "\n";
        return exitOk;
    }
    const Command* command = commandNamed(name);
    if (command == nullptr) {
        err << "oarlume-sim: unknown command " << quotedText(name) << " (see oarlume-sim --help)\n";
        return exitUsage;
    }
    Requests requests;
    const Parsed parsed = parseWords(*command, args, requests);
    if (parsed.help) {
        out << command->helpText();
        return exitOk;
    }
    const std::string said = "oarlume-sim " + name;
    if (!parsed.problem.empty()) {
        err << said << ": " << parsed.problem << " (see " << said << " --help)\n";
        return exitUsage;
    }
    // What no bound of ours can rule out still ends in a message, not an abort.
    try {
        return command->run(requests, out, err);
    } catch (const std::bad_alloc&) {
        err << said << ": out of memory\n";
    } catch (const std::exception& failure) {
        err << said << ": " << printable(failure.what()) << "\n";
    }
    return exitUsage;
}

}  // namespace oarlumeSim
