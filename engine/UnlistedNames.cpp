#include "UnlistedNames.h"

#include "WildcardPattern.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tessarin {

namespace {

// A folder's pattern lines, by the characters before their first wildcard:
// a name is tried only against the patterns whose head it begins with.
class PatternIndex {
public:
    explicit PatternIndex(std::vector<std::u32string> patterns)
        : m_patterns(std::move(patterns))
    {
        std::sort(m_patterns.begin(), m_patterns.end());
        m_patterns.erase(std::unique(m_patterns.begin(), m_patterns.end()), m_patterns.end());
        for (const std::u32string &pattern : m_patterns) {
            const std::u32string_view head = std::u32string_view(pattern).substr(0, pattern.find_first_of(U"*?"));
            m_byHead[head].push_back(pattern);
            m_headLengths.push_back(head.size());
        }
        std::sort(m_headLengths.begin(), m_headLengths.end());
        m_headLengths.erase(std::unique(m_headLengths.begin(), m_headLengths.end()), m_headLengths.end());
    }

    bool Matches(std::u32string_view name) const
    {
        for (const std::size_t length : m_headLengths) {
            if (length > name.size())
                break;
            const auto found = m_byHead.find(name.substr(0, length));
            if (found == m_byHead.end())
                continue;
            for (const std::u32string_view pattern : found->second) {
                if (WildcardMatch(pattern, name))
                    return true;
            }
        }
        return false;
    }

private:
    std::vector<std::u32string> m_patterns; // the keys the views below point into
    std::unordered_map<std::u32string_view, std::vector<std::u32string_view>> m_byHead;
    std::vector<std::size_t> m_headLengths; // the heads' distinct lengths, shortest first
};

} // namespace

std::vector<std::string> UnlistedNames(
    std::vector<std::string> names, const std::vector<std::string> &lines, const DirectorySearch &search)
{
    // A name spelt byte for byte as a line is that line to every search: the
    // usual file is settled so, with no key made for it.
    std::unordered_set<std::string_view> plain;
    std::vector<std::u32string> patterns;
    plain.reserve(lines.size());
    for (const std::string &line : lines) {
        if (HasWildcards(line))
            patterns.push_back(search.NameKey(line));
        else
            plain.insert(line);
    }
    std::vector<std::string> left;
    for (std::string &name : names) {
        if (!plain.contains(name))
            left.push_back(std::move(name));
    }
    if (left.empty())
        return left;

    // The rest by the search's keys: a line spelt otherwise (in another
    // letter case, where the search ignores it) or a pattern may name them.
    std::vector<std::u32string> leftKeys;
    leftKeys.reserve(left.size());
    std::unordered_set<std::u32string_view> wanted;
    for (const std::string &name : left)
        leftKeys.push_back(search.NameKey(name));
    for (const std::u32string &key : leftKeys)
        wanted.insert(key);
    std::unordered_set<std::u32string_view> named;
    for (const std::string_view line : plain) {
        const std::u32string key = search.NameKey(line);
        if (const auto found = wanted.find(key); found != wanted.end())
            named.insert(*found);
    }
    const PatternIndex index(std::move(patterns));
    std::vector<std::string> unlisted;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!named.contains(leftKeys[i]) && !index.Matches(leftKeys[i]))
            unlisted.push_back(std::move(left[i]));
    }
    // Listing order differs from one file system to the next.
    std::sort(unlisted.begin(), unlisted.end());
    return unlisted;
}

} // namespace tessarin
