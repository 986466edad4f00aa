// Random names for Windows trees: only what Windows allows and keeps as given.
#include "RandomTree.h"

#include <cctype>

namespace tessarin::test {

std::string RandomEntryName(std::mt19937 &rng, bool forFile)
{
    // No trailing dot or blank: Windows drops them from a name. A single
    // quote, last, only in file names: it would end a folder line's name.
    static const std::vector<std::string> pieces
        = { "a", "B", "0", "9", " ", ".", "-", "_", "[", "]", "(", ")", "&", "#", "%", "~", "中", "文", "ü", "'" };
    std::string name;
    const int length = std::uniform_int_distribution<int>(1, 8)(rng);
    for (int i = 0; i < length; ++i)
        name += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - (forFile ? 1 : 2))(rng)];
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    // A leading dot makes a file hidden under Wine only; not tested here.
    return name.empty() || name[0] == '.' ? "n" + name : name;
}

// Letter case does not tell names apart.
std::string SameNameKey(const std::string &name)
{
    std::string out = name;
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace tessarin::test
