#pragma once

#include "DirectorySearch.h"
#include "FileSystem.h"
#include "SeededRandom.h"
#include "TempTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessarin::test {

struct ProbeAlphabet;

// A name case of one system's own: it gets the name in manifest text and
// returns the name part of the probe.
using NameCase = std::string (*)(Random &random, std::string name, const ProbeAlphabet &alphabet);

// What one system's generated trees are made of and how its manifests write
// them: the seam between the systems' probe identity tests.
struct ProbeAlphabet {
    std::vector<std::string> names; // entry names in UTF-8
    std::vector<std::string> folders; // folder names in UTF-8
    std::string (*manifestText)(std::string_view utf8); // UTF-8 to the manifest's characters
    const char *manifestEncoding; // as the manifests' XML declaration names it
    // Where letter case names one entry, a folder is written in the other
    // case this often.
    int otherCasePercent;
    // A name is drawn among nameCases cases: six every system has, then
    // these in turn, then the name as it is.
    std::size_t nameCases;
    std::vector<NameCase> systemCases;
};

// A generated tree as the probes see it.
struct GeneratedTree {
    explicit GeneratedTree(const ProbeAlphabet &alphabet)
        : alphabet(alphabet)
    {
    }
    const ProbeAlphabet &alphabet;
    std::vector<std::string> folders { "" }; // below the root, "/"-separated, "" the root
    std::vector<std::string> names; // every entry name made, for probes
};

// How one system's generated tree grows: folderTries folders of the
// alphabet's names, each in the root or a folder made before, at most three
// deep, and in every folder fewer than entriesBelow entries of its names, each
// made by makeEntry (a file, a folder, a link, ... at the path below the
// root). madeFolder, where given, follows the making of each folder.
struct ProbeTreeShape {
    int folderTries;
    std::size_t entriesBelow;
    void (*madeFolder)(TempTree &tree, const std::string &folder, Random &random);
    void (*makeEntry)(TempTree &tree, const std::string &path, const std::string &name, Random &random);
};

// Grows a tree below the root; names already there (in the system's sense
// of the same name) are passed over.
GeneratedTree growProbeTree(TempTree &tree, Random &random, const ProbeAlphabet &alphabet, const ProbeTreeShape &shape);

std::string UnchangedText(std::string_view utf8);

// A folder separator as manifests write them, mostly "\".
std::string separator(Random &random);
// A folder below the root as a manifest might write it, with "." and ".."
// components now and then; ends in a separator unless it is the root.
std::string folderText(Random &random, const GeneratedTree &made);
// A name in that folder: made or not, a pattern, a dot name, a trailing
// separator, or one of the system's own cases.
std::string nameText(Random &random, const GeneratedTree &made);
// The common case: "\" inside a name is a separator too.
std::string NameWithSeparator(Random &random, std::string name, const ProbeAlphabet &alphabet);
// For systems that do not tell letter case apart: the name in the other case.
std::string NameInOtherCase(Random &random, std::string name, const ProbeAlphabet &alphabet);
// A manifest of folders and names of the tree, counted or not.
std::string probeManifest(Random &random, const GeneratedTree &made);

// Answers compared between backends, errors by their number.
std::string answerOf(DirectorySearch &search, const std::string &path);
// The same question as a file check asks it: found or not, without the name.
std::string existsOf(DirectorySearch &search, const std::string &path);
std::string countsOf(FileSystem &fileSystem, const std::string &path);

} // namespace tessarin::test
