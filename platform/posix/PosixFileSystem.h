#pragma once

#include "FileSystem.h"

namespace tessarin {

// The file-system service on POSIX systems. Reads only: every open is O_RDONLY.
class PosixFileSystem final : public FileSystem
{
public:
    std::unique_ptr<TextStream> OpenTextStream(const std::string &path) override;
    bool FolderExists(const std::string &path) override;
    std::unique_ptr<Folder> GetFolder(const std::string &path) override;
};

} // namespace tessarin
