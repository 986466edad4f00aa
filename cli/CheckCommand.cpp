#include "CheckCommand.h"

#include "CheckEngine.h"
#include "Colour.h"
#include "Complain.h"
#include "Interrupt.h"
#include "ManifestNotesSeen.h"
#include "OutputBuffer.h"
#include "OutputChannel.h"
#include "Platform.h"
#include "ProgressLine.h"
#include "StopDiagnostic.h"
#include "StreamingGrid.h"
#include "TerminalText.h"
#include "Translate.h"

#include <exception>
#include <optional>

namespace tessarin {

namespace {

constexpr std::int64_t kNotesShownPerKind = 3;

} // namespace

int RunCheckCommand(const CommandLine &line)
{
    const bool isList = line.mode == CommandLine::Mode::List;
    const std::unique_ptr<OutputChannel> outChannel = OpenStandardStream(StandardStream::Output);
    const std::unique_ptr<OutputChannel> errChannel = OpenStandardStream(StandardStream::Error);
    // The machine-readable formats are UTF-8 wherever they go.
    outChannel->SetEncoding(line.format == OutputFormat::Text ? TextEncoding::Locale : TextEncoding::Utf8);
    OutputBuffer out(*outChannel);
    const bool outIsTerminal = outChannel->IsTerminal();
    std::optional<ProgressLine> progress;
    // A line on stderr while the rows stream: off the progress line, and after
    // the rows before it when both streams reach one file or terminal.
    const bool sameOutput = StandardStreamsShareTarget();
    const auto tell = [&](const std::string &text) {
        if (progress)
            progress->Erase();
        if (sameOutput)
            out.Flush();
        Complain(text);
    };
    const std::unique_ptr<RowSink> writer
        = MakeWriter(line.format, out, line.format == OutputFormat::Text && ColourWanted(*outChannel), tell);
    RowSink *sink = writer.get();
    if (errChannel->TakesEscapes()) {
        progress.emplace(*writer, *errChannel, outIsTerminal ? &out : nullptr);
        sink = &*progress;
        if (outIsTerminal)
            out.SetBeforeWrite([&progress] { progress->Erase(); });
    }

    StreamingGrid grid(*sink);
    const std::unique_ptr<CheckServices> services = MakeCheckServices();
    std::unique_ptr<ContentDigest> digest; // before the engine, which may use it to its end
    CheckEngine engine(
        grid, services->fileSystem(), services->search(), services->runMemory(), services->readAheadHints());
    // Made at the first digest line: a manifest without any sets up no
    // digest; --no-content reads no file's bytes.
    if (line.content && !isList)
        engine.SetContentDigestSource([&digest] {
            if (!digest)
                digest = MakeContentDigest();
            return digest.get();
        });
    // On a terminal the line counts the bytes read too: with each redraw a
    // row brings, and while a row waits for a long file.
    if (progress && line.content && !isList) {
        progress->SetContentSource([&engine] { return engine.ContentProgress(); });
        engine.SetContentWaitHandler([&engine, &progress] {
            const ContentBytes bytes = engine.ContentProgress();
            progress->Content(bytes.read, bytes.toRead);
        });
    }
    InstallInterruptHandler();
    engine.SetCancelCheck(InterruptRequested);
    engine.SetConfinedToRoot(line.confine);
    engine.SetListPathForms(true);
    // The signal also ends a wait on a pipe that has gone quiet.
    services->SetInterruptCheck(InterruptRequested);

    // A manifest spelled alike throughout draws a note per line: a few of
    // each kind are shown, then how many more there were.
    std::int64_t notes = 0;
    ManifestNotesSeen notesSeen;
    engine.SetNoteHandler([&](const ManifestNote &note) {
        ++notes;
        if (notesSeen.Add(note) > kNotesShownPerKind)
            return;
        tell(LineDiagnostic(line.path, note.lineNumber, Describe(note.kind), note.advice, note.lineText));
    });
    // Every row below a root that is no folder fails; one line says why first.
    FailureReason rootReason;
    if (!line.root.empty() && !services->fileSystem().FolderExistsOrExplain(line.root, rootReason)) {
        // A file for the folder and a folder for the file: the two operands
        // in the wrong order, not a broken install.
        if (rootReason.kind == FailureReason::Kind::NotAFolder && rootReason.entry == "file"
            && services->fileSystem().FolderExists(line.path)) {
            errChannel->Write(UsageErrorText(isList ? Translate("ROOT is a file and LIST a folder: swapped?")
                                                    : Translate("ROOT is a file and MANIFEST a folder: swapped?")));
            return kExitUsage;
        }
        Complain(FillText(
            Translate("root {1}: {2}"), { TerminalText(line.root), TerminalText(DescribeReason(rootReason)) }));
    }

    sink->Begin({ line.root, line.path, isList });
    RunSummary summary;
    std::string listError;
    if (!isList) {
        summary = engine.Run(line.root, line.path);
    } else {
        try {
            engine.RunList(line.root, line.path);
        } catch (const std::exception &error) {
            listError = error.what();
        }
        summary = engine.Summary();
    }

    RunEnd end;
    end.ok = engine.Ledger().intOkCount();
    end.errors = engine.Ledger().intErrorCount();
    end.summary = summary.text;
    for (char &c : end.summary) {
        if (c == '\r')
            c = '\n';
    }
    end.interrupted = InterruptRequested();
    end.error = listError;
    sink->End(end);
    const bool written = out.Flush();
    out.SetBeforeWrite(nullptr); // the progress line goes before the buffer does
    if (!written) {
        Complain(FillText(Translate("standard output: {1}"), { out.ErrorText() }));
        return kExitUsage;
    }

    for (const ManifestNotesSeen::KindCount &kind : notesSeen.Counts()) {
        if (kind.lines <= kNotesShownPerKind)
            continue;
        const std::int64_t more = kind.lines - kNotesShownPerKind;
        Complain(TerminalText(line.path) + ": "
            + FillText(
                TranslatePlural("... and {1} more line like it ({2})", "... and {1} more lines like it ({2})", more),
                { std::to_string(more), KindName(kind.kind) }));
    }
    if (!isList && engine.Reader().LastStop())
        Complain(DescribeStop(line.path, *engine.Reader().LastStop()));
    if (!listError.empty()) {
        Complain(FillText(Translate("cannot read the list: {1}"), { TerminalText(listError) }));
        return kExitUsage;
    }
    if (end.interrupted) {
        Complain(Translate(InterruptDescription()));
        return kExitSignalBase + InterruptSignal();
    }
    if (end.ok == 0 && end.errors == 0) {
        Complain(FillText(isList ? Translate("nothing checked: {1} holds no path")
                                 : Translate("nothing checked: {1} holds no line the reader checks"),
            { TerminalText(line.path) }));
        return kExitUsage;
    }
    if (line.strict && notes > 0) {
        Complain(FillText(TranslatePlural("--strict: {1} manifest note", "--strict: {1} manifest notes", notes),
            { std::to_string(notes) }));
        return kExitUsage;
    }
    return end.errors > 0 ? kExitErrors : kExitClean;
}

} // namespace tessarin
