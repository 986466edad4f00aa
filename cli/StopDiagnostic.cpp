/*
 * Turns a manifest stop into one line of text, with a short form for an unreadable manifest that
 * has no line number or quoted line.
 */
#include "StopDiagnostic.h"

#include "TerminalText.h"

namespace tessarin {

std::string DescribeStop(const std::string &manifestPath, const ManifestStop &stop)
{
    std::string text = TerminalText(manifestPath) + ": ";
    if (stop.reason == StopReason::Unreadable) {
        // The platform's words begin with the path once more.
        std::string_view detail = stop.detail;
        // With the path "a/m.xml", a detail of "a/m.xml: Permission denied" keeps just its last
        // part; a detail that does not begin with the path stays whole.
        const std::string prefix = manifestPath + ": ";
        if (detail.substr(0, prefix.size()) == prefix)
            detail.remove_prefix(prefix.size());
        text += Describe(stop.reason);
        if (!detail.empty())
            text.append(" (").append(TerminalText(detail)).append(")");
        return text;
    }
    text += "line " + std::to_string(stop.lineNumber) + ": " + Describe(stop.reason);
    if (!stop.detail.empty())
        text.append(" (").append(TerminalText(stop.detail)).append(")");
    text.append(": ").append(TerminalText(stop.lineText, kQuotedLineColumns));
    return text;
}

} // namespace tessarin
