#include "JsonLinesWriter.h"

#include "JsonText.h"

namespace tessarin {

JsonLinesWriter::JsonLinesWriter(OutputBuffer &out)
    : m_out(out)
{
}

void JsonLinesWriter::Row(bool, std::string_view status, std::string_view text)
{
    m_scratch.assign("{\"type\":\"row\",");
    AppendJsonRow(m_scratch, status, text);
    m_scratch += "}\n";
    m_out.Write(m_scratch);
}

void JsonLinesWriter::End(const RunEnd &end)
{
    m_scratch.assign("{\"type\":\"summary\",");
    AppendJsonSource(m_scratch, m_source);
    m_scratch += ',';
    AppendJsonEnd(m_scratch, end);
    m_scratch += "}\n";
    m_out.Write(m_scratch);
}

} // namespace tessarin
