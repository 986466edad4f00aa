#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin::test {

// A real folder tree under a fresh temporary folder, removed again at the end,
// whatever its depth and whatever permissions a test gave its folders.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

    const std::filesystem::path &root() const { return m_root; }
    // The root as the engine takes it: a plain text without a trailing
    // separator, in the platform's character set.
    std::string rootText() const;

    // Paths below the root are written in UTF-8 with "/" separators.
    // Creates a file (and its parent folders) with the given content and, when
    // given, permission bits (POSIX only).
    std::filesystem::path file(std::string_view relative, std::string_view content = {},
        std::optional<std::filesystem::perms> perms = std::nullopt) const;
    std::filesystem::path folder(std::string_view relative) const;
    std::filesystem::path symlink(std::string_view relative, std::string_view target) const;
    // A chain of folders below relative, each named component, until the
    // chain's own path passes minBytes: deeper than one system call can name,
    // so it is made from descriptors. Returns the chain's path below the
    // root, "/" between components, and leaves file(s) below it to fileAt.
    std::string deepFolders(std::string_view relative, std::string_view component, std::size_t minBytes) const;
    // Creates a file at a path below the root of any length.
    void fileAt(std::string_view relative) const;
    // Whether an entry (a link too, wherever it leads) is at the path, by
    // the system's sense of the same name.
    bool exists(std::string_view relative) const;
    // Windows only: sets an entry's attributes (hidden, system, ...).
    void setAttributes(std::string_view relative, std::uint32_t attributes) const;

private:
    std::filesystem::path pathOf(std::string_view relative) const;

    std::filesystem::path m_root;
};

} // namespace tessarin::test
