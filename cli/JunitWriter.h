#pragma once

#include "OutputBuffer.h"
#include "RowSink.h"

#include <string>

namespace tessarin {

// JUnit XML, so CI dashboards show a failed install check like a failed
// test: one <testcase> per check, named by its row text, an "ERROR" row
// carrying a <failure>; the summary in <system-out>. Written as the rows
// arrive, so the <testsuite> element carries no counts: readers count the
// test cases.
class JunitWriter final : public RowSink
{
public:
    explicit JunitWriter(OutputBuffer &out);
    void Begin(const RunSource &source) override;
    void Row(bool ok, std::string_view status, std::string_view text) override;
    void End(const RunEnd &end) override;

private:
    OutputBuffer &m_out;
    std::string m_scratch;
    std::string m_path; // the manifest or list, for a test case of its own
    bool m_begun = false;
};

} // namespace tessarin
