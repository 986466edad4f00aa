#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// True when the name holds "*" or "?", the two wildcard characters.
bool HasWildcards(std::string_view name);

// Matches a whole name against a pattern, character by character in the
// locale's character set: "*" any run of characters, "?" exactly one, every
// other character only itself (case-sensitive; brackets are literal).
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The same match over characters already decoded, for a caller that matches
// many names against many patterns and decodes each only once.
bool WildcardMatch(std::u32string_view pattern, std::u32string_view name);

// The text's characters as WildcardMatch reads them (a byte that does not
// decode is one character of its own).
std::u32string DecodedCharacters(std::string_view text);

} // namespace tessarin
