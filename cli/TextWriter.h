#pragma once

#include "OutputBuffer.h"
#include "RowSink.h"

namespace tessarin {

// The plain format: "STATUS<TAB>text" per row, then the summary's lines.
// With colour, "ERROR" is red (for a terminal).
class TextWriter final : public RowSink
{
public:
    TextWriter(OutputBuffer &out, bool colour);
    void Row(bool ok, std::string_view status, std::string_view text) override;
    void End(const RunEnd &end) override;

private:
    OutputBuffer &m_out;
    bool m_colour;
};

} // namespace tessarin
