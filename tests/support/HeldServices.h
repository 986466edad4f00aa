#pragma once

#include "FileSystem.h"
#include "Platform.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tessarin::test {

// Where a run stops until the test lets it go on: a slow disk, as long as the
// test needs. Only the first pass waits; later ones (a second run) go through.
class RunGate {
public:
    // The run's thread, at the manifest's opening. A run that holds the
    // test's own thread goes on after a while, so that the test fails, not hangs.
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_passes;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_open || m_passes > 1; });
    }
    // True once a run waits at the gate, within the time.
    bool WaitReached(std::chrono::milliseconds within = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, within, [this] { return m_passes > 0; });
    }
    bool Reached()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_passes > 0;
    }
    void Open()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // How many runs came to the gate.
    int Passes()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_passes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_passes = 0;
    bool m_open = false;
};

// This system's file system, whose manifest opening waits at a gate.
class HeldFileSystem final : public FileSystem {
public:
    HeldFileSystem(FileSystem &real, RunGate &gate)
        : m_real(real)
        , m_gate(gate)
    {
    }

    std::unique_ptr<TextStream> OpenTextStream(const std::string &path) override
    {
        m_gate.Pass();
        return m_real.OpenTextStream(path);
    }
    bool FolderExists(const std::string &path) override { return m_real.FolderExists(path); }
    std::unique_ptr<Folder> GetFolder(const std::string &path) override { return m_real.GetFolder(path); }
    std::string AbsolutePath(const std::string &path) const override { return m_real.AbsolutePath(path); }
    bool IsAbsolutePath(std::string_view path) const override { return m_real.IsAbsolutePath(path); }
    bool PathsIgnoreCase() const override { return m_real.PathsIgnoreCase(); }
    bool FolderExistsOrExplain(const std::string &path, FailureReason &why) override
    {
        return m_real.FolderExistsOrExplain(path, why);
    }
    std::unique_ptr<Folder> GetFolderOrExplain(const std::string &path, FailureReason &why) override
    {
        return m_real.GetFolderOrExplain(path, why);
    }

private:
    FileSystem &m_real;
    RunGate &m_gate;
};

// This system's check services, their file system held at the gate.
class HeldServices final : public CheckServices {
public:
    explicit HeldServices(RunGate &gate)
        : m_real(MakeCheckServices())
        , m_held(m_real->fileSystem(), gate)
    {
    }

    FileSystem &fileSystem() noexcept override { return m_held; }
    DirectorySearch &search() noexcept override { return m_real->search(); }
    RunMemory *runMemory() noexcept override { return m_real->runMemory(); }
    ReadAheadHints *readAheadHints() noexcept override { return m_real->readAheadHints(); }
    void SetInterruptCheck(std::function<bool()> interrupted) override
    {
        m_real->SetInterruptCheck(std::move(interrupted));
    }

private:
    std::unique_ptr<CheckServices> m_real;
    HeldFileSystem m_held;
};

} // namespace tessarin::test
