#include "ManifestLines.h"

#include "CharText.h"
#include "Translate.h"

namespace tessarin::ManifestLines {

namespace {

// Fixed parts of the two line kinds, in characters (all ASCII).
constexpr std::string_view kFolderHead = "<FolerName name='";
constexpr std::string_view kFolderMiddle = "' count='";
constexpr std::string_view kFolderTail = "'>";
constexpr std::string_view kUncountedHead = "<FolerName name=\"";
constexpr std::string_view kUncountedTail = "\">";
constexpr std::string_view kRootCountHead = "<FolerName name='' count='";
constexpr std::string_view kRootCountTail = "'/>";
constexpr std::string_view kFileHead = "<fileName>";
constexpr std::string_view kFileTail = "</fileName>";

std::int64_t digits(std::int64_t count)
{
    std::int64_t n = count < 0 ? 2 : 1;
    for (std::int64_t v = count < 0 ? -count : count; v >= 10; v /= 10)
        ++n;
    return n;
}

// The characters every name is refused for: a "\" is a separator once the
// path reaches the file system, and a line end splits the line in two.
const char *commonProblem(const CharText &name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char32_t c = name.at(i);
        if (c == U'\\')
            return TextToTranslate("a \"\\\" in a name is read as a folder separator");
        if (c == U'\r' || c == U'\n')
            return TextToTranslate("a line end in a name splits its manifest line");
    }
    return nullptr;
}

} // namespace

std::string FolderOpen(std::string_view name, std::int64_t count)
{
    std::string line;
    line.reserve(kFolderHead.size() + name.size() + kFolderMiddle.size() + 8 + kFolderTail.size());
    line.append(kFolderHead).append(name).append(kFolderMiddle).append(std::to_string(count)).append(kFolderTail);
    return line;
}

std::string UncountedFolderOpen(std::string_view name)
{
    std::string line;
    line.reserve(kUncountedHead.size() + name.size() + kUncountedTail.size());
    line.append(kUncountedHead).append(name).append(kUncountedTail);
    return line;
}

std::string RootCount(std::int64_t count)
{
    return std::string(kRootCountHead).append(std::to_string(count)).append(kRootCountTail);
}

std::string File(std::string_view name)
{
    std::string line;
    line.reserve(kFileHead.size() + name.size() + kFileTail.size());
    line.append(kFileHead).append(name).append(kFileTail);
    return line;
}

const char *FolderNameProblem(std::string_view name, std::int64_t count)
{
    const CharText text(name);
    if (const char *problem = commonProblem(text))
        return problem;
    // The name runs from the line's first "'" to the next one; a double quote
    // inside is harmless because single quotes take precedence.
    if (text.find(U'\'') != CharText::npos)
        return TextToTranslate("a \"'\" in a folder name ends the name early");
    const auto length
        = static_cast<std::int64_t>(kFolderHead.size() + text.size() + kFolderMiddle.size() + kFolderTail.size())
        + digits(count);
    if (length > kMaxLineLength)
        return TextToTranslate("its manifest line would be longer than 32767 characters");
    return nullptr;
}

const char *UncountedFolderNameProblem(std::string_view name)
{
    const CharText text(name);
    if (const char *problem = commonProblem(text))
        return problem;
    // Without a count the name stands between double quotes; a single quote
    // anywhere would be taken for the name's.
    if (text.find(U'\'') != CharText::npos)
        return TextToTranslate("a \"'\" in a folder name ends the name early");
    if (text.find(U'"') != CharText::npos)
        return TextToTranslate("a '\"' in the name of a folder without a count ends the name early");
    if (static_cast<std::int64_t>(kUncountedHead.size() + text.size() + kUncountedTail.size()) > kMaxLineLength)
        return TextToTranslate("its manifest line would be longer than 32767 characters");
    return nullptr;
}

const char *FileNameProblem(std::string_view name)
{
    const CharText text(name);
    if (const char *problem = commonProblem(text))
        return problem;
    // The name is cut by position, so any other character is carried as it is.
    const auto length = static_cast<std::int64_t>(kFileHead.size() + text.size() + kFileTail.size());
    if (length > kMaxLineLength)
        return TextToTranslate("its manifest line would be longer than 32767 characters");
    return nullptr;
}

const char *CountProblem(std::int64_t count)
{
    if (count > kMaxCount)
        return TextToTranslate("the folder holds more than 32767 files, more than a count can say");
    return nullptr;
}

} // namespace tessarin::ManifestLines
