#pragma once

#include "DirectorySearch.h"

namespace tessarin::win32 {

// The directory search on Windows: FindFirstFileExW with the system's own
// name matching (letter case ignored, its wildcard rules), skipping folders,
// hidden files and system files.
class Win32DirectorySearch final : public DirectorySearch
{
public:
    std::string FindFirstFile(const std::string &path) override;
    FailureReason ExplainMiss(const std::string &path) override;
};

// The same search of a wide path; path is the engine's text, for errors.
std::string FindFirstNormalFile(const std::wstring &widePath, const std::string &path);

} // namespace tessarin::win32
