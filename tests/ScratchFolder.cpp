/*
 * Makes a uniquely named folder for a test to fill with folders and files, and deletes the whole
 * tree at the end.
 */
#include "ScratchFolder.h"

#include <fstream>
#include <stdexcept>
#include <stdlib.h>

namespace tessarin {

ScratchFolder::ScratchFolder()
{
    // mkdtemp writes the chosen name over the six X's, so it needs a string it may change.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path ScratchFolder::AddFolder(const std::string &relative) const
{
    const std::filesystem::path folder = m_path / relative;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path ScratchFolder::AddFile(const std::string &relative, const std::string &content,
                                             std::filesystem::perms perms) const
{
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the content is written before the
    // permissions change.
    std::ofstream(file, std::ios::binary) << content;
    std::filesystem::permissions(file, perms);
    return file;
}

} // namespace tessarin
