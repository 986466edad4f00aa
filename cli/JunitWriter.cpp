/*
 * Writes the run as one JUnit test suite while the rows arrive. Begin opens the suite; Row and End
 * call it with an empty source if it has not run, so that the elements End closes have been
 * opened. Unlisted notes collect as text until End, since they share a single system-err element
 * after the test cases. AppendXmlText gets true for text inside an attribute and false for element
 * text.
 */
#include "JunitWriter.h"

#include "XmlText.h"

namespace tessarin {

JunitWriter::JunitWriter(OutputBuffer &out)
    : m_out(out)
{
}

void JunitWriter::Begin(const RunSource &source)
{
    m_scratch.assign("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n<testsuite name=\"");
    AppendXmlText(m_scratch, source.path, true);
    m_scratch += "\">\n<properties>\n<property name=\"root\" value=\"";
    AppendXmlText(m_scratch, source.root, true);
    m_scratch += source.isList ? "\"/>\n<property name=\"list\" value=\"" : "\"/>\n<property name=\"manifest\" value=\"";
    AppendXmlText(m_scratch, source.path, true);
    m_scratch += "\"/>\n</properties>\n";
    m_out.Write(m_scratch);
    // Kept because End needs the path as a test case name when the list could not be read.
    m_path = source.path;
    m_begun = true;
}

void JunitWriter::Row(bool ok, std::string_view status, std::string_view text, const FailureReason *reason)
{
    if (!m_begun)
        Begin({});
    m_scratch.assign("<testcase classname=\"tessarin-check\" name=\"");
    AppendXmlText(m_scratch, text, true);
    if (ok) {
        m_scratch += "\"/>\n";
    } else {
        // Without a reason the failure says what it always said.
        m_scratch += "\"><failure type=\"";
        if (reason != nullptr)
            m_scratch += KindWord(reason->kind);
        else
            AppendXmlText(m_scratch, status, true);
        m_scratch += "\" message=\"";
        if (reason != nullptr)
            AppendXmlText(m_scratch, std::string(text).append(": ").append(DescribeReason(*reason)), true);
        else
            AppendXmlText(m_scratch, text, true);
        m_scratch += "\"/></testcase>\n";
    }
    m_out.Write(m_scratch);
}

void JunitWriter::Unlisted(std::string_view rowText, const std::vector<std::string> &names)
{
    // Two names under the row text "docs" give "docs: not listed in the manifest: a.txt, b.txt".
    std::string line(rowText);
    line += ": not listed in the manifest: ";
    for (std::size_t i = 0; i < names.size(); ++i)
        line.append(i > 0 ? ", " : "").append(names[i]);
    // Escaped here, so End appends m_unlisted as it is; escaping it again would spoil the
    // entities.
    AppendXmlText(m_unlisted, line, false);
    m_unlisted += '\n';
}

void JunitWriter::End(const RunEnd &end)
{
    if (!m_begun)
        Begin({});
    m_scratch.clear();
    // A list that could not be read is a failed check of its own, so that a
    // dashboard shows it rather than an empty, passing suite.
    if (!end.error.empty()) {
        m_scratch += "<testcase classname=\"tessarin-check\" name=\"";
        AppendXmlText(m_scratch, m_path, true);
        m_scratch += "\"><error type=\"unreadable\" message=\"";
        AppendXmlText(m_scratch, end.error, true);
        m_scratch += "\"/></testcase>\n";
    }
    // In JUnit files system-out and system-err follow the last test case, so the error case above
    // has to be written first.
    m_scratch += "<system-out>";
    AppendXmlText(m_scratch, end.summary, false);
    m_scratch += "</system-out>\n";
    if (end.interrupted || !m_unlisted.empty()) {
        m_scratch += "<system-err>";
        m_scratch += m_unlisted;
        if (end.interrupted)
            m_scratch += "interrupted: the checks after the last test case were not run";
        m_scratch += "</system-err>\n";
    }
    m_scratch += "</testsuite>\n</testsuites>\n";
    m_out.Write(m_scratch);
}

} // namespace tessarin
