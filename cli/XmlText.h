#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// Appends a text in the locale's character set as UTF-8 XML character data
// (attribute says whether it stands in a double-quoted attribute value).
// Markup characters become entities; tab, line feed and carriage return
// become character references where a parser would otherwise change them.
// What XML 1.0 cannot hold at all (other control characters, U+FFFE, U+FFFF)
// and bytes that do not decode become U+FFFD.
void AppendXmlText(std::string &out, std::string_view localeText, bool attribute);

} // namespace tessarin
