#pragma once

#include "ManifestGenerator.h"
#include "OutputFormat.h"

#include <string>
#include <vector>

namespace tessarin {

// What the command line asks for.
struct CommandLine {
    enum class Mode { Check, List, Generate, Help, Version };
    Mode mode = Mode::Check;
    OutputFormat format = OutputFormat::Text;
    std::string root;
    std::string path; // the manifest or the list
    bool strict = false; // a manifest note or an empty result fails the run
    std::string output; // --generate: the file to write whole; empty: standard output
    bool confine = false; // lines that reach outside the root are refused, not probed
    bool content = true; // the manifest's digest lines are read (--no-content: names only)
    GenerationOptions generation; // --exclude, --no-follow, --count-root, --content
};

// Parses the arguments; on a usage error returns false with the reason.
bool ParseCommandLine(int argc, const char *const *argv, CommandLine &line, std::string &error);

// What --help prints: the usage lines, the options, the exit statuses.
std::string HelpText();

// What standard error gets for a usage error: the reason, the usage lines
// and where the rest is, short enough to see the reason above the prompt.
std::string UsageErrorText(const std::string &error);

} // namespace tessarin
