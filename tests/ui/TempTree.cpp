/*
 * Makes a uniquely named folder for each object, creates and deletes files below it, and removes
 * the whole tree on destruction.
 */
#include "TempTree.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tessarin::test {

TempTree::TempTree()
{
    // mkdtemp replaces the X's in place, so m_root can be taken from the string only after it
    // succeeds.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-ui-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_root = pattern;
}

TempTree::~TempTree()
{
    // A failed removal must not throw out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void TempTree::Write(const std::string &relative, const std::string &content) const
{
    const std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void TempTree::Remove(const std::string &relative) const
{
    std::filesystem::remove(m_root / relative);
}

} // namespace tessarin::test
