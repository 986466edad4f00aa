#include "WidePath.h"

#include "WideText.h"
#include "WindowsApi.h"

namespace tessarin::win32 {

namespace {

// Room for a file name appended to a folder, as CreateDirectoryW needs.
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

bool hasPrefix(const std::wstring &path, std::wstring_view prefix)
{
    return path.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::wstring LongFormOf(std::wstring path)
{
    // \\?\ and \\.\ paths are already the system's own.
    if (path.size() < kShortPathLimit || hasPrefix(path, L"\\\\?\\") || hasPrefix(path, L"\\\\.\\"))
        return path;
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size())
        return path;
    full.resize(size);
    // The full path of a wildcard or a name keeps it: only the folders resolve.
    if (hasPrefix(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring ToWidePath(std::string_view ansiPath)
{
    return LongFormOf(AnsiToWide(ansiPath));
}

} // namespace tessarin::win32
