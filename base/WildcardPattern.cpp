/*
 * Matches names against "*" and "?" by whole characters. Both WildcardMatch forms run the same
 * template: one decodes its arguments at each call, the other takes what DecodedCharacters made
 * beforehand.
 */
#include "WildcardPattern.h"

#include "CharText.h"

namespace tessarin {

bool HasWildcards(std::string_view name)
{
    for (const char c : name) {
        if (c == '*' || c == '?')
            return true;
    }
    return false;
}

namespace {

// Greedy match with one backtrack point: linear in practice, never exponential.
template <typename Pattern, typename Name> bool matchCharacters(const Pattern &p, const Name &n)
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t pi = 0, ni = 0;
    std::size_t starP = none, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == U'*') {
            // The star takes nothing at first. A later star replaces this one as the point to
            // return to, because whatever an earlier star could still take, the later one can take
            // too.
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (starP != none) {
            // The last star takes one more character and the match resumes behind it. "*ab" on
            // "aab" fails at the second "a", sets starN to 1 and then matches "ab".
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing, so "a*" matches "a" while "a?" does not.
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

// A CharText read by index, as the match reads a decoded text.
struct Characters {
    const CharText &text;
    std::size_t size() const noexcept { return text.size(); }
    char32_t operator[](std::size_t i) const noexcept { return text.at(i); }
};

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    const CharText p(pattern);
    const CharText n(name);
    return matchCharacters(Characters { p }, Characters { n });
}

bool WildcardMatch(std::u32string_view pattern, std::u32string_view name)
{
    return matchCharacters(pattern, name);
}

std::u32string DecodedCharacters(std::string_view text)
{
    const CharText chars(text);
    std::u32string decoded;
    decoded.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i)
        decoded.push_back(chars.at(i));
    return decoded;
}

} // namespace tessarin
