#pragma once

#include "ContentDigest.h"
#include "ContentRun.h"
#include "CountedFolders.h"
#include "EngineTexts.h"
#include "EntryChecks.h"
#include "FileSystem.h"
#include "LineParser.h"
#include "ManifestNote.h"
#include "ManifestStop.h"
#include "ParsedLine.h"
#include "ReadAheadHints.h"
#include "ResultLedger.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarin {

// Turns a manifest, or a plain list of relative paths, into entry checks, one
// line at a time, streaming: nothing of the file is kept past its line.
class ManifestReader {
public:
    // hints, when given, are told of the checks to come as lines are read
    // ahead of them; nullptr where the services gain nothing by it.
    ManifestReader(EntryChecks &checks, ResultLedger &ledger, FileSystem &fileSystem, const EngineTexts &texts,
        ReadAheadHints *hints = nullptr);

    // Reads the whole manifest. Never throws: a reading that ends early records
    // one "ERROR" row naming the manifest and the line (or that it is unreadable).
    void CheckFileFromXML(const std::string &strFileXML, const std::string &filePath);
    // Checks each non-blank line as a path below filePath. Errors pass to the
    // caller; one that ends the reading part way (a line too long, a failed
    // read) first records an "ERROR" row for the list, as a manifest's does.
    void CheckFileFromText(const std::string &CheckFileName, const std::string &filePath);
    // On, the list's lines are taken as find and dir /s /b print them (see
    // ListPaths), and the first absolute line not below the root draws a
    // note. Off, each line is put after filePath unchanged.
    void SetListPathForms(bool on) { m_listPathForms = on; }

    // Why the last CheckFileFromXML ended early; empty when it read to the end.
    const std::optional<ManifestStop> &LastStop() const noexcept { return m_lastStop; }

    // Asked before each line of either reader; a true answer ends the reading
    // there, quietly: no row, no stop. Unset, the readers never ask.
    void SetCancelCheck(std::function<bool()> cancelRequested) { m_cancelRequested = std::move(cancelRequested); }

    // Told of each manifest line that is passed over although it holds a tag
    // word the reader knows. Unset, the lines are not looked at for it.
    void SetNoteHandler(std::function<void(const ManifestNote &)> handler) { m_noteHandler = std::move(handler); }

    // Confined, both readers refuse every line whose path reaches outside the
    // root (see RootConfinement.h): it draws a note and an "ERROR" row, and
    // nothing is probed for it. Off by default: a stored manifest may name a
    // sibling folder of its root on purpose.
    void SetConfinedToRoot(bool confined) noexcept { m_confined = confined; }
    // Given a digest service, a manifest's digest lines are read: the file
    // line right before one is checked for its content too (see
    // ContentRun). source is asked for the service at the reading's first
    // digest line, so a manifest without any costs nothing to set up; it must
    // outlive that reading. Unset (the default), the reader passes over digest
    // lines as a reader of the format before them does, noting nothing: rows
    // as if they were deleted. threads: those reading contents, 0 for one a core.
    using DigestSource = std::function<ContentDigest *()>;
    void SetContentDigestSource(DigestSource source, unsigned threads = 0)
    {
        m_digestSource = std::move(source);
        m_contentThreads = threads;
    }
    // Called on the reading's thread every few hundredths of a second while a
    // file row waits for its content check, so that a progress line moves
    // while a big file is read and no row comes.
    void SetContentWaitHandler(std::function<void()> waiting) { m_contentWaiting = std::move(waiting); }
    // What the content checks of the reading under way have read, from the
    // checking thread (a progress line drawn as rows come); after the
    // reading, what the last one read.
    ContentBytes ContentProgress() const noexcept { return m_content ? m_content->Bytes() : m_contentDone; }
    // The bounds of nesting past which folders are not entered (see LineParser.h).
    static constexpr std::size_t kMaxFolderLevels = LineParser::kMaxFolderLevels;
    static constexpr std::size_t kMaxFolderBytes = LineParser::kMaxFolderBytes;

private:
    // Makes the line's checks, in order, then raises what ended the reading there.
    void checkLine(const ParsedLine &line, std::int64_t lineNumber);
    [[gnu::noinline]] void checkAnyLine(const ParsedLine &line, std::int64_t lineNumber);
    [[gnu::noinline]] void noteLineBytes(const ParsedLine &line, std::int64_t lineNumber);
    [[gnu::noinline]] void noteUnusedLine(const std::string &line, std::int64_t lineNumber) const;
    [[gnu::noinline]] void refuseLine(
        const std::string &lineText, const std::string &path, std::int64_t lineNumber, RowSubject::Check check);
    // With content checks on: each file line's check waits for the next
    // line, which may be its digest line.
    void startContent(TextStream &stream);
    bool contentRun();
    void endContent();
    [[gnu::always_inline]] inline void contentLine(const ParsedLine &line, std::int64_t lineNumber);
    [[gnu::noinline]] void contentAnyLine(const ParsedLine &line, std::int64_t lineNumber);
    void checkFile(const ParsedLine &line, std::int64_t lineNumber);
    [[gnu::noinline]] void digestLine(const ParsedLine &line, std::int64_t lineNumber);
    void checkPending();
    static bool isUsualFileLine(const ParsedLine &line) noexcept;
    void recordStop(const std::string &strFileXML, const std::string &suffix);
    // The manifest's own row for the line that went too deep; the reading goes on.
    [[gnu::noinline]] void recordTooDeep(const ParsedLine &line, std::int64_t lineNumber);
    bool cancelRequested() const { return m_cancelRequested && m_cancelRequested(); }

    EntryChecks &m_checks;
    ResultLedger &m_ledger;
    FileSystem &m_fileSystem;
    ReadAheadHints *m_hints;
    const EngineTexts &m_texts;
    std::optional<ManifestStop> m_lastStop;
    std::function<bool()> m_cancelRequested;
    std::function<void(const ManifestNote &)> m_noteHandler;
    CountedFolders m_counted;
    bool m_confined = false;
    std::string m_manifestPath; // of the reading under way
    std::string m_filePath; // the root's prefix, of the reading under way
    bool m_listPathForms = false;
    DigestSource m_digestSource;
    std::function<void()> m_contentWaiting;
    unsigned m_contentThreads = 0;
    bool m_contentOn = false; // in the reading under way
    std::unique_ptr<ContentRun> m_content; // of the reading under way, from its first digest line
    ContentBytes m_contentDone; // of the last reading
    bool m_preScan = false; // the manifest is a regular file, not yet pre-scanned
    bool m_afterDigest = false; // the line before was a digest line
    bool m_afterRefusedFile = false; // the line before was a file line the confined reading refused
    // The file line whose check waits for the next line; the line source
    // keeps it until the next line is read past.
    const ParsedLine *m_pending = nullptr;
    std::int64_t m_pendingLine = 0;
    unsigned m_bytesNoted = 0; // the kinds of note on the manifest's bytes made in this reading, one bit each
};

} // namespace tessarin
