#include "RootConfinement.h"

#include "CharText.h"

namespace tessarin {

namespace {

bool isSeparator(char32_t c)
{
    return c == U'\\' || c == U'/';
}

bool isDriveLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// Calls take(first, length) for each component between separators, empty ones
// too, in character indices; stops at the first that take answers true for.
// Characters, not bytes: in a double-byte character set a "\" byte may be the
// second half of a character.
template <typename Take> bool anyComponent(const CharText &text, Take take)
{
    std::size_t first = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text.at(i)))
            continue;
        if (take(first, i - first))
            return true;
        first = i + 1;
    }
    return false;
}

// False for a name that neither looks absolute nor holds a "..": one
// without a leading separator, ".." or ":". A test of bytes, so that most
// names need no decoding; none of these bytes is ever part of a wider
// character in the character sets a locale may have, and a name never
// begins inside one.
bool mayReachOutside(std::string_view name)
{
    if (name.empty())
        return false;
    return name.front() == '\\' || name.front() == '/' || name.find("..") != std::string_view::npos
        || name.find(':') != std::string_view::npos;
}

} // namespace

bool LooksAbsolute(std::string_view name)
{
    const CharText text(name);
    if (text.size() > 0 && isSeparator(text.at(0)))
        return true;
    // A drive alone: "C:\x" is one, a Perl manual's "B::Hooks.3pm" is not.
    return anyComponent(text, [&text](std::size_t first, std::size_t length) {
        return length == 2 && isDriveLetter(text.at(first)) && text.at(first + 1) == U':';
    });
}

bool RisesAboveRoot(std::string_view relative)
{
    const CharText text(relative);
    std::size_t depth = 0;
    return anyComponent(text, [&text, &depth](std::size_t first, std::size_t length) {
        const bool dot = length >= 1 && text.at(first) == U'.';
        if (length == 0 || (length == 1 && dot))
            return false;
        if (length == 2 && dot && text.at(first + 1) == U'.') {
            if (depth == 0)
                return true;
            --depth;
            return false;
        }
        ++depth;
        return false;
    });
}

void RootConfinement::After(ParsedLine &line, const std::string &currentFolder, const std::string &filePath)
{
    // A folder-open line lengthens the current folder by "\" and its name, a
    // folder-close line shortens it, and nothing else changes it: the
    // folder is judged once, when it changes.
    const bool opened = currentFolder.size() > m_beforeBytes;
    if (currentFolder.size() != m_beforeBytes) {
        if (m_refusedBytes != std::string::npos && currentFolder.size() < m_refusedBytes)
            m_refusedBytes = std::string::npos; // that folder is left
        if (opened && m_refusedBytes == std::string::npos) {
            const std::size_t nameStart = m_beforeBytes == 0 ? 0 : m_beforeBytes + 1;
            if (LooksAbsolute(std::string_view(currentFolder).substr(nameStart)))
                m_refusedBytes = currentFolder.size();
        }
        m_folderRefused = m_refusedBytes != std::string::npos || RisesAboveRoot(currentFolder);
    }
    bool refused = false;
    if (line.file) {
        const std::string_view name = line.name();
        refused = m_folderRefused
            || (mayReachOutside(name)
                && (LooksAbsolute(name) || RisesAboveRoot(std::string_view(line.path).substr(filePath.size()))));
    } else if (opened || line.count) {
        refused = m_folderRefused;
    }
    if (!refused)
        return;
    line.outside = true;
    line.outsideFile = line.file;
    line.count = false;
    if (!line.file) {
        line.path.assign(filePath).append(currentFolder);
        line.pathFolderBytes = 0; // path no longer begins with the folder's
    }
    line.file = false;
}

} // namespace tessarin
