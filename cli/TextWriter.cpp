/*
 * Writes each row as a status and a text through m_out, and hands what explains a failure to the
 * m_reasonLine callback as whole lines. Row puts the columns out first and then calls tellReason,
 * so a row is in the buffer before its reason is told. Columns and summary go out as given; the
 * lines for the callback pass through TerminalText.
 */
#include "TextWriter.h"

#include "TerminalText.h"

namespace tessarin {

TextWriter::TextWriter(OutputBuffer &out, bool colour, std::function<void(const std::string &)> reasonLine)
    : m_out(out)
    , m_colour(colour)
    , m_reasonLine(std::move(reasonLine))
{
}

std::string ReasonLine(std::string_view text, const FailureReason &reason)
{
    return "ERROR " + TerminalText(text) + ": " + TerminalText(DescribeReason(reason));
}

std::string UnlistedLine(std::string_view rowText, const std::vector<std::string> &names)
{
    return TerminalText(rowText) + ": " + UnlistedNote(names, [](std::string_view name) { return TerminalText(name); });
}

void TextWriter::Row(
    bool ok, std::string_view status, std::string_view text, const FailureReason *reason, const RowSubject &)
{
    // The escape codes enclose the status alone; tab and text come after the reset and keep the
    // terminal's usual colour.
    if (m_colour && !ok) {
        m_out.Write("\x1b[31m");
        m_out.Write(status);
        m_out.Write("\x1b[0m");
        m_out.Put('\t');
        m_out.Write(text);
        m_out.Put('\n');
    } else {
        m_out.WriteLine(status, '\t', text);
    }
    if (reason != nullptr)
        tellReason(text, *reason);
}

void TextWriter::tellReason(std::string_view text, const FailureReason &reason)
{
    // The manifest's own row is told by the checker's line on why its
    // reading stopped, with the line's number and text.
    if (m_reasonLine && reason.kind != FailureReason::Kind::BadManifest)
        m_reasonLine(ReasonLine(text, reason));
}

void TextWriter::Unlisted(std::string_view rowText, const RowSubject &, const std::vector<std::string> &names)
{
    // Without a callback, or with no names, the line is not even built.
    if (m_reasonLine && !names.empty())
        m_reasonLine(UnlistedLine(rowText, names));
}

void TextWriter::End(const RunEnd &end)
{
    // An empty summary adds no blank line.
    if (end.summary.empty())
        return;
    m_out.Write(end.summary);
    m_out.Put('\n');
}

} // namespace tessarin
