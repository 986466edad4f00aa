#pragma once

#include "ContentDigest.h"
#include "DirectorySearch.h"
#include "FileSystem.h"
#include "ProgramLauncher.h"
#include "ReadAheadHints.h"
#include "Registry.h"
#include "RunMemory.h"

#include <functional>
#include <memory>
#include <string>

namespace tessarin {

// What one check engine needs from the platform: the file-system service, the
// directory search, the read-ahead hints and the run memory the engine opens
// and closes around each run, wired to share what they learn.
class CheckServices {
public:
    virtual ~CheckServices() = default;
    virtual FileSystem &fileSystem() noexcept = 0;
    virtual DirectorySearch &search() noexcept = 0;
    // nullptr when the services remember nothing between questions.
    virtual RunMemory *runMemory() noexcept = 0;
    // What the readers may tell the services of the checks to come; nullptr
    // where the services gain nothing by it.
    virtual ReadAheadHints *readAheadHints() noexcept { return nullptr; }
    // Asked while a read waits for input (a manifest on a pipe); true ends
    // the wait with a read failure, so that Ctrl-C is not held up by a writer.
    virtual void SetInterruptCheck(std::function<bool()> interrupted) = 0;
};

// This platform's composition root: each call builds a new service. The
// definitions live with the platform's backend.
std::unique_ptr<CheckServices> MakeCheckServices();
std::unique_ptr<Registry> MakeRegistry();
std::unique_ptr<ProgramLauncher> MakeProgramLauncher();
// Asks the file system afresh at every search.
std::unique_ptr<DirectorySearch> MakeDirectorySearch();
// One digest service for all the threads of a run's content checks.
std::unique_ptr<ContentDigest> MakeContentDigest();

// The folder holding the running executable, as the platform writes paths, in
// the bytes the engine reads paths in (the locale's or the ANSI code page's
// character set), with no trailing separator except for a root; "" when unknown.
std::string ExecutableFolder();

} // namespace tessarin
