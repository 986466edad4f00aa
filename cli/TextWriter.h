#pragma once

#include "OutputBuffer.h"
#include "RowSink.h"

#include <functional>
#include <string>

namespace tessarin {

// The plain format: "STATUS<TAB>text" per row, then the summary's lines.
// With colour, "ERROR" is red (for a terminal). The reason of each ERROR row,
// and the files a failed count found unlisted, go as one line each to
// reasonLine (standard error), so the two columns stay as they are.
class TextWriter final : public RowSink {
public:
    TextWriter(OutputBuffer &out, bool colour, std::function<void(const std::string &)> reasonLine = nullptr);
    void Row(bool ok, std::string_view status, std::string_view text, const FailureReason *reason,
        const RowSubject &subject) override;
    void Unlisted(std::string_view rowText, const RowSubject &subject, const std::vector<std::string> &names) override;
    void End(const RunEnd &end) override;

private:
    // Apart from Row, which runs for every row, so that the usual row keeps a small frame.
    [[gnu::noinline]] void tellReason(std::string_view text, const FailureReason &reason);

    OutputBuffer &m_out;
    bool m_colour;
    std::function<void(const std::string &)> m_reasonLine;
};

// The line a reason is told in: "ERROR <text>: <reason>", made safe for a terminal.
std::string ReasonLine(std::string_view text, const FailureReason &reason);
// "<text>: not listed in the manifest: a, b", made safe for a terminal.
std::string UnlistedLine(std::string_view rowText, const std::vector<std::string> &names);

} // namespace tessarin
