/*
 * Generates the manifest of a tree, reports on stderr what it could not describe or had to leave
 * out, and writes the result to standard output or to a file. RunGenerateCommand builds the whole
 * manifest in memory terms before any output, so a tree that cannot be described produces none.
 * Warnings come next and do not change the exit status, which the chosen writer decides. The two
 * writers treat signals differently: standard output holds them back until the end, while the file
 * version notices them and drops the unfinished file.
 */
#include "GenerateCommand.h"

#include "CheckCommand.h"
#include "Complain.h"
#include "Interrupt.h"
#include "ManifestGenerator.h"
#include "OutputBuffer.h"
#include "OutputChannel.h"
#include "TerminalText.h"
#include "Translate.h"
#include "WholeFile.h"

namespace tessarin {

namespace {

// The reason is filled in as it stands, so callers put the path in front themselves where there is
// one.
std::string notWritten(std::string_view why)
{
    return FillText(Translate("{1}; no manifest written"), { why });
}

// Once the first byte is on standard output it cannot be taken back, so the
// ending signals wait until the last is written: a cut manifest would check
// clean, since the format has no end marker.
int writeToStandardOutput(const GeneratedManifest &manifest)
{
    const std::unique_ptr<OutputChannel> channel = OpenStandardStream(StandardStream::Output);
    const EndingSignalsHeld held;
    OutputBuffer out(*channel);
    manifest.Write([&](std::string_view text) { out.Write(text); });
    // The results of the single writes are not looked at; a failure is asked for once, here. This
    // must come before the return, while the signals are still held.
    if (!out.Flush()) {
        Complain(FillText(Translate("standard output: {1}"), { out.ErrorText() }));
        return kExitUsage;
    }
    return kExitClean;
}

// The file is put in place whole or not at all: an interrupt or a failure
// while it is written leaves the target as it was.
int writeWholeFile(const GeneratedManifest &manifest, const std::string &path)
{
    // Installed before the file is created, so that a first signal from here on is only recorded
    // and the code below gets to drop the file and return its own status.
    InstallInterruptHandler();
    std::string error;
    std::unique_ptr<WholeFile> file = CreateWholeFile(path, error);
    if (!file) {
        Complain(TerminalText(path) + ": " + notWritten(error));
        return kExitUsage;
    }
    // Goes false at the first failed write or noticed signal and stays so. The callback cannot
    // stop manifest.Write, so the pieces that follow are still handed over but skipped.
    bool written = true;
    manifest.Write([&](std::string_view text) { written = written && !InterruptRequested() && file->Write(text); });
    // The last look at the request and the rename are one step.
    const EndingSignalsHeld held;
    // Must come before the test of written: an interrupt also makes that false, and would
    // otherwise be reported as a write error.
    if (InterruptRequested()) {
        // Gives the uncommitted file up before the message says that nothing was written.
        file.reset();
        Complain(notWritten(Translate(InterruptDescription())));
        // SIGTERM, number 15, gives 143.
        return kExitSignalBase + InterruptSignal();
    }
    // Commit is tried only if every piece was written, so a partial manifest never takes the
    // target's place.
    if (!written || !file->Commit()) {
        Complain(TerminalText(path) + ": " + notWritten(file->ErrorText()));
        return kExitUsage;
    }
    return kExitClean;
}

} // namespace

int RunGenerateCommand(const CommandLine &line)
{
    GeneratedManifest manifest;
    try {
        manifest = GenerateManifest(line.root, line.generation);
    } catch (const GenerationError &error) {
        // A single problem gets one line with path, reason and the note that nothing was written.
        // With several, each has its own line and the note follows once with their number; 3
        // problems give 4 lines.
        const std::vector<GenerationProblem> &problems = error.problems();
        if (problems.size() == 1) {
            Complain(TerminalText(error.path()) + ": " + notWritten(error.reason()));
            return kExitUsage;
        }
        for (const GenerationProblem &problem : problems)
            Complain(TerminalText(problem.path) + ": " + problem.reason);
        Complain(FillText(TranslatePlural("{1} path the manifest cannot describe; no manifest written",
                              "{1} paths the manifest cannot describe; no manifest written",
                              static_cast<std::int64_t>(problems.size())),
            { std::to_string(problems.size()) }));
        return kExitUsage;
    }
    // All warnings come out before the manifest is written, so they appear even if the writing
    // then fails.
    for (const std::string &pattern : manifest.unusedExcludes)
        Complain(FillText(Translate("warning: --exclude {1} matches nothing in the tree"), { TerminalText(pattern) }));
    for (const std::string &path : manifest.wildcardFiles)
        Complain(FillText(line.generation.content
                ? Translate("warning: {1}: the check takes \"*\" and \"?\" in this name as wildcards (it still "
                            "matches itself); no digest line follows it, as a pattern's line takes none")
                : Translate("warning: {1}: the check takes \"*\" and \"?\" in this name as wildcards (it still "
                            "matches itself)"),
            { TerminalText(path) }));
    for (const std::string &path : manifest.hiddenFiles)
        Complain(FillText(Translate("warning: {1}: hidden or system, so no file line finds it: left out of the file "
                                    "lines; it still counts in its folder's file count"),
            { TerminalText(path) }));
    if (manifest.otherEntries > 0)
        Complain(FillText(TranslatePlural("warning: {1} entry that is neither a file nor a folder (socket, device, "
                                          "FIFO, broken link) left out of the file lines; each still counts in its "
                                          "folder's file count",
                              "warning: {1} entries that are neither a file nor a folder (socket, device, FIFO, "
                              "broken link) left out of the file lines; each still counts in its folder's file count",
                              static_cast<std::int64_t>(manifest.otherEntries)),
            { std::to_string(manifest.otherEntries) }));
    // Left-out files would still count, so these folders are not counted.
    const std::vector<std::string> &uncounted = manifest.uncountedFolders;
    // One folder is named; several share one line with their number and the first name; none gives
    // no line.
    if (uncounted.size() == 1)
        Complain(FillText(Translate("warning: {1}: holds files --exclude leaves out, so its line gets no file count (a "
                                    "count counts every file)"),
            { TerminalText(uncounted.front()) }));
    else if (uncounted.size() > 1)
        Complain(FillText(Translate("warning: {1} folders hold files --exclude leaves out, so their lines get no file "
                                    "count (a count counts every file); the first: {2}"),
            { std::to_string(uncounted.size()), TerminalText(uncounted.front()) }));
    for (const std::string &path : manifest.countedDespiteExcludes)
        Complain(FillText(Translate("warning: {1}: a '\"' in the name leaves its line no form without a count, so the "
                                    "count still counts the files --exclude leaves out"),
            { TerminalText(path) }));

    // The parser refuses an empty FILE, so an empty output can only mean that --output was not
    // given.
    return line.output.empty() ? writeToStandardOutput(manifest) : writeWholeFile(manifest, line.output);
}

} // namespace tessarin
