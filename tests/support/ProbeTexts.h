#pragma once

#include "DirectorySearch.h"
#include "FileSystem.h"
#include "SeededRandom.h"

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
