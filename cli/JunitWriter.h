#pragma once

#include "OutputBuffer.h"
#include "RowSink.h"

#include <string>

namespace tessarin {

// JUnit XML, so CI dashboards show a failed install check like a failed
// test: one <testcase> per check, named by its row text, an "ERROR" row
// carrying a <failure> whose type is the reason's kind word and whose message
// says the reason; the summary in <system-out>, and in <system-err> the files
// failed counts found that no line listed. Written as the rows
// arrive, so the <testsuite> element carries no counts: readers count the
// test cases.
class JunitWriter final : public RowSink
{
public:
    explicit JunitWriter(OutputBuffer &out);
    void Begin(const RunSource &source) override;
    void Row(bool ok, std::string_view status, std::string_view text, const FailureReason *reason) override;
    void Unlisted(std::string_view rowText, const std::vector<std::string> &names) override;
    void End(const RunEnd &end) override;

private:
    OutputBuffer &m_out;
    std::string m_scratch;
    std::string m_path; // the manifest or list, for a test case of its own
    std::string m_unlisted; // lines of <system-err>, kept for the end
    bool m_begun = false;
};

} // namespace tessarin
