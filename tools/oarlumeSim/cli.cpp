// oarlume-sim's command line: CLI11 parses it into a command's request, and its errors are told
// in our own words. Takes the words after the program's name; gives the command's exit status.
#include "tools/oarlumeSim/cli.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>

#include "tools/oarlumeSim/commands.h"
#include "tools/oarlumeSim/userText.h"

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
    return "takes a number of seconds above 0 and at most 3600, not " + quotedText(text);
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

struct Command {
    const char* name;
    std::function<std::string()> help;
};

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
        const std::string topic = args.size() > 1 ? args[1] : "";
        out << (topic == "ride"      ? rideHelpText()
                : topic == "compare" ? compareHelpText()
                : topic == "ini"     ? iniHelpText()
                : topic == "serve"   ? serveHelpText()
                                     : mainHelpText());
        return exitOk;
    }
    if (name == "--version") {
        out << "oarlume-sim " << OARLUME_VERSION << "\n";
        return exitOk;
    }

    RideRequest ride;
    CompareRequest compare;
    IniRequest ini;
    ServeRequest serve;
    std::string iniPositional, iniOption;
    CLI::App app{"oarlume-sim " + name};
    // On Windows CLI11 would take "/x" for an option; here it is a path.
    app.allow_windows_style_options(false);
    // Our own --help texts say more than a generated one could (formats, limits, models).
    app.set_help_flag();
    // Left over words are told apart from option errors in our own words, below.
    app.allow_extras(true);
    bool help = false;
    app.add_flag("-h,--help", help);
    std::function<std::string()> helpText;
    std::function<int()> run;
    if (name == "ride") {
        single(app, "--ini", ride.ini);
        single(app, "--scenario", ride.scenario);
        seconds(app, ride.seconds);
        app.add_flag("--json", ride.json);
        app.add_flag("--strict", ride.strict);
        for (auto [option, target] : {std::pair{"--svg", &ride.svg}, {"--plot", &ride.plot},
                                      {"--html", &ride.html}, {"--csv", &ride.csv},
                                      {"--trace", &ride.trace}})
            single(app, option, *target);
        helpText = rideHelpText;
        run = [&] { return rideCommand(ride, out, err); };
    } else if (name == "compare") {
        app.add_option("files", compare.inis);
        single(app, "--scenario", compare.scenario);
        seconds(app, compare.seconds);
        app.add_flag("--json", compare.json);
        app.add_flag("--strict", compare.strict);
        for (auto [option, target] : {std::pair{"--svg", &compare.svg},
                                      {"--plot", &compare.plot},
                                      {"--html", &compare.html}})
            single(app, option, *target);
        helpText = compareHelpText;
        run = [&] { return compareCommand(compare, out, err); };
    } else if (name == "ini") {
        app.add_option("file", iniPositional);
        single(app, "--ini", iniOption);
        helpText = iniHelpText;
        run = [&] { return iniCommand(ini, out, err); };
    } else if (name == "serve") {
        single(app, "--ini", serve.ini);
        single(app, "--scenario", serve.scenario);
        app.add_option("--port", serve.port)
            ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
            ->check([](const std::string& text) { return portProblem(text); });
        helpText = serveHelpText;
        run = [&] { return serveCommand(serve, out, err); };
    } else {
        err << "oarlume-sim: unknown command " << quotedText(name) << " (see oarlume-sim --help)\n";
        return exitUsage;
    }

    const std::string command = "oarlume-sim " + name;
    auto usage = [&](const std::string& problem) {
        err << command << ": " << problem << " (see " << command << " --help)\n";
        return exitUsage;
    };
    std::vector<std::string> words(args.rbegin(), args.rend() - 1);  // CLI11 takes them reversed
    try {
        app.parse(words);
    } catch (const CLI::ParseError& error) {
        if (help) {
            out << helpText();
            return exitOk;
        }
        return usage(problemOf(error));
    }
    if (help) {
        out << helpText();
        return exitOk;
    }
    if (!app.remaining().empty()) return usage(extraProblem(app.remaining().front()));
    if (name == "compare" && compare.inis.size() < 2)
        return usage("compare needs two settings files or more");
    if (name == "ini") {
        // An empty FILE is the user's to name: it is checked, and said to be no file.
        const bool positional = app.count("file") > 0, option = app.count("--ini") > 0;
        if (positional && option) return usage("name the file once: as FILE or as --ini FILE");
        if (positional) ini.ini = iniPositional;
        if (option) ini.ini = iniOption;
    }
    // What no bound of ours can rule out still ends in a message, not an abort.
    try {
        return run();
    } catch (const std::bad_alloc&) {
        err << command << ": out of memory\n";
    } catch (const std::exception& failure) {
        err << command << ": " << printable(failure.what()) << "\n";
    }
    return exitUsage;
}

}  // namespace oarlumeSim
