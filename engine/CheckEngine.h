#pragma once

#include "DirectorySearch.h"
#include "EngineTexts.h"
#include "EntryChecks.h"
#include "FileSystem.h"
#include "ManifestNotesSeen.h"
#include "ManifestReader.h"
#include "ReadAheadHints.h"
#include "ResultGrid.h"
#include "ResultLedger.h"
#include "RunMemory.h"

#include <cstdint>
#include <string>

namespace tessarin {

// What a run hands back for the summary label.
struct RunSummary {
    std::string text; // may hold a carriage return between its two lines
    bool red = false; // true when the run found errors
};

// The check engine: the run, the ledger, both readers and the four entry
// checks, over a grid and the platform services it is given.
class CheckEngine {
public:
    // runMemory, when given, is told where each run begins and ends, so that
    // what the platform services remember never outlives a run; hints, when
    // given, are told of the checks to come as the readers read ahead.
    CheckEngine(ResultGrid &grid, FileSystem &fileSystem, DirectorySearch &search, RunMemory *runMemory = nullptr,
        ReadAheadHints *hints = nullptr);
    CheckEngine(const CheckEngine &) = delete;
    CheckEngine &operator=(const CheckEngine &) = delete;

    // One press of the check button, from the texts of the path and manifest boxes.
    RunSummary Run(const std::string &pathText, const std::string &xmlText);
    // The same run with the plain-list reader in place of the manifest's. That
    // reader traps nothing: its errors pass out, the rows so far recorded, and
    // Summary() then gives the summary.
    void RunList(const std::string &pathText, const std::string &listPath);

    void CheckFile(const std::string &fileName) { m_checks.CheckFile(fileName); }
    void CheckFolder(const std::string &FolderName) { m_checks.CheckFolder(FolderName); }
    void CheckFileCount(const std::string &FolerName, std::int16_t ExpectFileCount)
    {
        m_checks.CheckFileCount(FolerName, ExpectFileCount);
    }
    void CheckFolderCount(const std::string &FolerName, std::int16_t ExpectFolderCount)
    {
        m_checks.CheckFolderCount(FolerName, ExpectFolderCount);
    }
    void CheckFileFromXML(const std::string &strFileXML, const std::string &filePath)
    {
        m_reader.CheckFileFromXML(strFileXML, filePath);
    }
    void CheckFileFromText(const std::string &CheckFileName, const std::string &filePath)
    {
        m_reader.CheckFileFromText(CheckFileName, filePath);
    }

    const ResultLedger &Ledger() const noexcept { return m_ledger; }
    ResultLedger &Ledger() noexcept { return m_ledger; }
    const ManifestReader &Reader() const noexcept { return m_reader; }
    // See ManifestReader::SetCancelCheck: lets a long run be ended between lines.
    void SetCancelCheck(std::function<bool()> cancelRequested) { m_reader.SetCancelCheck(std::move(cancelRequested)); }
    // See ManifestReader::SetNoteHandler.
    void SetNoteHandler(std::function<void(const ManifestNote &)> handler);
    // On, a run of a manifest that yields no check records one ERROR row
    // naming it, as for one that cannot be read, its reason the first notes
    // on its lines: in a window the grid is all a user sees. Off (the
    // checker, which says so on stderr instead), such a run records nothing.
    void SetNoCheckRow(bool on);
    // See ManifestReader::SetContentDigestSource.
    void SetContentDigestSource(ManifestReader::DigestSource source, unsigned threads = 0)
    {
        m_reader.SetContentDigestSource(std::move(source), threads);
    }
    // The same with a service made already; nullptr: content checks off.
    void SetContentDigest(ContentDigest *digest, unsigned threads = 0)
    {
        m_reader.SetContentDigestSource(
            digest != nullptr ? ManifestReader::DigestSource([digest] { return digest; }) : nullptr, threads);
    }
    // See ManifestReader::SetContentWaitHandler.
    void SetContentWaitHandler(std::function<void()> waiting) { m_reader.SetContentWaitHandler(std::move(waiting)); }
    // The bytes the run's content checks have read and are to read, for a
    // progress line drawn as the rows come (on the thread that runs).
    ContentBytes ContentProgress() const noexcept { return m_reader.ContentProgress(); }
    // See ManifestReader::SetConfinedToRoot.
    void SetConfinedToRoot(bool confined) noexcept { m_reader.SetConfinedToRoot(confined); }
    // See ManifestReader::SetListPathForms: on for the checker, whose lists
    // come from find and dir /s /b; the windows read lists as stored.
    void SetListPathForms(bool on) { m_reader.SetListPathForms(on); }

    // The summary of the counters as they stand.
    RunSummary Summary() const;

private:
    void startRun(const std::string &pathText);
    void installNoteHandler();
    void recordNoCheck(const std::string &xmlText);

    EngineTexts m_texts;
    ResultLedger m_ledger;
    EntryChecks m_checks;
    ManifestReader m_reader;
    RunMemory *m_runMemory;
    std::function<void(const ManifestNote &)> m_noteHandler;
    bool m_noCheckRow = false;
    ManifestNotesSeen m_notesSeen;
};

} // namespace tessarin
