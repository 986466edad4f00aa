#include "ProbeTrees.h"

#include "EngineHarness.h"
#include "PlatformError.h"

#include <algorithm>
#include <memory>

namespace tessarin::test {

GeneratedTree growProbeTree(TempTree &tree, Random &random, const ProbeAlphabet &alphabet, const ProbeTreeShape &shape)
{
    GeneratedTree made(alphabet);
    for (int i = 0; i < shape.folderTries; ++i) {
        const std::string parent = random.of(made.folders);
        if (std::count(parent.begin(), parent.end(), '/') >= 2)
            continue;
        const std::string folder = (parent.empty() ? "" : parent + "/") + random.of(alphabet.folders);
        if (tree.exists(folder))
            continue;
        tree.folder(folder);
        if (shape.madeFolder != nullptr)
            shape.madeFolder(tree, folder, random);
        made.folders.push_back(folder);
    }
    for (const std::string &folder : made.folders) {
        const std::string prefix = folder.empty() ? "" : folder + "/";
        const std::size_t entries = random.below(shape.entriesBelow);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::string name = random.of(alphabet.names);
            if (tree.exists(prefix + name))
                continue;
            made.names.push_back(name);
            shape.makeEntry(tree, prefix + name, name, random);
        }
    }
    return made;
}

std::string UnchangedText(std::string_view utf8)
{
    return std::string(utf8);
}

namespace {

std::string upperCased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

} // namespace

std::string separator(Random &random)
{
    switch (random.below(10)) {
    case 0:
        return "/";
    case 1:
        return "\\\\";
    default:
        return "\\";
    }
}

std::string folderText(Random &random, const GeneratedTree &made)
{
    const ProbeAlphabet &alphabet = made.alphabet;
    std::string folder = random.of(made.folders);
    if (alphabet.otherCasePercent > 0 && random.chance(alphabet.otherCasePercent))
        folder = upperCased(std::move(folder));
    std::string text;
    std::size_t start = 0;
    while (start <= folder.size() && !folder.empty()) {
        const std::size_t slash = folder.find('/', start);
        const std::string part = folder.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        text += alphabet.manifestText(part) + separator(random);
        if (random.chance(8))
            text += std::string(random.chance(50) ? "." : "..") + separator(random);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return text;
}

std::string NameWithSeparator(Random &random, std::string name, const ProbeAlphabet &alphabet)
{
    return name + "\\" + alphabet.manifestText(random.of(alphabet.names));
}

std::string NameInOtherCase(Random &, std::string name, const ProbeAlphabet &)
{
    return upperCased(std::move(name));
}

std::string nameText(Random &random, const GeneratedTree &made)
{
    const ProbeAlphabet &alphabet = made.alphabet;
    std::string name = alphabet.manifestText(
        made.names.empty() || random.chance(25) ? random.of(alphabet.names) : random.of(made.names));
    const std::size_t which = random.below(alphabet.nameCases);
    switch (which) {
    case 0:
        return name.substr(0, random.below(name.size() + 1)) + "*";
    case 1:
        if (!name.empty())
            name[random.below(name.size())] = '?';
        return name;
    case 2:
        return "*" + name.substr(random.below(name.size() + 1));
    case 3:
        return name + "x";
    case 4:
        return ""; // a trailing separator
    case 5:
        return random.chance(50) ? "." : "..";
    default:
        if (which - 6 < alphabet.systemCases.size())
            return alphabet.systemCases[which - 6](random, std::move(name), alphabet);
        return name;
    }
}

std::string probeManifest(Random &random, const GeneratedTree &made)
{
    const ProbeAlphabet &alphabet = made.alphabet;
    std::vector<std::string> lines
        = { std::string("<?xml version='1.0' encoding='") + alphabet.manifestEncoding + "'?>" };
    for (int folder = 0; folder < 8; ++folder) {
        std::string name = alphabet.manifestText(random.of(made.folders));
        std::replace(name.begin(), name.end(), '/', '\\');
        const bool counted = random.chance(60);
        // Without a count the name is in double quotes.
        lines.push_back(counted ? "<FolerName name='" + name + "' count='" + std::to_string(random.below(8)) + "'>"
                                : "<FolerName name=\"" + name + "\">");
        for (std::size_t i = random.below(12); i > 0; --i)
            lines.push_back("<fileName>" + nameText(random, made) + "</fileName>");
        lines.push_back("</folerName>");
    }
    for (std::size_t i = random.below(6); i > 0; --i)
        lines.push_back("<fileName>" + nameText(random, made) + "</fileName>");
    return joinLines(lines);
}

std::string answerOf(DirectorySearch &search, const std::string &path)
{
    try {
        return "found:" + search.FindFirstFile(path);
    } catch (const PlatformError &error) {
        return "error:" + std::to_string(error.errorNumber());
    }
}

std::string existsOf(DirectorySearch &search, const std::string &path)
{
    try {
        return search.FindsFile(path) ? "found" : "missing";
    } catch (const PlatformError &error) {
        return "error:" + std::to_string(error.errorNumber());
    }
}

std::string countsOf(FileSystem &fileSystem, const std::string &path)
{
    try {
        const std::unique_ptr<Folder> folder = fileSystem.GetFolder(path);
        const std::int64_t files = folder->FilesCount();
        return std::to_string(files) + "/" + std::to_string(folder->SubFoldersCount());
    } catch (const PlatformError &error) {
        return "error:" + std::to_string(error.errorNumber());
    }
}

} // namespace tessarin::test
