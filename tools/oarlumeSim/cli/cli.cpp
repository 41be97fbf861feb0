// oarlume-sim's command line: CLI11 parses it into a command's request as the declarations of
// commandLine.h bind it, its errors are told in our own words, and --help and the Markdown
// reference are made from the same declarations. Takes the words after the program's name;
// gives the command's exit status.
#include "tools/oarlumeSim/cli/cli.h"

#include <CLI/CLI.hpp>

#include <new>
#include <variant>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/files/descriptorStream.h"
#include "tools/oarlumeSim/ride/scenario.h"
#include "tools/oarlumeSim/text/program.h"
#include "tools/oarlumeSim/text/userText.h"

#ifndef OARLUME_VERSION
#define OARLUME_VERSION "unknown"
#endif

namespace oarlumeSim {

namespace {

// Asks for the tool's help as Markdown: "oarlume-sim help --markdown".
constexpr const char* markdownFlag = "--markdown";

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

// The commands, in the order the tool's --help lists them.
const std::vector<const Command*>& commands() {
    static const std::vector<const Command*> all = {&rideDeclaration(), &compareDeclaration(),
                                                    &iniDeclaration(), &serveDeclaration()};
    return all;
}

const Command* commandNamed(const std::string& name) {
    for (const Command* command : commands())
        if (name == command->name) return command;
    return nullptr;
}

template <typename... Ways>
struct Overloaded : Ways... {
    using Ways::operator()...;
};
template <typename... Ways>
Overloaded(Ways...) -> Overloaded<Ways...>;  // clang 14 deduces no aggregate's arguments

// A declared default into its target.
void assign(std::string& target, const std::string& value) { target = value; }
void assign(int& target, const std::string& value) { target = std::stoi(value); }
void assign(double& target, const std::string& value) { target = std::stod(value); }

// The option on CLI11, with its default put in its target first when the command leaves
// that to the declaration. Options that take a value take it once: given twice is a
// mistake, not "the last one wins".
void bindOption(CLI::App& app, const OptionUse& use) {
    const OptionDeclaration& option = *use.option;
    const bool preset = use.defaultText.empty() && !option.defaultValue.empty();
    std::visit(Overloaded{
                   [&](bool* flag) { app.add_flag(option.name, *flag); },
                   [&](auto* value) {
                       if (preset) assign(*value, option.defaultValue);
                       CLI::Option* added = app.add_option(option.name, *value)
                                                ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
                       if (option.problem != nullptr)
                           added->check([problem = option.problem](const std::string& text) {
                               return problem(text);
                           });
                   }},
               use.target);
}

// The command's words parsed into its request: whether --help was asked for, else a usage
// problem when the words are wrong (empty when they are right).
struct Parsed {
    bool help = false;
    std::string problem;
};

Parsed parseWords(const CommandLine& line, const std::string& name,
                  const std::vector<std::string>& args) {
    CLI::App app{commandName(name)};
    // On Windows CLI11 would take "/x" for an option; here it is a path.
    app.allow_windows_style_options(false);
    // Our own --help texts say more than CLI11's (formats, limits, models).
    app.set_help_flag();
    // Left over words are told apart from option errors in our own words, below.
    app.allow_extras(true);
    Parsed parsed;
    app.add_flag("-h,--help", parsed.help);
    constexpr const char* operandName = "operands";
    if (line.operand)
        std::visit([&](auto* target) { app.add_option(operandName, *target); },
                   line.operand->target);
    for (const OptionUse& use : line.options) bindOption(app, use);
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
    if (line.settle) {
        Given given;
        given.operand = line.operand && app.count(operandName) > 0;
        for (const OptionUse& use : line.options)
            if (app.count(use.option->name) > 0) given.options.push_back(use.option->name);
        parsed.problem = line.settle(given);
    }
    return parsed;
}

// "--seconds N".
std::string optionTerm(const OptionDeclaration& option) {
    return option.valueName.empty() ? option.name : option.name + " " + option.valueName;
}

// Each way to call the command, as the words after "oarlume-sim NAME"; a word is one unit
// that a line never breaks ("[--ini FILE]").
std::vector<std::vector<std::string>> usageForms(const CommandLine& line) {
    std::vector<std::vector<std::string>> forms(1);
    if (line.operand) forms[0].push_back(line.operand->usage);
    for (const OptionUse& use : line.options) {
        if (use.ownUsage)
            forms.push_back({optionTerm(*use.option)});
        else
            forms[0].push_back("[" + optionTerm(*use.option) + "]");
    }
    return forms;
}

// The usage lines, each form's words wrapped under the first.
std::string usageText(const std::string& opening, const std::string& name,
                      const CommandLine& line, std::size_t width) {
    std::string text;
    const std::string program = commandName(name) + " ";
    for (const std::vector<std::string>& form : usageForms(line)) {
        const std::string first = (text.empty() ? opening : std::string(opening.size(), ' ')) +
                                  program;
        text += wrapped(form, width, first, std::string(first.size(), ' '));
    }
    return text;
}

std::vector<Term> optionTerms(const CommandLine& line) {
    std::vector<Term> rows;
    for (const OptionUse& use : line.options)
        rows.push_back({optionTerm(*use.option), optionHelp(use)});
    return rows;
}

// What --help and the reference say below the usage: the description, the options, the
// scenario format (the reference tells it once, under its own heading) and the exit statuses.
std::vector<Block> commandBlocks(const Command& command, const CommandLine& line,
                                 const std::vector<Block>& scenarioFormat) {
    std::vector<Block> blocks = command.description;
    if (!line.options.empty())
        blocks.push_back(terms("Options (each at most once):", 20, "option", "what",
                               optionTerms(line)));
    if (command.scenarioFormat)
        blocks.insert(blocks.end(), scenarioFormat.begin(), scenarioFormat.end());
    blocks.insert(blocks.end(), command.details.begin(), command.details.end());
    blocks.push_back(terms("Exit status:", 5, "status", "when", command.exits, false));
    return blocks;
}

std::string commandHelp(const Command& command) {
    const CommandLine line = command.commandLine();
    return usageText("usage: ", command.name, line, helpWidth) + "\n" +
           helpText(commandBlocks(command, line, scenarioReference()));
}

// The tool's own help, apart from its usage line.
std::vector<Block> mainBlocks() {
    std::vector<Term> rows;
    for (const Command* command : commands()) rows.push_back({command->name, command->summary});
    std::vector<Block> blocks = {
        terms("Commands:", 12, "command", "what", rows),
        lines({"'" + commandName("COMMAND --help") + "' tells more about each;",
               "'" + commandName("--version") +
                   "' prints the version of the plug-in the tools were built with;",
               "'" + commandName("help ") + markdownFlag +
                   "' prints all of this help as Markdown, as README.md holds it."}),
    };
    if (playersBuild)
        blocks.push_back(paragraph(
            "Started without a command (a double-click), it serves the tuning page of the "
            "Oarlume.ini beside it and opens the page in the default browser."));
    return blocks;
}

}  // namespace

std::string mainHelpText() {
    return "usage: " + commandName("COMMAND [ARGS]") + "\n\n" + helpText(mainBlocks());
}

std::string commandHelpText(const std::string& name) {
    const Command* command = commandNamed(name);
    return command != nullptr ? commandHelp(*command) : mainHelpText();
}

std::string markdownReference() {
    constexpr const char* scenarios = "Scenarios";
    const std::vector<Block> seeScenarios = {
        paragraph("The built-in scenarios and the scenario file format: under " +
                  std::string(scenarios) + " below.")};
    std::string text =
        "```text\n" + commandName("COMMAND [ARGS]") + "\n```\n\n" + markdownText(mainBlocks());
    for (const Command* command : commands()) {
        const CommandLine line = command->commandLine();
        text += "\n### " + command->name + "\n\n```text\n" +
                usageText("", command->name, line, markdownWidth) + "```\n\n" +
                markdownText(commandBlocks(*command, line, seeScenarios));
    }
    return text + "\n### " + scenarios + "\n\n" + markdownText(scenarioReference());
}

namespace {

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A player's double-click: the tuning page of the Oarlume.ini beside the program.
    if (args.empty() && playersBuild)
        return runCommand({"serve", options().ini.name, besideProgram(options().ini.defaultValue)},
                          out, err);
    if (args.empty()) {
        err << mainHelpText();
        return exitUsage;
    }
    const std::string& name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        if (args.size() > 1 && args[1] == markdownFlag)
            out << markdownReference();
        else
            out << commandHelpText(args.size() > 1 ? args[1] : "");
        return exitOk;
    }
    if (name == "--version") {
        out << programName << " " << OARLUME_VERSION << "\n";
        return exitOk;
    }
    const Command* command = commandNamed(name);
    if (command == nullptr) {
        err << programName << ": unknown command " << quotedText(name) << " (see "
            << commandName("--help") << ")\n";
        return exitUsage;
    }
    const CommandLine line = command->commandLine();
    const Parsed parsed = parseWords(line, name, args);
    if (parsed.help) {
        out << commandHelp(*command);
        return exitOk;
    }
    const std::string said = commandName(name);
    if (!parsed.problem.empty()) {
        err << said << ": " << parsed.problem << " (see " << said << " --help)\n";
        return exitUsage;
    }
    // What no bound of ours can rule out still ends in a message, not an abort.
    try {
        return line.run(out, err);
    } catch (const std::bad_alloc&) {
        err << said << ": out of memory\n";
    } catch (const std::exception& failure) {
        err << said << ": " << printable(failure.what()) << "\n";
    }
    return exitUsage;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const int status = runCommand(args, out, err);
    // What did not reach stdout (a full disk, a closed stdout, a reader gone away) is an output
    // that could not be written, whatever the command made of it.
    out.flush();
    const std::string problem = writeProblem(out);
    if (problem.empty()) return status;
    const Command* command = args.empty() ? nullptr : commandNamed(args.front());
    err << (command != nullptr ? commandName(command->name) : programName)
        << ": cannot write to stdout: " << problem << "\n";
    return status == exitOk ? exitWarnings : status;
}

}  // namespace oarlumeSim
