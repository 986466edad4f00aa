/*
 * Writes a run as JUnit XML while the rows arrive, and fills in the totals last. Begin writes both
 * opening tags and remembers where their blank room lies; Row writes a test case or, for a file
 * count that differs, puts its unfinished text on m_held. Unlisted finishes a held count with the
 * names found, and End finishes those still held before it closes the document. Row, release and
 * End all build their text in m_scratch.
 */
#include "JunitWriter.h"

#include "Translate.h"
#include "XmlText.h"

#include <cstdio>

namespace tessarin {

namespace {

constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites";

// The counts as attributes, padded with blanks to fill the room.
std::string countsAttributes(std::int64_t tests, std::int64_t failures, std::int64_t errors, double seconds)
{
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    std::string text = " tests=\"" + std::to_string(tests) + "\" failures=\"" + std::to_string(failures)
        + "\" errors=\"" + std::to_string(errors) + "\" skipped=\"0\" time=\"" + time + '"';
    // Text longer than the room would run over the markup behind it, so nothing is returned and
    // the blanks stay, which XML allows inside a tag. Twelve tests with 3 failures in 1.5 seconds
    // take 60 bytes and get 68 blanks.
    if (text.size() > JunitWriter::kCountsRoom)
        return {};
    text.resize(JunitWriter::kCountsRoom, ' ');
    return text;
}

} // namespace

JunitWriter::JunitWriter(OutputBuffer &out)
    : m_out(out)
{
}

void JunitWriter::Begin(const RunSource &source)
{
    m_start = std::chrono::steady_clock::now();
    const std::int64_t base = m_out.Offset();
    const std::string room(base >= 0 ? kCountsRoom : 0, ' ');
    m_scratch.assign(kHeader);
    // The room begins right after what has been gathered so far: kHeader is 50 bytes, so output
    // starting at offset 0 gives 50. This holds only because the offset was read before anything
    // was written.
    if (base >= 0)
        m_suitesRoom = base + static_cast<std::int64_t>(m_scratch.size());
    m_scratch.append(room).append(">\n<testsuite name=\"");
    AppendXmlText(m_scratch, source.path, true);
    m_scratch += '"';
    if (base >= 0)
        m_suiteRoom = base + static_cast<std::int64_t>(m_scratch.size());
    m_scratch.append(room).append(">\n<properties>\n<property name=\"root\" value=\"");
    AppendXmlText(m_scratch, source.root, true);
    m_scratch
        += source.isList ? "\"/>\n<property name=\"list\" value=\"" : "\"/>\n<property name=\"manifest\" value=\"";
    AppendXmlText(m_scratch, source.path, true);
    m_scratch += "\"/>\n</properties>\n";
    m_out.Write(m_scratch);
    m_path = source.path;
    m_begun = true;
}

void JunitWriter::Row(
    bool ok, std::string_view status, std::string_view text, const FailureReason *reason, const RowSubject &subject)
{
    if (!m_begun)
        Begin({});
    ++m_tests;
    m_scratch.assign("<testcase classname=\"tessarin-check\" name=\"");
    AppendXmlText(m_scratch, text, true);
    if (ok) {
        m_scratch += "\"/>\n";
        m_out.Write(m_scratch);
        return;
    }
    ++m_failures;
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
    m_scratch += '"';
    // Only a count that found its folder's files can have names to come.
    if (reason != nullptr && reason->kind == FailureReason::Kind::CountDiffers
        && subject.check == RowSubject::Check::FileCount) {
        // The head is copied because the next row reuses m_scratch. The row is already in m_tests
        // and m_failures, so the totals do not depend on when it is released.
        m_held.push_back(HeldCount { std::string(text), m_scratch });
        return;
    }
    m_scratch += "/></testcase>\n";
    m_out.Write(m_scratch);
}

void JunitWriter::release(const HeldCount &held, const std::vector<std::string> &names)
{
    m_scratch.assign(held.head);
    if (names.empty()) {
        m_scratch += "/></testcase>\n";
    } else {
        m_scratch += '>';
        AppendXmlText(m_scratch, UnlistedNote(names), false);
        m_scratch += "</failure></testcase>\n";
    }
    m_out.Write(m_scratch);
}

void JunitWriter::Unlisted(std::string_view rowText, const RowSubject &, const std::vector<std::string> &names)
{
    // Counts left without a word (their names could not be read) lie above it.
    for (std::size_t i = m_held.size(); i-- > 0;) {
        if (m_held[i].rowText != rowText)
            continue;
        // With counts A, B and C held and names for B, C is finished without names, B with them,
        // and A stays held.
        while (m_held.size() > i + 1) {
            release(m_held.back(), {});
            m_held.pop_back();
        }
        release(m_held.back(), names);
        m_held.pop_back();
        return;
    }
    if (names.empty())
        return;
    // Escaped here, so End appends m_unlisted as it is.
    AppendXmlText(m_unlisted, std::string(rowText) + ": " + UnlistedNote(names), false);
    m_unlisted += '\n';
}

void JunitWriter::End(const RunEnd &end)
{
    if (!m_begun)
        Begin({});
    while (!m_held.empty()) {
        release(m_held.back(), {});
        m_held.pop_back();
    }
    // Cleared only now, as release uses the same buffer.
    m_scratch.clear();
    std::int64_t errors = 0;
    // A list that could not be read is a failed check of its own, so that a
    // dashboard shows it rather than an empty, passing suite.
    if (!end.error.empty()) {
        // Row counts failures only, so errors is 0 or 1 in the totals.
        ++m_tests;
        ++errors;
        m_scratch += "<testcase classname=\"tessarin-check\" name=\"";
        AppendXmlText(m_scratch, m_path, true);
        m_scratch += "\"><error type=\"unreadable\" message=\"";
        AppendXmlText(m_scratch, end.error, true);
        m_scratch += "\"/></testcase>\n";
    }
    m_scratch += "<system-out>";
    AppendXmlText(m_scratch, end.summary, false);
    m_scratch += "</system-out>\n";
    if (end.interrupted || !m_unlisted.empty()) {
        m_scratch += "<system-err>";
        m_scratch += m_unlisted;
        if (end.interrupted)
            m_scratch += Translate("interrupted: the checks after the last test case were not run");
        m_scratch += "</system-err>\n";
    }
    m_scratch += "</testsuite>\n</testsuites>\n";
    m_out.Write(m_scratch);
    // Begin sets both positions or neither, so one test covers the two tags.
    if (m_suitesRoom < 0)
        return;
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - m_start;
    const std::string counts = countsAttributes(m_tests, m_failures, errors, seconds.count());
    // The document has a single suite, so both tags take the same text.
    if (!counts.empty() && m_out.WriteAt(m_suitesRoom, counts))
        m_out.WriteAt(m_suiteRoom, counts);
}

} // namespace tessarin
