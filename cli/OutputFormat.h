#pragma once

#include "OutputBuffer.h"
#include "RowSink.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

enum class OutputFormat { Text, Json, JsonLines, Junit };

// "text", "json", "jsonl" or "junit".
std::optional<OutputFormat> ParseOutputFormat(std::string_view name);

// The writer for a format; colour applies to the text format only, the
// others being read by programs. reasonLine receives the text format's
// lines for standard error (the others carry reasons in their records).
std::unique_ptr<RowSink> MakeWriter(
    OutputFormat format, OutputBuffer &out, bool colour, std::function<void(const std::string &)> reasonLine = nullptr);

} // namespace tessarin
