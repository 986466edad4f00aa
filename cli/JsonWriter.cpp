/*
 * Builds a run's JSON in a scratch string and writes it out in steps: the opening members, each
 * row as it comes, then the closing ones. Row and End open the document themselves, with an empty
 * source, when Begin was not called, so what End closes has been opened.
 */
#include "JsonWriter.h"

#include "JsonText.h"

namespace tessarin {

JsonWriter::JsonWriter(OutputBuffer &out)
    : m_out(out)
{
}

void JsonWriter::Begin(const RunSource &source)
{
    m_scratch.assign(1, '{'); // not = "{": GCC 12 warns falsely of overlap there
    AppendJsonSource(m_scratch, source);
    m_scratch += ",\"rows\":[";
    m_out.Write(m_scratch);
    m_begun = true;
}

void JsonWriter::Row(
    bool, std::string_view status, std::string_view text, const FailureReason *reason, const RowSubject &subject)
{
    if (!m_begun)
        Begin({});
    // The separator goes before a row, as no row knows whether another follows; JSON allows no
    // comma after the last.
    m_scratch.assign(m_firstRow ? "\n{" : ",\n{");
    m_firstRow = false;
    AppendJsonRow(m_scratch, status, text, subject, m_path);
    if (reason != nullptr) {
        m_scratch += ',';
        AppendJsonReason(m_scratch, *reason);
    }
    m_scratch += '}';
    m_out.Write(m_scratch);
}

void JsonWriter::Unlisted(std::string_view rowText, const RowSubject &subject, const std::vector<std::string> &names)
{
    if (names.empty())
        return;
    m_unlisted += m_unlisted.empty() ? "\n{" : ",\n{";
    AppendJsonUnlisted(m_unlisted, rowText, subject, names, m_path);
    m_unlisted += '}';
}

void JsonWriter::End(const RunEnd &end)
{
    if (!m_begun)
        Begin({});
    m_scratch.assign("\n],");
    if (!m_unlisted.empty())
        m_scratch.append("\"unlisted\":[").append(m_unlisted).append("\n],");
    AppendJsonEnd(m_scratch, end);
    m_scratch += "}\n";
    m_out.Write(m_scratch);
}

} // namespace tessarin
