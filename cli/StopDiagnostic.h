#pragma once

#include "ManifestStop.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tessarin {

// The longest part of a manifest line a diagnostic quotes, in columns.
inline constexpr std::size_t kQuotedLineColumns = 80;

// One line (without its end) telling why the reading of a manifest ended
// early: the manifest, the line number, the reason and the line's text, cut
// and made safe for a terminal.
std::string DescribeStop(const std::string &manifestPath, const ManifestStop &stop);

// "MANIFEST: line N: what (detail): text" for a diagnostic about one line,
// the line's text cut and everything made safe for a terminal.
std::string LineDiagnostic(const std::string &manifestPath, std::int64_t lineNumber, std::string_view what,
    std::string_view detail, std::string_view lineText);

} // namespace tessarin
