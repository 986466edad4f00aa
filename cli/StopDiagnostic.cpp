#include "StopDiagnostic.h"

#include "TerminalText.h"

#include <limits>

namespace tessarin {

namespace {
constexpr std::size_t kUncut = std::numeric_limits<std::size_t>::max();
}

std::string DescribeStop(const std::string &manifestPath, const ManifestStop &stop)
{
    std::string text = TerminalText(manifestPath, kUncut) + ": ";
    if (stop.reason == StopReason::Unreadable) {
        // The platform's words begin with the path once more.
        std::string_view detail = stop.detail;
        const std::string prefix = manifestPath + ": ";
        if (detail.substr(0, prefix.size()) == prefix)
            detail.remove_prefix(prefix.size());
        text += Describe(stop.reason);
        if (!detail.empty())
            text.append(" (").append(TerminalText(detail, kUncut)).append(")");
        return text;
    }
    text += "line " + std::to_string(stop.lineNumber) + ": " + Describe(stop.reason);
    if (!stop.detail.empty())
        text.append(" (").append(TerminalText(stop.detail, kUncut)).append(")");
    text.append(": ").append(TerminalText(stop.lineText, kQuotedLineColumns));
    return text;
}

} // namespace tessarin
