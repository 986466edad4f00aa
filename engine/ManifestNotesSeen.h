#pragma once

#include "ManifestNote.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessarin {

// The notes of one reading, kept to tell why a manifest yields no check: the
// first note of each kind, in the order met, and how many lines drew it.
class ManifestNotesSeen {
public:
    void Clear() { m_kinds.clear(); }
    // Returns how many lines drew a note of this kind so far, this one included.
    std::int64_t Add(const ManifestNote &note);

    struct KindCount {
        NoteKind kind;
        std::int64_t lines;
    };
    // Each kind met, in the order met, with how many lines drew it.
    std::vector<KindCount> Counts() const;

    // One line for people: that the manifest holds no line the reader checks,
    // then each kind's first line (its number, what the reader made of it,
    // the start of its text) and how many more lines are like it.
    std::string NoCheckReason() const;

private:
    struct KindSeen {
        ManifestNote first;
        std::int64_t lines = 0;
    };
    std::vector<KindSeen> m_kinds;
};

} // namespace tessarin
