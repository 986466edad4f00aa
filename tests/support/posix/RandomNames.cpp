// Random names for POSIX trees: any byte but "/" and NUL goes.
#include "RandomTree.h"

namespace tessarin::test {

// Pieces that stress the reader: blanks, brackets, a double quote, CJK, a
// byte that does not decode, the two wildcards, and for files a single quote.
std::string RandomEntryName(std::mt19937 &rng, bool forFile)
{
    static const std::vector<std::string> pieces
        = { "a", "Z", "0", "9", " ", ".", "-", "_", "[", "]", "<", ">", "\"", "&", "中", "文", "ü", "\xff", "~" };
    static const std::vector<std::string> rarePieces = { "*", "?", "'" };
    std::string name;
    const int length = std::uniform_int_distribution<int>(1, 10)(rng);
    if (std::uniform_int_distribution<int>(0, 5)(rng) == 0)
        name = "."; // a dot file or folder
    for (int i = 0; i < length; ++i) {
        if (std::uniform_int_distribution<int>(0, 12)(rng) == 0)
            name += rarePieces[std::uniform_int_distribution<std::size_t>(0, rarePieces.size() - (forFile ? 1 : 2))(
                rng)];
        else
            name += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
    }
    return name == "." || name == ".." ? name + "x" : name;
}

std::string SameNameKey(const std::string &name)
{
    return name;
}

} // namespace tessarin::test
