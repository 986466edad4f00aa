// The composition root of the Windows build.
#include "FolderEntries.h"
#include "Platform.h"

#include <stdexcept>

namespace tessarin {

std::unique_ptr<CheckServices> MakeCheckServices()
{
    throw std::logic_error("Windows check services are not built yet");
}

std::unique_ptr<Registry> MakeRegistry()
{
    throw std::logic_error("Windows registry is not built yet");
}

std::unique_ptr<ProgramLauncher> MakeProgramLauncher()
{
    throw std::logic_error("Windows launcher is not built yet");
}

std::unique_ptr<DirectorySearch> MakeDirectorySearch()
{
    throw std::logic_error("Windows directory search is not built yet");
}

FolderContents ListFolderEntries(const std::string &)
{
    throw std::logic_error("Windows folder listing is not built yet");
}

std::string ExecutableFolder()
{
    return {};
}

} // namespace tessarin
