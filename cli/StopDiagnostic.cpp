/*
 * Builds the one-line message for a manifest whose reading ended early, from the platform's words
 * when it was unreadable and otherwise from the line where it stopped.
 */
#include "StopDiagnostic.h"

#include "TerminalText.h"
#include "Translate.h"

namespace tessarin {

std::string DescribeStop(const std::string &manifestPath, const ManifestStop &stop)
{
    std::string text = TerminalText(manifestPath) + ": ";
    if (stop.reason == StopReason::Unreadable) {
        // The platform's words begin with the path once more.
        std::string_view detail = stop.detail;
        // For the path "a.txt", the detail "a.txt: Permission denied" is cut to "Permission
        // denied", as text already begins with the path.
        const std::string prefix = manifestPath + ": ";
        if (detail.substr(0, prefix.size()) == prefix)
            detail.remove_prefix(prefix.size());
        if (detail.empty())
            return text + Describe(stop.reason);
        return text + FillText(Translate("{1} ({2})"), { Describe(stop.reason), TerminalText(detail) });
    }
    return LineDiagnostic(manifestPath, stop.lineNumber, Describe(stop.reason), stop.detail, stop.lineText);
}

std::string LineDiagnostic(const std::string &manifestPath, std::int64_t lineNumber, std::string_view what,
    std::string_view detail, std::string_view lineText)
{
    // Only the line's own text is given a column limit here, so a long line cannot crowd out the
    // reason.
    const std::string line = LineMessage(lineNumber, what, TerminalText(detail));
    return TerminalText(manifestPath) + ": "
        + FillText(Translate("{1}: {2}"), { line, TerminalText(lineText, kQuotedLineColumns) });
}

} // namespace tessarin
