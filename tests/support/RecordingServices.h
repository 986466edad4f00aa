#pragma once

#include "DirectorySearch.h"
#include "FileSystem.h"
#include "ReadAheadHints.h"

#include <mutex>
#include <string>
#include <vector>

namespace tessarin::test {

// The paths asked of the services, in the order asked: what a run probed.
// Safe from a thread reading ahead.
class ProbeRecord {
public:
    void Add(const std::string &path)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_paths.push_back(path);
    }
    std::vector<std::string> Paths() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_paths;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_paths;
};

// A file system that records every path it is asked about, then asks the
// real one: the manifest it opens, the folders it finds and counts.
class RecordingFileSystem final : public FileSystem {
public:
    RecordingFileSystem(FileSystem &real, ProbeRecord &record)
        : m_real(real)
        , m_record(record)
    {
    }

    std::unique_ptr<TextStream> OpenTextStream(const std::string &path) override
    {
        m_record.Add(path);
        return m_real.OpenTextStream(path);
    }
    bool FolderExists(const std::string &path) override
    {
        m_record.Add(path);
        return m_real.FolderExists(path);
    }
    std::unique_ptr<Folder> GetFolder(const std::string &path) override
    {
        m_record.Add(path);
        return m_real.GetFolder(path);
    }
    bool FolderExistsOrExplain(const std::string &path, FailureReason &why) override
    {
        m_record.Add(path);
        return m_real.FolderExistsOrExplain(path, why);
    }
    std::unique_ptr<Folder> GetFolderOrExplain(const std::string &path, FailureReason &why) override
    {
        m_record.Add(path);
        return m_real.GetFolderOrExplain(path, why);
    }

private:
    FileSystem &m_real;
    ProbeRecord &m_record;
};

// The same for the read-ahead hints: every folder named to be listed ahead.
class RecordingHints final : public ReadAheadHints {
public:
    RecordingHints(ReadAheadHints &real, ProbeRecord &record)
        : m_real(real)
        , m_record(record)
    {
    }

    bool ListsAhead() const override { return m_real.ListsAhead(); }
    bool ListAhead(const std::string &path) override
    {
        m_record.Add(path);
        return m_real.ListAhead(path);
    }
    void ProbesAhead(const std::string &folderPath, std::size_t probes) override
    {
        m_real.ProbesAhead(folderPath, probes);
    }

private:
    ReadAheadHints &m_real;
    ProbeRecord &m_record;
};

// The same for the directory search: every file looked for or explained.
class RecordingSearch final : public DirectorySearch {
public:
    RecordingSearch(DirectorySearch &real, ProbeRecord &record)
        : m_real(real)
        , m_record(record)
    {
    }

    std::string FindFirstFile(const std::string &path) override
    {
        m_record.Add(path);
        return m_real.FindFirstFile(path);
    }
    bool FindsFile(const std::string &path) override
    {
        m_record.Add(path);
        return m_real.FindsFile(path);
    }
    FailureReason ExplainMiss(const std::string &path) override
    {
        m_record.Add(path);
        return m_real.ExplainMiss(path);
    }

private:
    DirectorySearch &m_real;
    ProbeRecord &m_record;
};

} // namespace tessarin::test
