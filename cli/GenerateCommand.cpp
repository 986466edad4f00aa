#include "GenerateCommand.h"

#include "CheckCommand.h"
#include "ManifestGenerator.h"
#include "OutputBuffer.h"
#include "TerminalText.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace tessarin {

namespace {

constexpr std::size_t kUncut = std::numeric_limits<std::size_t>::max();

void complain(const std::string &text)
{
    const std::string line = "tessarin-check: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

int RunGenerateCommand(const CommandLine &line)
{
    GeneratedManifest manifest;
    try {
        manifest = GenerateManifest(line.root);
    } catch (const GenerationError &error) {
        complain(TerminalText(error.path(), kUncut) + ": " + error.reason() + "; no manifest written");
        return kExitUsage;
    }
    for (const std::string &path : manifest.wildcardFiles)
        complain("warning: " + TerminalText(path, kUncut) +
                 ": the check takes \"*\" and \"?\" in this name as wildcards (it still matches itself)");
    if (manifest.otherEntries > 0)
        complain("warning: " + std::to_string(manifest.otherEntries) +
                 (manifest.otherEntries == 1 ? " entry that is" : " entries that are") +
                 " neither a file nor a folder (socket, device, FIFO, broken link) left out of the file lines;"
                 " each still counts in its folder's file count");

    OutputBuffer out(STDOUT_FILENO);
    out.Write(manifest.text);
    if (!out.Flush()) {
        complain(std::string("stdout: ") + std::strerror(out.Error()));
        return kExitUsage;
    }
    return kExitClean;
}

} // namespace tessarin
