#include "CommandLine.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace tessarin {

const char kUsage[] =
    "usage: tessarin-check [--format FORMAT] [--strict] ROOT MANIFEST\n"
    "       tessarin-check [--format FORMAT] [--strict] --list ROOT LIST\n"
    "       tessarin-check --generate [--output FILE] [--exclude PATTERN]...\n"
    "                      [--no-follow] [--count-root] ROOT\n"
    "Checks the folder tree under ROOT against MANIFEST and prints one line per\n"
    "check (\"OK\" or \"ERROR\", a tab, the path below ROOT), then the summary.\n"
    "  --list ROOT LIST  check the files of a plain list of paths below ROOT,\n"
    "                    one a line (for example what `find . -type f` prints)\n"
    "  --generate ROOT   print a manifest of the tree under ROOT\n"
    "  -o, --output FILE with --generate: write the manifest to FILE, whole or\n"
    "                    not at all (the way to make one to ship)\n"
    "  --exclude PATTERN with --generate: leave out what PATTERN matches, a name\n"
    "                    (\"*.log\") or, with a \"/\", a path below ROOT (\"a/b\")\n"
    "  --no-follow       with --generate: leave out links to folders\n"
    "  --count-root      with --generate: also count the files directly in ROOT\n"
    "  --format FORMAT   text (the default), json, jsonl or junit\n"
    "  --strict          fail (status 2) on any manifest note or an empty result\n"
    "  --version         print the version\n"
    "  --help            print this text\n"
    "The manifest format, the output fields and examples: man tessarin-check\n"
    "The reason of each ERROR row goes to standard error (text) or into its record.\n"
    "Exit status: 0 no errors, 1 errors found, 2 usage error or nothing checked\n"
    "(an unreadable list, a manifest or list that yields no check, a note under\n"
    "--strict, a tree --generate cannot describe), 128 + the signal's\n"
    "number when a signal ended the run (130 Ctrl-C, 143 SIGTERM, 129 SIGHUP).\n";

namespace {

// The options that shape a generated manifest. Returns false with the reason
// on a usage error; true, having taken what arg needs, when arg is one;
// sets taken to whether arg is one.
bool parseGenerationOption(
    int argc, const char *const *argv, int &i, CommandLine &line, std::string &error, bool &taken)
{
    const std::string_view arg = argv[i];
    taken = true;
    if (arg == "--no-follow") {
        line.generation.followFolderLinks = false;
    } else if (arg == "--count-root") {
        line.generation.countRoot = true;
    } else if (arg == "--exclude" || arg.substr(0, 10) == "--exclude=") {
        std::string_view pattern;
        if (arg.size() > 9) {
            pattern = arg.substr(10);
        } else if (i + 1 < argc) {
            pattern = argv[++i];
        } else {
            error = "--exclude needs the PATTERN of the names or paths to leave out";
            return false;
        }
        if (const char *problem = ExcludePatternProblem(pattern)) {
            error = "--exclude \"" + std::string(pattern) + "\": " + problem;
            return false;
        }
        line.generation.excludes.emplace_back(pattern);
    } else {
        taken = false;
    }
    return true;
}

} // namespace

bool ParseCommandLine(int argc, const char *const *argv, CommandLine &line, std::string &error)
{
    std::vector<std::string> operands;
    std::optional<CommandLine::Mode> mode;
    bool formatGiven = false;
    bool strictGiven = false;
    bool outputGiven = false;
    std::string generationOption; // the first option that shapes a generated manifest
    bool optionsEnded = false;
    const auto setMode = [&](CommandLine::Mode wanted, const char *option) {
        if (mode && *mode != wanted) {
            error = std::string("--list and --generate exclude each other (") + option + ")";
            return false;
        }
        mode = wanted;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            line.mode = CommandLine::Mode::Help;
            return true;
        } else if (arg == "--version") {
            line.mode = CommandLine::Mode::Version;
            return true;
        } else if (arg == "--strict") {
            line.strict = true;
            strictGiven = true;
        } else if (arg == "--list") {
            if (!setMode(CommandLine::Mode::List, argv[i]))
                return false;
        } else if (arg == "--generate") {
            if (!setMode(CommandLine::Mode::Generate, argv[i]))
                return false;
        } else if (arg == "--output" || arg == "-o" || arg.substr(0, 9) == "--output=") {
            if (arg.size() > 9) {
                line.output = arg.substr(9);
            } else if (i + 1 < argc) {
                line.output = argv[++i];
            } else {
                error = std::string(arg) + " needs the FILE to write the manifest to";
                return false;
            }
            if (line.output.empty()) {
                error = "FILE of --output must not be empty";
                return false;
            }
            outputGiven = true;
        } else if (arg == "--format" || arg.substr(0, 9) == "--format=") {
            std::string_view name;
            if (arg == "--format") {
                if (i + 1 >= argc) {
                    error = "--format needs one of text, json, jsonl, junit";
                    return false;
                }
                name = argv[++i];
            } else {
                name = arg.substr(9);
            }
            const std::optional<OutputFormat> format = ParseOutputFormat(name);
            if (!format) {
                error = "unknown format " + std::string(name) + " (text, json, jsonl or junit)";
                return false;
            }
            line.format = *format;
            formatGiven = true;
        } else {
            bool taken = false;
            if (!parseGenerationOption(argc, argv, i, line, error, taken))
                return false;
            if (!taken) {
                error = "unknown option " + std::string(arg);
                return false;
            }
            if (generationOption.empty())
                generationOption = arg.substr(0, arg.find('='));
        }
    }
    line.mode = mode.value_or(CommandLine::Mode::Check);
    if (outputGiven && line.mode != CommandLine::Mode::Generate) {
        error = "--output applies only to --generate (a check writes its rows to standard output)";
        return false;
    }
    if (!generationOption.empty() && line.mode != CommandLine::Mode::Generate) {
        error = generationOption + " applies only to --generate (a check follows the manifest)";
        return false;
    }
    switch (line.mode) {
    case CommandLine::Mode::Generate:
        if (formatGiven || strictGiven) {
            error = formatGiven ? "--format does not apply to --generate" : "--strict does not apply to --generate";
            return false;
        }
        if (operands.size() != 1) {
            error = "expected ROOT after --generate";
            return false;
        }
        if (operands[0].empty()) {
            error = "ROOT must not be empty";
            return false;
        }
        line.root = operands[0];
        return true;
    case CommandLine::Mode::List:
        if (operands.size() != 2) {
            error = "expected ROOT and LIST";
            return false;
        }
        if (operands[1].empty()) {
            error = "LIST must not be empty";
            return false;
        }
        break;
    case CommandLine::Mode::Check:
    case CommandLine::Mode::Help:
    case CommandLine::Mode::Version:
        if (operands.size() != 2) {
            error = "expected ROOT and MANIFEST";
            return false;
        }
        if (operands[1].empty()) {
            error = "MANIFEST must not be empty";
            return false;
        }
        break;
    }
    line.root = operands[0];
    line.path = operands[1];
    return true;
}

} // namespace tessarin
