#include "TempTree.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tessarin::test {

TempTree::TempTree()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_root = buffer.data();
}

std::string TempTree::rootText() const
{
    return m_root.string();
}

std::filesystem::path TempTree::pathOf(std::string_view relative) const
{
    return m_root / std::filesystem::path(relative);
}

void TempTree::setAttributes(std::string_view, std::uint32_t) const
{
    throw std::logic_error("file attributes are for Windows trees");
}

TempTree::~TempTree()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::filesystem::path TempTree::file(std::string_view relative, std::string_view content,
                                     std::optional<std::filesystem::perms> perms) const
{
    const std::filesystem::path path = pathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    out.close();
    if (perms)
        std::filesystem::permissions(path, *perms);
    return path;
}

std::filesystem::path TempTree::folder(std::string_view relative) const
{
    const std::filesystem::path path = pathOf(relative);
    std::filesystem::create_directories(path);
    return path;
}

std::filesystem::path TempTree::symlink(std::string_view relative, std::string_view target) const
{
    const std::filesystem::path path = pathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::create_symlink(std::filesystem::path(target), path);
    return path;
}

} // namespace tessarin::test
