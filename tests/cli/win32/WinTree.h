#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessarin::test {

// A real folder tree under a fresh temporary folder, made and removed through
// the wide-character API, so Chinese names are the names the system stores.
class WinTree
{
public:
    WinTree();
    ~WinTree();
    WinTree(const WinTree &) = delete;
    WinTree &operator=(const WinTree &) = delete;

    const std::filesystem::path &root() const { return m_root; }
    // Paths in UTF-8, as the tests write them.
    std::string rootText() const;
    std::string pathText(std::string_view relative) const;

    // relative is UTF-8 with "/" or "\" between its parts; content is written
    // byte for byte. Returns the file's path in UTF-8.
    std::string file(std::string_view relative, std::string_view content = {}) const;
    std::string folder(std::string_view relative) const;
    // Marks an entry hidden (and, when asked, system) with SetFileAttributesW.
    void hide(std::string_view relative, bool system = false) const;

private:
    std::filesystem::path m_root;
};

} // namespace tessarin::test
