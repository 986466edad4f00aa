#pragma once

#include "EngineHarness.h"
#include "TempTree.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tessarin::test {

// The entry checks' table: cases every platform shares, and each platform's
// own where its file system differs (letter case, links, hidden and system
// files).
enum class Check { File, Folder, FileCount, FolderCount };

struct EntryCase {
    const char *name;
    Check check;
    std::string relative; // below the root, with "\" separators
    std::int16_t expected;
    ShownRow row;
    // The row's reason as ShortReason gives it; without a "(" only its kind
    // and entry are compared, the message being the platform's. "" for none.
    std::string reason {};
    // Where Wine answers otherwise than Windows documents: why the case is skipped there.
    const char *wineDiffers = nullptr;
};

inline void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << c.name;
}

// The count suffix.
inline const std::string S = "(文件个数)";

// Adds the platform's own entries to bin, which already holds demo.exe,
// core.dll, .hidden, [ab].txt and the folder sub: with them bin counts 6
// files and 2 folders on every platform.
void AddPlatformEntries(const TempTree &tree);
std::vector<EntryCase> PlatformEntryCases();

} // namespace tessarin::test
