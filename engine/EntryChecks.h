#pragma once

#include "ContentChecks.h"
#include "DirectorySearch.h"
#include "EngineTexts.h"
#include "FileSystem.h"
#include "ResultLedger.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessarin {

// The probes: each takes a full path, asks the file system one question and
// records exactly one row with the path relative to the root.
class EntryChecks {
public:
    EntryChecks(ResultLedger &ledger, FileSystem &fileSystem, DirectorySearch &search, const EngineTexts &texts);

    // OK when an ordinary file matches the path (its last component may hold
    // wildcards). check says which line asked it, for the row's subject.
    void CheckFile(const std::string &fileName, RowSubject::Check check = RowSubject::Check::File);
    // As CheckFile, and a file found is then asked its content of: the row is
    // OK only when content() finds it as expected, ERROR with its reason
    // otherwise. content is asked only for a file found; a nullopt answer
    // (the run cancelled meanwhile) records no row.
    void CheckFileContent(const std::string &fileName, const std::function<std::optional<ContentResult>()> &content);
    // OK when a folder exists at the path. Traps nothing.
    void CheckFolder(const std::string &FolderName);
    // OK when the folder holds exactly that many files; the row carries the count suffix
    // once the folder is found.
    void CheckFileCount(const std::string &FolerName, std::int16_t ExpectFileCount);
    // OK when the folder holds exactly that many folders.
    void CheckFolderCount(const std::string &FolerName, std::int16_t ExpectFolderCount);

    // The last (length of path - length of root) characters of the path; nothing
    // tests that the path begins with the root. Throws InvalidArgumentError when
    // the path is the shorter.
    std::string RelativePath(const std::string &path) const;

    // A file count that found the folder but another number of files: its row
    // and the names it counted, for the reader to tell which no file line listed.
    struct CountMiss {
        std::int64_t row = 0;
        std::string rowText;
        std::string path; // the folder's, as the row's subject names it
        std::vector<std::string> names;
    };
    // The miss of the last CheckFileCount, once; empty when it passed or found no folder.
    std::optional<CountMiss> TakeCountMiss() { return std::exchange(m_countMiss, std::nullopt); }
    // The search the file checks ask: its rules say which names are one.
    const DirectorySearch &search() const noexcept { return m_search; }

    // Records the "ERROR" row of a path that a confined reading refuses to
    // probe, because it reaches outside the root; asks the file system nothing.
    void RecordOutsideRoot(const std::string &path, RowSubject::Check check);

private:
    // Records, absorbing a failure of the recording itself as the trapping checks do.
    void recordTrapped(Status status, const std::string &text, const FailureReason *reason, const RowSubject &subject);
    // A file not found: asks the search why, only now, and records the row.
    [[gnu::noinline]] void recordMiss(
        const std::string &fileName, const std::string &relative, RowSubject::Check check);
    // RelativePath into a buffer kept from check to check. Inlined into each
    // check: its call was a tenth of the usual file check.
    [[gnu::always_inline]] inline const std::string &relativeOf(const std::string &path);
    // Its way for a root that is not cut by bytes, or a path that does not begin with it.
    [[gnu::noinline]] const std::string &relativeByCharacters(const std::string &path);

    ResultLedger &m_ledger;
    FileSystem &m_fileSystem;
    DirectorySearch &m_search;
    const EngineTexts &m_texts;
    std::optional<CountMiss> m_countMiss;
    std::string m_relative;
};

} // namespace tessarin
