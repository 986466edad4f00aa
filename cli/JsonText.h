#pragma once

#include "RowSink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// How the JSON formats spell texts and the groups of members they share.

// Appends a text in the locale's character set as a JSON string, quotes
// included: decoded to UTF-8 (a byte that does not decode becomes U+FFFD),
// control characters, quotes and backslashes escaped.
void AppendJsonString(std::string &out, std::string_view localeText);

// Appends "key":value; the key is plain ASCII.
void AppendJsonMember(std::string &out, std::string_view key, std::string_view localeText);
void AppendJsonMember(std::string &out, std::string_view key, std::int64_t value);
void AppendJsonMember(std::string &out, std::string_view key, bool value);

// "root":..,"manifest":.. (or "list":..)
void AppendJsonSource(std::string &out, const RunSource &source);
// "status":..,"text":..,"check":..,"path":.. (and "line":.. on a manifest row
// that names one). path is below the root in the system's own spelling (see
// AssignRelativeNativePath), "" for the root; for a manifest row, the
// manifest's path as given. scratch is a buffer kept from row to row.
void AppendJsonRow(
    std::string &out, std::string_view status, std::string_view text, const RowSubject &subject, std::string &scratch);
// The word a check is known by in the machine-read formats.
std::string_view CheckWord(RowSubject::Check check);
// "reason":{"kind":..,"message":..,"entry":..,"expected":..,"found":..,
// "expectedSha256":..,"foundSha256":..}, the members after kind only where
// the reason has them.
void AppendJsonReason(std::string &out, const FailureReason &reason);
// "text":..,"path":..,"names":[..], text and path as the count's row has them
void AppendJsonUnlisted(std::string &out, std::string_view rowText, const RowSubject &subject,
    const std::vector<std::string> &names, std::string &scratch);
// "ok":..,"errors":..,"total":..,"summary":..,"interrupted":..
void AppendJsonEnd(std::string &out, const RunEnd &end);

} // namespace tessarin
