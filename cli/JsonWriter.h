#pragma once

#include "OutputBuffer.h"
#include "RowSink.h"

#include <string>

namespace tessarin {

// One JSON document, written as the rows arrive:
// {"root":..,"manifest":..,"rows":[{"status":..,"text":..,"check":..,"path":..,"reason":{..}},...],
//  "unlisted":[{"text":..,"path":..,"names":[..]},...],"ok":..,"errors":..,"total":..,
//  "summary":..,"interrupted":..}
// ("list" in place of "manifest" for a plain list; "reason" on ERROR rows
// only; "unlisted" only when a failed count found files no line listed: the
// rows are written as they arrive, so those notes are kept for the end).
class JsonWriter final : public RowSink {
public:
    explicit JsonWriter(OutputBuffer &out);
    void Begin(const RunSource &source) override;
    void Row(bool ok, std::string_view status, std::string_view text, const FailureReason *reason,
        const RowSubject &subject) override;
    void Unlisted(std::string_view rowText, const RowSubject &subject, const std::vector<std::string> &names) override;
    void End(const RunEnd &end) override;

private:
    OutputBuffer &m_out;
    std::string m_scratch;
    std::string m_path; // a row's path, spelled for the system
    std::string m_unlisted; // the members of "unlisted", written at the end
    bool m_begun = false;
    bool m_firstRow = true;
};

} // namespace tessarin
