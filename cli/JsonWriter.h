#pragma once

#include "OutputBuffer.h"
#include "RowSink.h"

#include <string>

namespace tessarin {

// One JSON document, written as the rows arrive:
// {"root":..,"manifest":..,"rows":[{"status":..,"text":..},...],"ok":..,
//  "errors":..,"total":..,"summary":..,"interrupted":..}
// ("list" in place of "manifest" for a plain list).
class JsonWriter final : public RowSink
{
public:
    explicit JsonWriter(OutputBuffer &out);
    void Begin(const RunSource &source) override;
    void Row(bool ok, std::string_view status, std::string_view text) override;
    void End(const RunEnd &end) override;

private:
    OutputBuffer &m_out;
    std::string m_scratch;
    bool m_begun = false;
    bool m_firstRow = true;
};

} // namespace tessarin
