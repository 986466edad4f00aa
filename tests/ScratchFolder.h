#pragma once

#include <filesystem>
#include <string>

namespace tessarin {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    // Creates the folder (and those above it) below this one; returns its full path.
    std::filesystem::path AddFolder(const std::string &relative) const;
    // Writes a file below this one with the given permission bits; returns its full path.
    std::filesystem::path AddFile(const std::string &relative, const std::string &content = {},
                                  std::filesystem::perms perms = std::filesystem::perms::owner_read
                                                                 | std::filesystem::perms::owner_write) const;

private:
    std::filesystem::path m_path;
};

} // namespace tessarin
