#pragma once

#include <filesystem>
#include <string>

namespace tessarin::test {

// A real folder tree under the system's temporary folder, removed afterwards.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

    const std::filesystem::path &Root() const noexcept { return m_root; }
    // Writes a file below the root, making its folders.
    void Write(const std::string &relative, const std::string &content = {}) const;
    void Remove(const std::string &relative) const;

private:
    std::filesystem::path m_root;
};

} // namespace tessarin::test
