#include "TextWriter.h"

namespace tessarin {

TextWriter::TextWriter(OutputBuffer &out, bool colour)
    : m_out(out)
    , m_colour(colour)
{
}

void TextWriter::Row(bool ok, std::string_view status, std::string_view text)
{
    if (m_colour && !ok) {
        m_out.Write("\x1b[31m");
        m_out.Write(status);
        m_out.Write("\x1b[0m");
    } else {
        m_out.Write(status);
    }
    m_out.Put('\t');
    m_out.Write(text);
    m_out.Put('\n');
}

void TextWriter::End(const RunEnd &end)
{
    if (end.summary.empty())
        return;
    m_out.Write(end.summary);
    m_out.Put('\n');
}

} // namespace tessarin
