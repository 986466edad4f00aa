#include "EntryChecks.h"

#include "CharText.h"
#include "CheckError.h"

#include <exception>

namespace tessarin {

EntryChecks::EntryChecks(ResultLedger &ledger, FileSystem &fileSystem, DirectorySearch &search, const EngineTexts &texts)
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
    if (full.size() < rootLength)
        throw InvalidArgumentError("path shorter than the root: " + path);
    return std::string(full.slice(rootLength));
}

void EntryChecks::recordTrapped(Status status, const std::string &text)
{
    try {
        m_ledger.AddResultRow(status, text);
    } catch (const std::exception &) {
        // The recording's own failure ends this check and nothing more.
    }
}

void EntryChecks::CheckFile(const std::string &fileName)
{
    const std::string relative = RelativePath(fileName);
    bool found = false;
    try {
        found = !m_search.FindFirstFile(fileName).empty();
    } catch (const std::exception &) {
        // A search that fails to answer has not found the file.
        found = false;
    }
    recordTrapped(found ? kStatusTrue : kStatusFalse, relative);
}

void EntryChecks::CheckFolder(const std::string &FolderName)
{
    const std::string relative = RelativePath(FolderName);
    m_ledger.AddResultRow(m_fileSystem.FolderExists(FolderName) ? kStatusTrue : kStatusFalse, relative);
}

void EntryChecks::CheckFileCount(const std::string &FolerName, std::int16_t ExpectFileCount)
{
    const std::string relative = RelativePath(FolerName);
    std::unique_ptr<Folder> folder;
    try {
        folder = m_fileSystem.GetFolder(FolerName);
    } catch (const std::exception &) {
        recordTrapped(kStatusFalse, relative);
        return;
    }
    bool equal = false;
    try {
        equal = folder->FilesCount() == static_cast<std::int64_t>(ExpectFileCount);
    } catch (const std::exception &) {
        // Found but not countable: reported like a wrong count.
        equal = false;
    }
    recordTrapped(equal ? kStatusTrue : kStatusFalse, relative + m_texts.countSuffix);
}

void EntryChecks::CheckFolderCount(const std::string &FolerName, std::int16_t ExpectFolderCount)
{
    const std::string relative = RelativePath(FolerName);
    bool equal = false;
    try {
        equal = m_fileSystem.GetFolder(FolerName)->SubFoldersCount() == static_cast<std::int64_t>(ExpectFolderCount);
    } catch (const std::exception &) {
        equal = false;
    }
    recordTrapped(equal ? kStatusTrue : kStatusFalse, relative);
}

} // namespace tessarin
