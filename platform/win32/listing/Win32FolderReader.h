#pragma once

#include "FolderReader.h"
#include "ListingClock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tessarin::win32 {

// The text the listing cache knows a folder or a name by on Windows: its
// UTF-16 code units as the system spells them, two bytes each, so that no
// name is changed on its way to the cache and back.
std::string CacheText(std::wstring_view wide);
std::wstring WideOfCacheText(std::string_view text);

// The listing cache's reader on Windows: one FindFirstFileExW pass over a
// folder. Nothing tells a folder's size before it is listed, no folder is
// held open, and a name missing from a listing is asked live: the system may
// still match it, by letter case or by its short 8.3 name.
class Win32FolderReader final : public FolderReader {
public:
    // "/" made "\", repeated separators made one (past a leading "\\"), a
    // trailing one dropped unless it follows a drive or is the whole path:
    // the system resolves every such spelling alike.
    std::string KeyOf(std::string_view folder) const override;
    FolderRead ReadForProbes(const std::string &folder, std::size_t maxNames, std::uint64_t &calls) override;
    std::int64_t FolderBytes(const std::string &, std::uint64_t &) override { return -1; }
    bool NamesAreExact(const std::string &) override { return false; }
    bool HoldOpen(const std::string &, std::uint64_t &) override { return false; }
    void LetGo() noexcept override { }

    // Reads the folder (a wide path): every entry counted, and the names held
    // while there are no more than maxNames. A hidden or system file is
    // listed as Other: the directory search never returns one.
    static FolderRead Read(const std::wstring &folder, std::size_t maxNames);
};

// The system's tick count: it reads the system's shared page, no call into
// the kernel, and its 10 to 16 ms resolution is plenty for a bound of a second.
class TickClock final : public ListingClock {
public:
    std::int64_t NowMilliseconds() override;
};

} // namespace tessarin::win32
