#pragma once

#include "OutputBuffer.h"
#include "RowSink.h"

#include <string>

namespace tessarin {

// One JSON record a line, for log forwarders: {"type":"row","status":..,
// "text":..,"check":..,"path":..} per row (see AppendJsonRow) ("reason":{..} added on an ERROR row), a
// {"type":"unlisted","text":..,"path":..,"names":[..]} once the reader leaves a folder
// whose failed count found files no line listed, and a last {"type":"summary","root":..,"manifest":..,
// "ok":..,"errors":..,"total":..,"summary":..,"interrupted":..}.
class JsonLinesWriter final : public RowSink {
public:
    explicit JsonLinesWriter(OutputBuffer &out);
    void Begin(const RunSource &source) override { m_source = source; }
    void Row(bool ok, std::string_view status, std::string_view text, const FailureReason *reason,
        const RowSubject &subject) override;
    void Unlisted(std::string_view rowText, const RowSubject &subject, const std::vector<std::string> &names) override;
    void End(const RunEnd &end) override;

private:
    OutputBuffer &m_out;
    std::string m_scratch;
    std::string m_path; // a row's path, spelled for the system
    RunSource m_source;
};

} // namespace tessarin
