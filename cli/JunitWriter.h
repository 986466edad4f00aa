#pragma once

#include "OutputBuffer.h"
#include "RowSink.h"

#include <chrono>
#include <string>
#include <vector>

namespace tessarin {

// JUnit XML, so CI dashboards show a failed install check like a failed
// test: one <testcase> per check, named by its row text, an "ERROR" row
// carrying a <failure> whose type is the reason's kind word and whose message
// says the reason; the summary in <system-out>. A count that found another
// number of files waits until the reader leaves its folder, so that the
// files no line listed go into its own <failure>; its test case then follows
// those of the folder's files. Written as the rows arrive: <testsuites> and
// <testsuite> get their counts (tests, failures, errors, skipped, time) at
// the end, written over room kept blank for them, where the output can be
// written over (a regular file); a pipe gets neither the room nor the
// counts, and its readers count the test cases.
class JunitWriter final : public RowSink {
public:
    explicit JunitWriter(OutputBuffer &out);
    void Begin(const RunSource &source) override;
    void Row(bool ok, std::string_view status, std::string_view text, const FailureReason *reason,
        const RowSubject &subject) override;
    void Unlisted(std::string_view rowText, const RowSubject &subject, const std::vector<std::string> &names) override;
    void End(const RunEnd &end) override;

    // The room kept for the counts in each opening tag, in bytes.
    static constexpr std::size_t kCountsRoom = 128;

private:
    // A failed count's test case, written up to the end of its failure's tag.
    struct HeldCount {
        std::string rowText;
        std::string head;
    };
    void release(const HeldCount &held, const std::vector<std::string> &names);

    OutputBuffer &m_out;
    std::string m_scratch;
    std::string m_path; // the manifest or list, for a test case of its own
    std::vector<HeldCount> m_held; // innermost last, as the reader leaves them
    std::string m_unlisted; // names for no count held, for <system-err>
    bool m_begun = false;
    std::int64_t m_suitesRoom = -1; // where the room of each tag begins; -1 without room
    std::int64_t m_suiteRoom = -1;
    std::int64_t m_tests = 0;
    std::int64_t m_failures = 0;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace tessarin
