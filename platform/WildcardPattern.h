#pragma once

#include <string_view>

namespace tessarin {

// True when the name holds "*" or "?", the two wildcard characters.
bool HasWildcards(std::string_view name);

// Matches a whole name against a pattern, character by character in the
// locale's character set: "*" any run of characters, "?" exactly one, every
// other character only itself (case-sensitive; brackets are literal).
bool WildcardMatch(std::string_view pattern, std::string_view name);

} // namespace tessarin
