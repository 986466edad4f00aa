#include "JsonText.h"

#include "LocaleEncoding.h"

#include <nlohmann/json.hpp>

namespace tessarin {

void AppendJsonString(std::string &out, std::string_view localeText)
{
    // The conversion already replaced what does not decode; "replace" keeps
    // the serializer from throwing should anything slip through regardless.
    const nlohmann::json value = LocaleToUtf8(localeText);
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendJsonMember(std::string &out, std::string_view key, std::string_view localeText)
{
    out.append("\"").append(key).append("\":");
    AppendJsonString(out, localeText);
}

void AppendJsonMember(std::string &out, std::string_view key, std::int64_t value)
{
    out.append("\"").append(key).append("\":").append(std::to_string(value));
}

void AppendJsonMember(std::string &out, std::string_view key, bool value)
{
    out.append("\"").append(key).append("\":").append(value ? "true" : "false");
}

void AppendJsonSource(std::string &out, const RunSource &source)
{
    AppendJsonMember(out, "root", source.root);
    out += ',';
    AppendJsonMember(out, source.isList ? "list" : "manifest", source.path);
}

void AppendJsonRow(std::string &out, std::string_view status, std::string_view text)
{
    AppendJsonMember(out, "status", status);
    out += ',';
    AppendJsonMember(out, "text", text);
}

void AppendJsonEnd(std::string &out, const RunEnd &end)
{
    AppendJsonMember(out, "ok", end.ok);
    out += ',';
    AppendJsonMember(out, "errors", end.errors);
    out += ',';
    AppendJsonMember(out, "total", end.ok + end.errors);
    out += ',';
    AppendJsonMember(out, "summary", end.summary);
    out += ',';
    AppendJsonMember(out, "interrupted", end.interrupted);
}

} // namespace tessarin
