#pragma once

// What the system's pieces of Translate share: the compiled Chinese
// catalogue, and the choice of where a text's translation comes from.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarin::catalogue {

// The translation of a text, or the form for n of a text that counts, in the
// compiled catalogue (UTF-8); nothing where it has none.
std::optional<std::string_view> Chinese(std::string_view english);
std::optional<std::string_view> ChinesePlural(std::string_view singular, std::int64_t n);

enum class Source : std::uint8_t { Written, Compiled, System };
void Use(Source source);

} // namespace tessarin::catalogue

namespace tessarin::catalogue {

// The system's own catalogue (GNU gettext where there is one), in the
// locale's character set.
const char *SystemText(const char *english);
const char *SystemPlural(const char *singular, const char *plural, std::int64_t n);

} // namespace tessarin::catalogue
