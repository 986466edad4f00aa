#pragma once

#include "ManifestStop.h"

#include <string>

namespace tessarin {

// The longest part of a manifest line a diagnostic quotes, in columns.
inline constexpr std::size_t kQuotedLineColumns = 80;

// One line (without its end) telling why the reading of a manifest ended
// early: the manifest, the line number, the reason and the line's text, cut
// and made safe for a terminal.
std::string DescribeStop(const std::string &manifestPath, const ManifestStop &stop);

} // namespace tessarin
