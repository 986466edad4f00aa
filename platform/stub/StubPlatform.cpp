// The composition root of a build for a system with no backend yet. Each
// service answers with a failure that names it, so a port sees at once what
// it must provide: the file probes and the directory search (probes/ in the
// other backends), the folder listings (listing/), the registry, the program
// launch and the executable's folder (desktop/), the output channels,
// whole-file writes and the signals (console/).
#include "ContentDigest.h"
#include "LaunchError.h"
#include "Platform.h"
#include "PlatformError.h"
#include "StubServices.h"

namespace tessarin {

namespace {

class StubFileSystem final : public FileSystem {
public:
    std::unique_ptr<TextStream> OpenTextStream(const std::string &path) override
    {
        throw PlatformError(
            PlatformError::Kind::Unreadable, path, stub::kNotAvailable, stub::NotAvailable("Reading a file"));
    }

    bool FolderExists(const std::string &) override { return false; }

    bool FolderExistsOrExplain(const std::string &, FailureReason &why) override
    {
        why = ReasonForError(stub::kNotAvailable, stub::NotAvailable("Looking at a folder"));
        return false;
    }

    std::unique_ptr<Folder> GetFolder(const std::string &path) override
    {
        throw PlatformError(
            PlatformError::Kind::Unreadable, path, stub::kNotAvailable, stub::NotAvailable("Counting a folder"));
    }
};

class StubDirectorySearch final : public DirectorySearch {
public:
    std::string FindFirstFile(const std::string &) override { return {}; }

    FailureReason ExplainMiss(const std::string &) override
    {
        return ReasonForError(stub::kNotAvailable, stub::NotAvailable("Looking for a file"));
    }
};

class StubCheckServices final : public CheckServices {
public:
    FileSystem &fileSystem() noexcept override { return m_fileSystem; }
    DirectorySearch &search() noexcept override { return m_search; }
    RunMemory *runMemory() noexcept override { return nullptr; }
    void SetInterruptCheck(std::function<bool()>) override { }

private:
    StubFileSystem m_fileSystem;
    StubDirectorySearch m_search;
};

// No registry: every key is missing, as on a system that has none.
class StubRegistry final : public Registry {
public:
    RegistryResult OpenKey(RegistryKey, const std::string &, std::uint32_t, RegistryKey &) override
    {
        return kErrorFileNotFound;
    }
    RegistryResult QueryValue(
        RegistryKey, const std::string &, std::uint32_t &, std::span<std::uint8_t>, std::uint32_t &) override
    {
        return kErrorInvalidHandle;
    }
    RegistryResult CloseKey(RegistryKey) override { return kErrorInvalidHandle; }
};

class StubProgramLauncher final : public ProgramLauncher {
public:
    void Launch(const std::string &command) override
    {
        throw LaunchError(command, stub::kNotAvailable, stub::NotAvailable("Starting a program"));
    }
};

// Reads no file: every content check fails with the words that say why.
class StubContentDigest final : public ContentDigest {
public:
    std::size_t BufferBytes() const noexcept override { return 4096; }
    FileDigest Digest(const std::string & /*nativePath*/, const DigestRequest & /*request*/,
        std::span<std::byte> /*buffer*/, const std::atomic<bool> & /*stop*/) override
    {
        FileDigest digest;
        digest.failure = ReasonForError(stub::kNotAvailable, stub::NotAvailable("Reading a file's content"));
        return digest;
    }
};

} // namespace

std::unique_ptr<CheckServices> MakeCheckServices()
{
    return std::make_unique<StubCheckServices>();
}

std::unique_ptr<Registry> MakeRegistry()
{
    return std::make_unique<StubRegistry>();
}

std::unique_ptr<ProgramLauncher> MakeProgramLauncher()
{
    return std::make_unique<StubProgramLauncher>();
}

std::unique_ptr<ContentDigest> MakeContentDigest()
{
    return std::make_unique<StubContentDigest>();
}

std::unique_ptr<DirectorySearch> MakeDirectorySearch()
{
    return std::make_unique<StubDirectorySearch>();
}

std::string ExecutableFolder()
{
    return {};
}

} // namespace tessarin
