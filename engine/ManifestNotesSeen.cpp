/*
 * Gathers the notes of a reading by kind and turns them into one line of explanation. Add keeps a
 * shortened copy of the first note of a kind and only counts the later ones, so the list holds at
 * most one entry per kind however long the manifest is. Counts and NoCheckReason read that list in
 * the order the kinds were met.
 */
#include "ManifestNotesSeen.h"

#include "CharText.h"
#include "Translate.h"

#include <algorithm>

namespace tessarin {

namespace {

// Enough of a line to recognise it by, in a reason that must stay one line.
constexpr std::size_t kQuotedChars = 60;

std::string quoted(const std::string &line)
{
    const CharText text(line);
    if (text.size() <= kQuotedChars)
        return line;
    // The cut is made in characters, not bytes, so a multibyte character is not split; a line of
    // 61 characters becomes 60 and the dots.
    return std::string(text.slice(0, kQuotedChars)) + "...";
}

} // namespace

std::int64_t ManifestNotesSeen::Add(const ManifestNote &note)
{
    const auto found = std::find_if(
        m_kinds.begin(), m_kinds.end(), [&](const KindSeen &seen) { return seen.first.kind == note.kind; });
    if (found != m_kinds.end())
        return ++found->lines;
    // The note's advice is not copied, so it stays empty in the kept entry.
    m_kinds.push_back(KindSeen { ManifestNote { note.kind, note.lineNumber, quoted(note.lineText) }, 1 });
    return 1;
}

std::vector<ManifestNotesSeen::KindCount> ManifestNotesSeen::Counts() const
{
    std::vector<KindCount> counts;
    counts.reserve(m_kinds.size());
    for (const KindSeen &seen : m_kinds)
        counts.push_back(KindCount { seen.first.kind, seen.lines });
    return counts;
}

std::string ManifestNotesSeen::NoCheckReason() const
{
    if (m_kinds.empty())
        return Translate(
            "the manifest holds no line the reader checks (no <fileName> line, no <FolerName> line with a count)");
    std::string reason = Translate("the manifest holds no line the reader checks");
    for (const KindSeen &seen : m_kinds) {
        std::string line = FillText(Translate("line {1}: {2}: {3}"),
            { std::to_string(seen.first.lineNumber), Describe(seen.first.kind), seen.first.lineText });
        // The first line is already quoted, so only the others are counted: 3 lines give "2 more
        // lines like it".
        if (seen.lines > 1)
            line = FillText(
                TranslatePlural("{1} ({2} more line like it)", "{1} ({2} more lines like it)", seen.lines - 1),
                { line, std::to_string(seen.lines - 1) });
        reason = FillText(Translate("{1}; {2}"), { reason, line });
    }
    return reason;
}

} // namespace tessarin
