/*
 * Looks for wildcards in a name, and matches a whole name in one pass that remembers only the
 * latest star.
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

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    const CharText p(pattern);
    const CharText n(name);
    // Greedy match with one backtrack point: linear in practice, never exponential.
    std::size_t pi = 0, ni = 0;
    std::size_t starP = CharText::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p.at(pi) == U'*') {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p.at(pi) == U'?' || p.at(pi) == n.at(ni))) {
            ++pi;
            ++ni;
        } else if (starP != CharText::npos) {
            // The latest star takes one more character and matching resumes just after it: "*ab"
            // on "aab" fails at the second "a", then succeeds with the star holding the first.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run.
    while (pi < p.size() && p.at(pi) == U'*')
        ++pi;
    return pi == p.size();
}

} // namespace tessarin
