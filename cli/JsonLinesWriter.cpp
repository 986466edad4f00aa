/*
 * Writes each row, each list of unlisted names and the closing summary as a JSON object on a line
 * of its own. The members come from the shared JSON helpers; braces, type and line end are added
 * here. Begin must precede End, which reads the source it stored.
 */
#include "JsonLinesWriter.h"

#include "JsonText.h"

namespace tessarin {

JsonLinesWriter::JsonLinesWriter(OutputBuffer &out)
    : m_out(out)
{
}

void JsonLinesWriter::Row(
    bool, std::string_view status, std::string_view text, const FailureReason *reason, const RowSubject &subject)
{
    // Reuses one buffer for all records, so a record is complete before its single write.
    m_scratch.assign("{\"type\":\"row\",");
    AppendJsonRow(m_scratch, status, text, subject, m_path);
    if (reason != nullptr) {
        m_scratch += ',';
        AppendJsonReason(m_scratch, *reason);
    }
    m_scratch += "}\n";
    m_out.Write(m_scratch);
}

void JsonLinesWriter::Unlisted(
    std::string_view rowText, const RowSubject &subject, const std::vector<std::string> &names)
{
    if (names.empty())
        return;
    m_scratch.assign("{\"type\":\"unlisted\",");
    AppendJsonUnlisted(m_scratch, rowText, subject, names, m_path);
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
