/*
 * Puts the manifest's questions to the directory search or the file system and turns the answers
 * into ledger rows. The checks cut the root from the path, ask, and pass status, text and reason
 * to recordTrapped, which absorbs a failed recording; CheckFolder records directly, so such a
 * failure reaches its caller. File checks share the buffer m_relative, whose text lasts only until
 * the next relativeOf. CheckFileCount also leaves a CountMiss, which has to be taken before the
 * next file count clears it.
 */
#include "EntryChecks.h"

#include "CharText.h"
#include "CheckError.h"
#include "PlatformError.h"

#include <cstring>
#include <exception>

namespace tessarin {

EntryChecks::EntryChecks(
    ResultLedger &ledger, FileSystem &fileSystem, DirectorySearch &search, const EngineTexts &texts)
    : m_ledger(ledger)
    , m_fileSystem(fileSystem)
    , m_search(search)
    , m_texts(texts)
{
}

std::string EntryChecks::RelativePath(const std::string &path) const
{
    const std::string &root = m_ledger.strRootPath();
    // The paths the reader builds begin with the root itself.
    if (m_ledger.RootCutsByBytes() && path.compare(0, root.size(), root) == 0)
        return path.substr(root.size());
    const CharText full(path);
    const std::size_t rootLength = m_ledger.RootLength();
    // Without the byte cut only lengths count, not the root's text: with a root length of 3,
    // "abcdef" gives "def" whatever its first three characters are. A path as long as the root
    // gives an empty text.
    if (full.size() < rootLength)
        throw InvalidArgumentError("path shorter than the root: " + path);
    return std::string(full.slice(rootLength));
}

// Gives the text RelativePath would, but assigns it into m_relative to reuse its storage. The
// reference returned changes with the next call, so a caller must finish with it first.
const std::string &EntryChecks::relativeOf(const std::string &path)
{
    const std::string &root = m_ledger.strRootPath();
    // The size test must precede memcmp, which reads root.size() bytes of the path.
    if (m_ledger.RootCutsByBytes() && path.size() >= root.size()
        && std::memcmp(path.data(), root.data(), root.size()) == 0) {
        m_relative.assign(path.data() + root.size(), path.size() - root.size());
        return m_relative;
    }
    return relativeByCharacters(path);
}

const std::string &EntryChecks::relativeByCharacters(const std::string &path)
{
    m_relative = RelativePath(path);
    return m_relative;
}

// The caller gets no sign of a row that could not be recorded. Only exceptions derived from
// std::exception are absorbed.
void EntryChecks::recordTrapped(
    Status status, const std::string &text, const FailureReason *reason, const RowSubject &subject)
{
    try {
        m_ledger.AddResultRow(status, text, reason, subject);
    } catch (const std::exception &) {
        // The recording's own failure ends this check and nothing more.
    }
}

namespace {

// A search or count that failed to answer: its error is the reason.
FailureReason reasonOfFailure(const std::exception &error)
{
    // A PlatformError keeps its error number and words for the reason; any other exception has
    // only its message to give. The two -1 stand where countReason puts the expected and found
    // numbers.
    if (const auto *platform = dynamic_cast<const PlatformError *>(&error))
        return ReasonForError(platform->errorNumber(), platform->words());
    return FailureReason { FailureReason::Kind::Unreadable, error.what(), {}, -1, -1 };
}

// The plural follows the expected number alone: "expected 1 file, found 3", but "expected 2
// folders, found 1".
FailureReason countReason(std::int64_t expected, std::int64_t found, const char *what)
{
    return FailureReason { FailureReason::Kind::CountDiffers,
        "expected " + std::to_string(expected) + " " + what + (expected == 1 ? "" : "s") + ", found "
            + std::to_string(found),
        {}, expected, found };
}

} // namespace

void EntryChecks::CheckFile(const std::string &fileName, RowSubject::Check check)
{
    const std::string &relative = relativeOf(fileName);
    bool found = false;
    try {
        found = m_search.FindsFile(fileName);
    } catch (const std::exception &error) {
        // A search that fails to answer has not found the file.
        const FailureReason why = reasonOfFailure(error);
        recordTrapped(kStatusFalse, relative, &why, RowSubject { check, relative, 0 });
        return;
    }
    if (found)
        recordTrapped(kStatusTrue, relative, nullptr, RowSubject { check, relative, 0 });
    else
        recordMiss(fileName, relative, check);
}

void EntryChecks::CheckFileContent(
    const std::string &fileName, const std::function<std::optional<ContentResult>()> &content)
{
    const std::string &relative = relativeOf(fileName);
    const RowSubject subject { RowSubject::Check::File, relative, 0 };
    bool found = false;
    try {
        found = m_search.FindsFile(fileName);
    } catch (const std::exception &error) {
        const FailureReason why = reasonOfFailure(error);
        recordTrapped(kStatusFalse, relative, &why, subject);
        return;
    }
    if (!found) {
        recordMiss(fileName, relative, RowSubject::Check::File);
        return;
    }
    // relative still refers to m_relative during this call, so content must not run another file
    // check on this object, which would overwrite the row's text.
    const std::optional<ContentResult> result = content();
    if (!result)
        return;
    // The status follows from the reason: none means that the content is as expected.
    const std::optional<FailureReason> why = ReasonFor(*result);
    recordTrapped(why ? kStatusFalse : kStatusTrue, relative, why ? &*why : nullptr, subject);
}

void EntryChecks::recordMiss(const std::string &fileName, const std::string &relative, RowSubject::Check check)
{
    FailureReason why;
    // The row is ERROR whatever happens here; a failing explanation only changes the reason it
    // carries.
    try {
        why = m_search.ExplainMiss(fileName);
    } catch (const std::exception &error) {
        why = reasonOfFailure(error);
    }
    recordTrapped(kStatusFalse, relative, &why, RowSubject { check, relative, 0 });
}

void EntryChecks::CheckFolder(const std::string &FolderName)
{
    const std::string relative = RelativePath(FolderName);
    FailureReason why;
    const bool exists = m_fileSystem.FolderExistsOrExplain(FolderName, why);
    m_ledger.AddResultRow(
        exists ? kStatusTrue : kStatusFalse, relative, &why, RowSubject { RowSubject::Check::Folder, relative, 0 });
}

void EntryChecks::CheckFileCount(const std::string &FolerName, std::int16_t ExpectFileCount)
{
    // Cleared before anything else, so that a check that passes or finds no folder cannot leave an
    // earlier folder's miss to be taken as its own.
    m_countMiss.reset();
    const std::string relative = RelativePath(FolerName);
    FailureReason why;
    const std::unique_ptr<Folder> folder = m_fileSystem.GetFolderOrExplain(FolerName, why);
    const RowSubject subject { RowSubject::Check::FileCount, relative, 0 };
    if (!folder) {
        recordTrapped(kStatusFalse, relative, &why, subject);
        return;
    }
    bool equal = false;
    // Stays -1 when the count throws, which tells a folder that cannot be counted from one with a
    // wrong count: both get an ERROR row, but only the second goes on to collect names.
    std::int64_t found = -1;
    try {
        found = folder->FilesCount();
        // The expectation is widened rather than the count narrowed: 65537 files cut to 16 bits
        // would pass for 1.
        equal = found == static_cast<std::int64_t>(ExpectFileCount);
        if (!equal)
            why = countReason(ExpectFileCount, found, "file");
    } catch (const std::exception &error) {
        // Found but not countable: reported like a wrong count.
        equal = false;
        why = reasonOfFailure(error);
    }
    const std::string text = relative + m_texts.countSuffix;
    recordTrapped(equal ? kStatusTrue : kStatusFalse, text, &why, subject);
    if (equal || found < 0)
        return;
    try {
        // LastRow has to be read before another check adds a row, and folder must still be alive
        // to give its names.
        m_countMiss = CountMiss { m_ledger.LastRow(), text, relative, folder->FileNames() };
    } catch (const std::exception &) {
        // The names are a note beside the row; without them the row stands.
    }
}

void EntryChecks::CheckFolderCount(const std::string &FolerName, std::int16_t ExpectFolderCount)
{
    const std::string relative = RelativePath(FolerName);
    bool equal = false;
    FailureReason why;
    // Opening the folder is inside the try, so an exception from it becomes an ERROR row as a
    // failed count does. Without a folder, equal stays false and why keeps what GetFolderOrExplain
    // put there.
    try {
        const std::unique_ptr<Folder> folder = m_fileSystem.GetFolderOrExplain(FolerName, why);
        if (folder) {
            const std::int64_t found = folder->SubFoldersCount();
            equal = found == static_cast<std::int64_t>(ExpectFolderCount);
            if (!equal)
                why = countReason(ExpectFolderCount, found, "folder");
        }
    } catch (const std::exception &error) {
        equal = false;
        why = reasonOfFailure(error);
    }
    recordTrapped(
        equal ? kStatusTrue : kStatusFalse, relative, &why, RowSubject { RowSubject::Check::FolderCount, relative, 0 });
}

void EntryChecks::RecordOutsideRoot(const std::string &path, RowSubject::Check check)
{
    const FailureReason why { FailureReason::Kind::OutsideRoot, {}, {}, -1, -1 };
    const std::string &relative = relativeOf(path);
    recordTrapped(kStatusFalse, relative, &why, RowSubject { check, relative, 0 });
}

} // namespace tessarin
