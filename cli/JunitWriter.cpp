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
    m_path = source.path;
    m_begun = true;
}

void JunitWriter::Row(bool ok, std::string_view status, std::string_view text)
{
    if (!m_begun)
        Begin({});
    m_scratch.assign("<testcase classname=\"tessarin-check\" name=\"");
    AppendXmlText(m_scratch, text, true);
    if (ok) {
        m_scratch += "\"/>\n";
    } else {
        m_scratch += "\"><failure type=\"";
        AppendXmlText(m_scratch, status, true);
        m_scratch += "\" message=\"";
        AppendXmlText(m_scratch, text, true);
        m_scratch += "\"/></testcase>\n";
    }
    m_out.Write(m_scratch);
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
    m_scratch += "<system-out>";
    AppendXmlText(m_scratch, end.summary, false);
    m_scratch += "</system-out>\n";
    if (end.interrupted)
        m_scratch += "<system-err>interrupted: the checks after the last test case were not run</system-err>\n";
    m_scratch += "</testsuite>\n</testsuites>\n";
    m_out.Write(m_scratch);
}

} // namespace tessarin
