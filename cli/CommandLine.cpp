/*
 * Turns the argument vector into a CommandLine and writes the help and usage texts, all driven by
 * one table of options. ParseCommandLine looks each option up with FindOption, lets the entry's
 * take function store the value through Parse, and sets the operands aside. The mode is settled
 * only after the last argument, so whether the options fit it and how many operands are due is
 * tested in a second stage; --help and --version return before that. UsageLines and HelpText walk
 * the same table, so a new entry reaches the parser, the suggestions and the help together.
 */
#include "CommandLine.h"

#include "SystemHelp.h"
#include "TerminalText.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tessarin {

namespace {

// The modes an option applies to.
enum ModeSet : unsigned {
    // One bit a mode, so an option can name several and the test is a single AND: --strict carries
    // binary 011, which meets check (001) and list (010) but not generate (100).
    kCheckMode = 1U << 0U,
    kListMode = 1U << 1U,
    kGenerateMode = 1U << 2U,
    kCheckingModes = kCheckMode | kListMode,
    // Options with exactly this set are left out of the usage lines; HelpText still lists them.
    kEveryMode = kCheckingModes | kGenerateMode,
};

// Help and Version fall in with Check. ParseCommandLine returns on them before it asks for a bit,
// so the result does not matter there.
unsigned ModeBit(CommandLine::Mode mode)
{
    switch (mode) {
    case CommandLine::Mode::List:
        return kListMode;
    case CommandLine::Mode::Generate:
        return kGenerateMode;
    case CommandLine::Mode::Check:
    case CommandLine::Mode::Help:
    case CommandLine::Mode::Version:
        break;
    }
    return kCheckMode;
}

// What the take functions may change while the arguments are read. The line is the caller's own
// object, not a copy, so whatever was taken before an error stays in it.
struct Parse {
    CommandLine &line;
    // Empty until --list or --generate comes, and still empty at the end for a check. line.mode
    // cannot serve here: it starts as Check, so it would not tell "none chosen yet" from a choice.
    std::optional<CommandLine::Mode> mode;
    bool done = false; // --help or --version: the rest of the line does not matter
    std::string error;
};

// One option, declared once: the parser, the help and the suggestions for a
// misspelt option all read this table. An option selects a mode when it has
// operands; the others apply within the modes they name.
struct Option {
    std::string_view name; // "--format"
    std::string_view shortName; // "-o", or empty
    std::string_view argument; // the value it takes ("FORMAT"), or empty
    std::string_view operands; // a mode's operands ("ROOT LIST"), or empty
    // Owns its text, unlike the views above, which point at string literals: the entry of --list
    // is put together at run time.
    std::string help; // "\n" starts a line of its own
    unsigned modes;
    // Takes the option (and its value); false with parse.error set when it is wrong.
    bool (*take)(Parse &parse, std::string_view value);
};

// The same selector given twice passes; a different one after it fails, and the message ends with
// the option at which the clash was noticed.
bool SelectMode(Parse &parse, CommandLine::Mode wanted, std::string_view option)
{
    if (parse.mode && *parse.mode != wanted) {
        parse.error = "--list and --generate exclude each other (" + std::string(option) + ")";
        return false;
    }
    parse.mode = wanted;
    return true;
}

// Built at the first call and not changed afterwards, so the pointers FindOption returns and
// ParseCommandLine collects stay valid. The order shows: it is the order of the help and usage
// texts, and between equally near names the earlier one is suggested.
const std::vector<Option> &Options()
{
    static const std::vector<Option> options {
        { "--list", "", "", "ROOT LIST",
            std::string("check the files of a plain list of paths below ROOT,\n"
                        "one a line (for example what ")
                + CheckerSystemHelp().listCommand + " prints)",
            kListMode, [](Parse &p, std::string_view) { return SelectMode(p, CommandLine::Mode::List, "--list"); } },
        { "--generate", "", "", "ROOT", "print a manifest of the tree under ROOT", kGenerateMode,
            [](Parse &p, std::string_view) { return SelectMode(p, CommandLine::Mode::Generate, "--generate"); } },
        { "--output", "-o", "FILE", "",
            "with --generate: write the manifest to FILE, whole or\n"
            "not at all (the way to make one to ship)",
            kGenerateMode,
            [](Parse &p, std::string_view value) {
                // Both "--output=" and an empty next argument arrive here. RunGenerateCommand
                // takes an empty output as standard output, so letting it pass would print the
                // manifest instead of writing a file.
                if (value.empty()) {
                    p.error = "FILE of --output must not be empty";
                    return false;
                }
                // A repeated --output replaces the earlier FILE, whereas each --exclude adds one
                // more pattern.
                p.line.output = value;
                return true;
            } },
        { "--exclude", "", "PATTERN", "",
            "with --generate: leave out what PATTERN matches, a name\n"
            "(\"*.log\") or, with a \"/\", a path below ROOT (\"a/b\")",
            kGenerateMode,
            [](Parse &p, std::string_view value) {
                // Null means the pattern is acceptable; otherwise the returned text becomes the
                // end of the message.
                if (const char *problem = ExcludePatternProblem(value)) {
                    p.error = "--exclude \"" + TerminalText(value) + "\": " + problem;
                    return false;
                }
                p.line.generation.excludes.emplace_back(value);
                return true;
            } },
        { "--no-follow", "", "", "", "with --generate: leave out links to folders", kGenerateMode,
            [](Parse &p, std::string_view) {
                p.line.generation.followFolderLinks = false;
                return true;
            } },
        { "--count-root", "", "", "", "with --generate: also count the files directly in ROOT", kGenerateMode,
            [](Parse &p, std::string_view) { return p.line.generation.countRoot = true; } },
        { "--content", "", "", "",
            "with --generate: after each file line, a line with the\n"
            "file's size and SHA-256, so that the check reads it whole",
            kGenerateMode, [](Parse &p, std::string_view) { return p.line.generation.content = true; } },
        { "--format", "", "FORMAT", "", "text (the default), json, jsonl or junit", kCheckingModes,
            [](Parse &p, std::string_view value) {
                const std::optional<OutputFormat> format = ParseOutputFormat(value);
                if (!format) {
                    p.error = "unknown format " + TerminalText(value) + " (text, json, jsonl or junit)";
                    return false;
                }
                p.line.format = *format;
                return true;
            } },
        { "--strict", "", "", "", "fail (status 2) on any manifest note or an empty result", kCheckingModes,
            [](Parse &p, std::string_view) { return p.line.strict = true; } },
        { "--confine", "", "", "",
            "refuse every line that reaches outside ROOT (\"..\" above\n"
            "it, an absolute name): an ERROR row, nothing probed there;\n"
            "for a manifest or list from someone else",
            kCheckingModes, [](Parse &p, std::string_view) { return p.line.confine = true; } },
        { "--no-content", "", "", "",
            "check names only: pass over the manifest's digest lines,\n"
            "reading no file's bytes",
            kCheckMode,
            [](Parse &p, std::string_view) {
                // Not the field --content sets: this is line.content, for the check; the other is
                // line.generation.content, for the generator.
                p.line.content = false;
                return true;
            } },
        { "--version", "", "", "", "print the version", kEveryMode,
            [](Parse &p, std::string_view) {
                p.line.mode = CommandLine::Mode::Version;
                // The value of the assignment is the return value, so this ends the parse and
                // reports success in one go.
                return p.done = true;
            } },
        { "--help", "-h", "", "", "print this text", kEveryMode,
            [](Parse &p, std::string_view) {
                p.line.mode = CommandLine::Mode::Help;
                return p.done = true;
            } },
    };
    return options;
}

// The option an argument names, and the value glued to it ("--format=json").
const Option *FindOption(std::string_view arg, std::optional<std::string_view> &glued)
{
    for (const Option &option : Options()) {
        // Names must match in full; a shortened "--form" is unknown.
        if (arg == option.name || (!option.shortName.empty() && arg == option.shortName))
            return &option;
        // Only the long name of an option that takes a value can have one glued on.
        // "--format=json" is split at index 8 and leaves "json"; "--format=" leaves a value that
        // is present but empty; "--strict=1" and "-oFILE" match nothing and end as unknown
        // options. The size test keeps the index within the argument.
        if (!option.argument.empty() && arg.size() > option.name.size()
            && arg.substr(0, option.name.size()) == option.name && arg[option.name.size()] == '=') {
            glued = arg.substr(option.name.size() + 1);
            return &option;
        }
    }
    return nullptr;
}

// Edits between two words, a swap of neighbours counting as one.
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // d[i][j] is the distance between the first i characters of a and the first j of b. The extra
    // row and column stand for the empty word, which is as far from a prefix as the prefix is
    // long.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of dropping a character of a, inserting one of b, and keeping or
            // changing the last one.
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change });
            // Looks back two characters in both words, hence i and j above 1. Between "--fromat"
            // and "--format" the "ro" and "or" cross over, which costs 1 here and 2 by changes
            // alone.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The option the user most likely meant by an unknown one, or "" when none
// is near enough to be a slip.
std::string NearestOption(const std::string &unknown)
{
    // Without a "=" the search gives npos and the whole word stays. Cutting there compares
    // "--fromat=json" by its name only, and lets "--list=x" lead to "--list" at distance 0.
    const std::string_view word = std::string_view(unknown).substr(0, unknown.find('='));
    // Leading dashes do not count as letters. For a word of dashes alone the search gives npos,
    // which the minimum turns into the word's size, so it has 0 letters and gets no suggestion.
    // The final test allows one slip per three letters, two at the most: "--lst" has 3 letters and
    // distance 1 from "--list", so it passes; two slips need 6 letters.
    const std::size_t letters = word.size() - std::min(word.find_first_not_of('-'), word.size());
    std::string nearest;
    std::size_t best = std::string::npos;
    for (const Option &option : Options()) {
        const std::size_t distance = EditDistance(word, option.name);
        // Strictly less, so the first of several equally near names is kept.
        if (distance < best) {
            best = distance;
            nearest = option.name;
        }
    }
    // A slip of a key or two in a word long enough to tell it apart.
    return best <= 2 && best * 3 <= letters ? nearest : std::string();
}

// A blank and the word, appended in place.
void AddWord(std::string &text, std::string_view word)
{
    text += ' ';
    text += word;
}

std::string UsageLines()
{
    // Each mode's line from the table: the options that apply to it, then
    // its selecting option and operands.
    std::string text;
    // Appends to the text it captured by reference: the first call starts with "usage:", the later
    // ones with as many blanks, so the program names stand in one column.
    const auto modeLine = [&text](unsigned mode, std::string_view selector, std::string_view operands) {
        text += text.empty() ? "usage: tessarin-check" : "       tessarin-check";
        if (!selector.empty())
            AddWord(text, selector);
        for (const Option &option : Options()) {
            // Passes over the mode selectors, which are placed separately, the options valid
            // everywhere, and those whose bits miss this mode. The line for --list thus keeps
            // --format, --strict and --confine.
            if (!option.operands.empty() || option.modes == kEveryMode || (option.modes & mode) == 0)
                continue;
            text += " [";
            text += option.name;
            if (!option.argument.empty())
                AddWord(text, option.argument);
            text += ']';
        }
        AddWord(text, operands);
        text += '\n';
    };
    modeLine(kCheckMode, "", "ROOT MANIFEST");
    for (const Option &option : Options()) {
        if (option.operands.empty())
            continue;
        // --generate leads its line; --list stands with its operands, after
        // the options it shares with the check.
        std::string selected(option.name);
        // Gives "--list ROOT LIST", handed on as if it were all operands so that it ends the line.
        AddWord(selected, option.operands);
        if (option.modes == kGenerateMode)
            modeLine(option.modes, option.name, option.operands);
        else
            modeLine(option.modes, "", selected);
    }
    return text;
}

} // namespace

std::string HelpText()
{
    constexpr std::size_t kHelpColumn = 20; // where an option's text starts
    const SystemHelp &system = CheckerSystemHelp();
    std::string text = UsageLines();
    text += "Checks the folder tree under ROOT against MANIFEST and prints one line per\n"
            "check (\"OK\" or \"ERROR\", a tab, the path below ROOT), then the summary.\n";
    for (const Option &option : Options()) {
        std::string left = "  ";
        if (!option.shortName.empty()) {
            left += option.shortName;
            left += ", ";
        }
        left += option.name;
        if (!option.argument.empty())
            AddWord(left, option.argument);
        if (!option.operands.empty())
            AddWord(left, option.operands);
        // The larger of the two keeps resize from cutting the left part and leaves at least one
        // blank. "  --exclude PATTERN" is 19 characters and gets one blank to reach column 20; a
        // longer one would push its text to the right.
        left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
        std::string_view help = option.help;
        // Each turn prints the help up to a line break and takes it off the view. After the first
        // turn the left part is only blanks, so further lines stand under the first. The last
        // piece has no break and is printed after the loop.
        for (std::size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
            text += left;
            text += help.substr(0, end);
            text += '\n';
            left.assign(kHelpColumn, ' ');
            help.remove_prefix(end + 1);
        }
        text += left;
        text += help;
        text += '\n';
    }
    text += system.reference;
    text += "The reason of each ERROR row goes to standard error (text) or into its record.\n"
            "Exit status: 0 no errors, 1 errors found, 2 usage error or nothing checked\n"
            "(an unreadable list, a manifest or list that yields no check, a note under\n"
            "--strict, a tree --generate cannot describe),\n";
    text += system.stopStatuses;
    return text;
}

std::string UsageErrorText(const std::string &error)
{
    return "tessarin-check: " + error + "\n" + UsageLines() + "Try 'tessarin-check --help' for more.\n";
}

// On success the caller must look at line.mode before using root or path, since both may still be
// empty after --help or --version. On failure the line may be partly filled.
bool ParseCommandLine(int argc, const char *const *argv, CommandLine &line, std::string &error)
{
    Parse parse { line, std::nullopt, false, {} };
    std::vector<const Option *> given;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" and an empty argument count as operands. After "--" everything does, which is
        // how a ROOT that begins with "-" can be given.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string_view> value;
        const Option *option = FindOption(arg, value);
        if (option == nullptr) {
            const std::string shown = TerminalText(arg);
            const std::string nearest = NearestOption(std::string(arg));
            error = "unknown option " + shown + (nearest.empty() ? "" : "; did you mean " + nearest + "?");
            return false;
        }
        // A glued value stands even when it is empty. Otherwise the next argument is taken
        // whatever it looks like: "--output --strict" makes "--strict" the FILE.
        if (!option->argument.empty() && !value) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a " + std::string(option->argument);
                return false;
            }
            value = argv[++i];
        }
        if (!option->take(parse, value.value_or(std::string_view()))) {
            error = parse.error;
            return false;
        }
        // Returns ahead of the mode and operand checks, so --help needs no ROOT. A wrong option
        // before it has already failed; one after it is never looked at.
        if (parse.done)
            return true;
        // Kept for a test after the loop, since the mode may be named after its options, as in
        // "--no-follow --generate ROOT".
        given.push_back(option);
    }
    line.mode = parse.mode.value_or(CommandLine::Mode::Check);
    const unsigned mode = ModeBit(line.mode);
    for (const Option *option : given) {
        if ((option->modes & mode) != 0)
            continue;
        error = option->modes == kGenerateMode ? std::string(option->name) + " applies only to --generate"
                                               : std::string(option->name) + " does not apply to --generate";
        return false;
    }

    const bool generate = line.mode == CommandLine::Mode::Generate;
    const std::string second = line.mode == CommandLine::Mode::List ? "LIST" : "MANIFEST";
    const std::size_t wanted = generate ? 1 : 2;
    // Tested first so that the message can name the first surplus operand: a check given "a b c"
    // wants 2 and reports operands[2], "c".
    if (operands.size() > wanted) {
        error = "unexpected argument '" + TerminalText(operands[wanted]) + "'"
            + (generate ? " (--generate takes ROOT only)" : " (after ROOT and " + second + ")");
        return false;
    }
    if (operands.empty()) {
        error = generate ? "missing ROOT after --generate" : "missing ROOT and " + second;
        return false;
    }
    line.root = operands[0];
    if (generate) {
        if (line.root.empty()) {
            error = "ROOT must not be empty";
            return false;
        }
        return true;
    }
    // Generation has returned by now, so a single operand here is a ROOT whose second operand is
    // lacking.
    if (operands.size() < 2) {
        error = "missing " + second + " after ROOT";
        return false;
    }
    if (operands[1].empty()) {
        error = second + " must not be empty";
        return false;
    }
    line.path = operands[1];
    return true;
}

} // namespace tessarin
