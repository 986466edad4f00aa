/*
 * Builds a throwaway folder tree for a test: the constructor claims a new folder, the other
 * methods fill it, and the destructor deletes it with its contents. Relative names pass through
 * one helper and are joined to m_root, and resulting paths go back to the caller as UTF-8.
 */
#include "WinTree.h"

#include "WinText.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <windows.h>

namespace tessarin::test {

namespace {

std::filesystem::path relativePath(std::string_view utf8)
{
    std::wstring wide = Wide(utf8);
    for (wchar_t &c : wide) {
        if (c == L'/')
            c = L'\\';
    }
    return std::filesystem::path(wide);
}

} // namespace

WinTree::WinTree()
{
    static std::atomic<unsigned> counter{0};
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    // A result above MAX_PATH is the size needed, with no path stored in temp.
    if (n == 0 || n > MAX_PATH)
        throw std::runtime_error("no temporary folder");
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id keeps parallel test programs apart, the atomic counter the trees within
        // one: process 1234 starts with "tessarin-test-1234-0-" and the tick count.
        const std::wstring name = L"tessarin-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(counter++) + L"-" + std::to_wstring(::GetTickCount());
        const std::filesystem::path candidate = std::filesystem::path(temp) / name;
        // Creation fails on an existing name, so success means this tree alone owns the folder and
        // may later delete it whole.
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
            m_root = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

WinTree::~WinTree()
{
    std::error_code ignored;
    // Hidden, system and read-only entries are removed too.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(m_root, ignored))
        ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(m_root, ignored);
}

std::string WinTree::rootText() const
{
    return Utf8(m_root.wstring());
}

std::string WinTree::pathText(std::string_view relative) const
{
    return Utf8((m_root / relativePath(relative)).wstring());
}

std::string WinTree::file(std::string_view relative, std::string_view content) const
{
    const std::filesystem::path path = m_root / relativePath(relative);
    // The stream creates no folders: "bin/demo.exe" needs bin first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + Utf8(path.wstring()));
    return Utf8(path.wstring());
}

std::string WinTree::folder(std::string_view relative) const
{
    const std::filesystem::path path = m_root / relativePath(relative);
    std::filesystem::create_directories(path);
    return Utf8(path.wstring());
}

void WinTree::hide(std::string_view relative, bool system) const
{
    const std::filesystem::path path = m_root / relativePath(relative);
    // The call replaces the attributes instead of adding to them, so a read-only mark set earlier
    // is lost.
    const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | (system ? FILE_ATTRIBUTE_SYSTEM : 0);
    if (!::SetFileAttributesW(path.c_str(), attributes))
        throw std::runtime_error("cannot hide " + Utf8(path.wstring()));
}

} // namespace tessarin::test
