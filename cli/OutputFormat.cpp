/*
 * Turns a format name into an OutputFormat, and that into the RowSink that writes it.
 */
#include "OutputFormat.h"

#include "JsonLinesWriter.h"
#include "JsonWriter.h"
#include "JunitWriter.h"
#include "TextWriter.h"

namespace tessarin {

std::optional<OutputFormat> ParseOutputFormat(std::string_view name)
{
    if (name == "text")
        return OutputFormat::Text;
    if (name == "json")
        return OutputFormat::Json;
    if (name == "jsonl")
        return OutputFormat::JsonLines;
    if (name == "junit")
        return OutputFormat::Junit;
    // Names match exactly, case included, so "JSON" ends up here.
    return std::nullopt;
}

std::unique_ptr<RowSink> MakeWriter(
    OutputFormat format, OutputBuffer &out, bool colour, std::function<void(const std::string &)> reasonLine)
{
    // The JSON and JUnit writers keep a reference to out, so it has to outlive them.
    switch (format) {
    case OutputFormat::Json:
        return std::make_unique<JsonWriter>(out);
    case OutputFormat::JsonLines:
        return std::make_unique<JsonLinesWriter>(out);
    case OutputFormat::Junit:
        return std::make_unique<JunitWriter>(out);
    // Leaves the switch for the return below, which also gives the function a result on the path
    // after it.
    case OutputFormat::Text:
        break;
    }
    return std::make_unique<TextWriter>(out, colour, std::move(reasonLine));
}

} // namespace tessarin
