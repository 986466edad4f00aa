#pragma once

#include "FailureReason.h"
#include "ResultGrid.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// What a run was asked to check, for the writers that name it.
struct RunSource {
    std::string root;
    std::string path; // the manifest or the list, as given
    bool isList = false; // a plain list rather than a manifest
};

// How a run ended, handed to the writers once after the last row.
struct RunEnd {
    std::int64_t ok = 0;
    std::int64_t errors = 0;
    std::string summary; // the engine's summary, its lines joined by "\n"
    bool interrupted = false; // ended early on the user's request
    std::string error; // why the list could not be read to its end; empty when it was
};

// Receives each result row the moment the ledger completes it, and keeps
// nothing it does not need: one implementation per output format.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void Begin(const RunSource &) { }
    // status is the status cell's text ("OK" or "ERROR"); ok says which.
    // reason: why an ERROR row failed, when the check could tell; nullptr for OK.
    // subject: what the row checked; its path lives as long as the call.
    virtual void Row(
        bool ok, std::string_view status, std::string_view text, const FailureReason *reason, const RowSubject &subject)
        = 0;
    // The files of a counted folder that no file line listed, told after the
    // count's row once the reader has left the folder. Told too, with no
    // names, for a failed count whose every file was listed: the count's row
    // then has all it will get. rowText and subject are the count's row's.
    virtual void Unlisted(std::string_view rowText, const RowSubject &subject, const std::vector<std::string> &names)
    {
        (void)rowText;
        (void)subject;
        (void)names;
    }
    virtual void End(const RunEnd &end) = 0;
};

} // namespace tessarin
