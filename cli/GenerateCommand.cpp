/*
 * Builds the manifest of a tree in memory and prints it on standard output, with errors and
 * warnings kept apart on stderr. A failed generation ends the command before a byte of manifest is
 * written. Otherwise the warnings come first, then the text, and the exit status tells whether it
 * was written out.
 */
#include "GenerateCommand.h"

#include "CheckCommand.h"
#include "Complain.h"
#include "ManifestGenerator.h"
#include "OutputBuffer.h"
#include "OutputChannel.h"
#include "TerminalText.h"

namespace tessarin {

int RunGenerateCommand(const CommandLine &line)
{
    GeneratedManifest manifest;
    try {
        manifest = GenerateManifest(line.root);
    } catch (const GenerationError &error) {
        Complain(TerminalText(error.path()) + ": " + error.reason() + "; no manifest written");
        return kExitUsage;
    }
    for (const std::string &path : manifest.wildcardFiles)
        Complain("warning: " + TerminalText(path) +
                 ": the check takes \"*\" and \"?\" in this name as wildcards (it still matches itself)");
    for (const std::string &path : manifest.hiddenFiles)
        Complain("warning: " + TerminalText(path) +
                 ": hidden or system, so no file line finds it: left out of the file lines; it still counts in its"
                 " folder's file count");
    if (manifest.otherEntries > 0)
        Complain("warning: " + std::to_string(manifest.otherEntries) +
                 (manifest.otherEntries == 1 ? " entry that is" : " entries that are") +
                 " neither a file nor a folder (socket, device, FIFO, broken link) left out of the file lines;"
                 " each still counts in its folder's file count");

    // Declared before the buffer so that it outlives it: the buffer's destructor flushes into this
    // channel.
    const std::unique_ptr<OutputChannel> channel = OpenStandardStream(StandardStream::Output);
    OutputBuffer out(*channel);
    out.Write(manifest.text);
    // Flushed here because the destructor drops the result, and a failed write would then exit as
    // clean.
    if (!out.Flush()) {
        Complain("stdout: " + out.ErrorText());
        return kExitUsage;
    }
    return kExitClean;
}

} // namespace tessarin
