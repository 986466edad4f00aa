#pragma once

#include "DirectorySearch.h"

namespace tessarin::win32 {

// A name (in the ANSI code page) in UTF-16 units, each upper-cased as the
// system's comparisons that ignore letter case do, so that names the search
// takes for one are one.
std::u32string FoldedNameKey(std::string_view name);

// The directory search on Windows: FindFirstFileExW with the system's own
// name matching (letter case ignored, its wildcard rules), skipping folders,
// hidden files and system files.
class Win32DirectorySearch final : public DirectorySearch {
public:
    std::string FindFirstFile(const std::string &path) override;
    FailureReason ExplainMiss(const std::string &path) override;
    std::u32string NameKey(std::string_view name) const override { return FoldedNameKey(name); }
};

// The same search of a wide path; path is the engine's text, for errors.
std::string FindFirstNormalFile(const std::wstring &widePath, const std::string &path);

} // namespace tessarin::win32
