#pragma once

#include "FolderListing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

struct EntryCounts {
    std::int64_t files = 0; // everything that is not a folder after following links
    std::int64_t folders = 0; // folders after following links
};

// One pass over a folder, as a count or the probes into it need it.
struct FolderRead {
    int error = 0; // the system's error of the open or the listing, 0 when read to the end
    bool openFailed = false;
    bool absent = false; // the open found no folder there: every name in it is missing
    bool tooLarge = false; // more names than may be held: the listing is incomplete
    bool reached = false; // a lookup in the folder got past its permissions
    std::string failedEntry; // the entry whose type could not be learnt, when that stopped the pass
    std::unique_ptr<FolderListing> listing = std::make_unique<FolderListing>();
    EntryCounts counts;
};

// What the listing cache asks of one system: what one listing of one folder
// yields, and the little it needs to know around it. The folder text is the
// reader's own spelling of the folder: on POSIX its bytes, on Windows its
// UTF-16 code units; so are the names in its listings.
class FolderReader {
public:
    virtual ~FolderReader() = default;
    // The folder's key: spellings the system resolves alike share one.
    virtual std::string KeyOf(std::string_view folder) const = 0;
    // The folder listed for the probes into it, holding at most maxNames
    // names. calls counts the system calls made for the probes.
    virtual FolderRead ReadForProbes(const std::string &folder, std::size_t maxNames, std::uint64_t &calls) = 0;
    // The folder's size in bytes where one call tells it; -1 when the path
    // names no folder or the system tells no size.
    virtual std::int64_t FolderBytes(const std::string &folder, std::uint64_t &calls) = 0;
    // True when a name missing from the folder's listing is missing from the
    // folder; false when unsure, and the miss is then asked live.
    virtual bool NamesAreExact(const std::string &folder) = 0;
    // Holds the folder open for the probes asked live into it, letting go of
    // the one held before; false, holding none, when it cannot.
    virtual bool HoldOpen(const std::string &folder, std::uint64_t &calls) = 0;
    virtual void LetGo() noexcept = 0;
};

// Listings made ahead of the counts that read them, where a system makes
// them (on Linux, on worker threads).
class ListingsAhead {
public:
    // A listing made ahead, with when and after how many input waits it was
    // asked for (its work began no earlier, so its age is never understated).
    struct Done {
        FolderRead read;
        std::uint64_t statCalls = 0;
        std::int64_t askedAt = 0;
        std::uint64_t waitsBefore = 0;
    };

    virtual ~ListingsAhead() = default;
    // Has the folder listed; true once the listings made ahead fall behind.
    virtual bool Ask(const std::string &folder, std::int64_t now, std::uint64_t waits) = 0;
    // The folder's listing when one was asked for and is done; the ones
    // asked for before it and not taken are passed.
    virtual std::optional<Done> Take(const std::string &folder) = 0;
    // Drops everything, for the end of a run.
    virtual void Clear() = 0;
};

} // namespace tessarin
