// Manifest generation: what --generate prints reads back to the very tree.
#include "EngineHarness.h"
#include "ManifestGenerator.h"
#include "RandomTree.h"
#include "RunProcess.h"
#include "TempTree.h"
#include "WildcardPattern.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace tessarin::test {
namespace {

const std::string kChecker = TESSARIN_CHECK_PATH;
// The ending of a folder's count row, as in "\bin(文件个数)". Row texts are compared whole, so this
// must stay byte for byte what the checker prints.
const std::string S = "(文件个数)";

// Files whose names hold a wildcard: the generator names them apart.
int wildcardFiles(const RandomEntry &folder)
{
    // Goes down through folders and looks at file names alone: a folder whose own name holds a "*"
    // adds nothing itself, but the files in it are still examined. The round trip compares the sum
    // with the generator's own list.
    int count = 0;
    for (const RandomEntry &child : folder.children) {
        if (child.kind == RandomEntry::File && child.name.find_first_of("*?") != std::string::npos)
            ++count;
        else if (child.kind == RandomEntry::Folder)
            count += wildcardFiles(child);
    }
    return count;
}

// A multiset leaves the order of the rows out of the comparison but still notices a row that comes
// twice. A row that is not OK fails here and its text is kept all the same, so the caller's
// comparison still covers it.
std::multiset<std::string> okRowTexts(const std::vector<ShownRow> &rows)
{
    std::multiset<std::string> texts;
    for (const ShownRow &row : rows) {
        EXPECT_EQ(row.status, "OK") << row.text;
        texts.insert(row.text);
    }
    return texts;
}

// The files of a tree's model in the order of its manifest's file lines
// (each folder's files by their bytes, then its folders likewise), with
// their paths below the root.
void filesInLineOrder(const RandomEntry &folder, const std::string &relative,
    std::vector<std::pair<std::string, const RandomEntry *>> &files)
{
    // Pointers into the model are sorted instead of copies, so the tree must outlive the list and
    // must not change meanwhile. Whatever is not a file goes to the folders, so this suits a tree
    // without links.
    std::vector<const RandomEntry *> ownFiles, folders;
    for (const RandomEntry &child : folder.children)
        (child.kind == RandomEntry::File ? ownFiles : folders).push_back(&child);
    // std::string compares bytes as unsigned values: "Demo.cfg" comes before "demo.exe", and a
    // name in Chinese comes after both.
    const auto byName = [](const RandomEntry *a, const RandomEntry *b) { return a->name < b->name; };
    std::sort(ownFiles.begin(), ownFiles.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);
    for (const RandomEntry *file : ownFiles)
        files.emplace_back(relative + file->name, file);
    // A folder's own files are already in the list when its inner folders are entered, so "z.txt"
    // in the root comes before "bin/a.txt".
    for (const RandomEntry *inner : folders)
        filesInLineOrder(*inner, relative + inner->name + "/", files);
}

// Each file's SHA-256 as sha256sum, another program, prints it.
std::vector<std::string> sha256sumOf(const TempTree &tree, const std::vector<std::string> &relatives)
{
    if (relatives.empty())
        return {}; // sha256sum would read its input
    std::vector<std::string> args { "--" };
    for (const std::string &relative : relatives)
        args.push_back((tree.root() / relative).string());
    // One line comes back for each argument, in the order given, so the digest at an index belongs
    // to the path at the same index.
    const auto r = RunProcess("/usr/bin/sha256sum", args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> digests;
    std::istringstream lines(r.out);
    // When a name holds a backslash or a line end, sha256sum escapes it and starts the line with a
    // backslash. The digest's 64 hex digits then begin one character later. The escape also keeps
    // such a name on one line, so the lines can be counted.
    for (std::string line; std::getline(lines, line);)
        digests.push_back(line.substr(line[0] == '\\' ? 1 : 0, 64));
    EXPECT_EQ(digests.size(), relatives.size()) << r.out;
    return digests;
}

// The manifest with contents is the one without, a digest line after each
// file line but those with wildcards, each with its file's size and the
// digest sha256sum gives.
void expectDigestLines(
    const std::string &withContent, const std::string &namesOnly, const TempTree &tree, const RandomEntry &root)
{
    std::vector<std::pair<std::string, const RandomEntry *>> files;
    filesInLineOrder(root, "", files);
    std::vector<std::string> relatives;
    for (const auto &file : files)
        relatives.push_back(file.first);
    const std::vector<std::string> digests = sha256sumOf(tree, relatives);
    // Later code reads the digests by the index of a file, so the two lists must be equally long.
    // The assertion leaves this helper only; the test that called it goes on.
    ASSERT_EQ(digests.size(), files.size());

    // The expected text is rebuilt from the manifest without contents: every line is copied, and
    // the digest line is put in after a file line where one is due. That way a change to any other
    // line shows up too.
    std::string expected;
    std::istringstream lines(namesOnly);
    std::size_t next = 0;
    for (std::string line; std::getline(lines, line);) {
        // getline takes off the "\n" but leaves the "\r", so only the "\n" is put back, and the
        // comparison of the file line below ends in "\r".
        expected += line + "\n";
        if (line.rfind("<fileName>", 0) != 0)
            continue;
        // Guards the index: a manifest with more file lines than the model has files stops here
        // instead of reading past the end.
        ASSERT_LT(next, files.size()) << line;
        const RandomEntry &file = *files[next].second;
        EXPECT_EQ(line, "<fileName>" + file.name + "</fileName>\r");
        if (file.name.find_first_of("*?") == std::string::npos)
            expected
                += "<?tessarin size='" + std::to_string(file.content.size()) + "' sha256='" + digests[next] + "'?>\r\n";
        // Steps on for a wildcard name as well, since that file has a digest in the list though
        // none is written. Skipping it would give the following files the digest of their
        // neighbour.
        ++next;
    }
    // The opposite case of the check in the loop: fewer file lines than files.
    EXPECT_EQ(next, files.size());
    EXPECT_EQ(withContent, expected);
}

// Without contents (false) as the generator always was; with them, over
// files of every size a reader must handle, the digest lines too.
class GeneratorRoundTrip : public testing::TestWithParam<std::tuple<unsigned, bool>> { };

TEST_P(GeneratorRoundTrip, CheckingAgainstTheGeneratedManifestFindsEverythingOk)
{
    const auto [seed, content] = GetParam();
    // The seed is part of the test's name and is the one source of chance here, so a failing tree
    // can be made again by running that one case.
    std::mt19937 rng(seed);
    TempTree tree;
    RandomTreeShape shape;
    shape.variedContents = content;
    const RandomEntry root = MakeRandomTree(tree, shape, rng);

    GenerationOptions options;
    options.content = content;
    const GeneratedManifest manifest = GenerateManifest(tree.rootText(), options);
    EXPECT_EQ(static_cast<int>(manifest.wildcardFiles.size()), wildcardFiles(root));
    EXPECT_EQ(manifest.otherEntries, 0);
    if (content)
        expectDigestLines(manifest.Text(), GenerateManifest(tree.rootText()).Text(), tree, root);
    // The manifest is kept in a folder of its own. Inside the checked tree it would be a file the
    // model knows nothing of.
    TempTree manifests;
    const std::string path = manifests.file("tree.xml", manifest.Text()).string();
    EngineHarness harness;
    const RunSummary summary = harness.engine.Run(tree.rootText(), path);
    EXPECT_FALSE(harness.engine.Reader().LastStop().has_value()) << manifest.Text();
    // The rows are compared with the model and not with the manifest, so a file the generator
    // forgot shows up as a missing row, although the check itself would find nothing wrong.
    EXPECT_EQ(okRowTexts(harness.rows()), RowsOfTree(root)) << manifest.Text();
    EXPECT_FALSE(summary.red);
}

// Range leaves out its upper end: seeds 1 to 40, each without and with contents, make 80 cases.
// Seed 7 gives "7" and "7WithContents".
INSTANTIATE_TEST_SUITE_P(RandomTrees, GeneratorRoundTrip, testing::Combine(testing::Range(1u, 41u), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<unsigned, bool>> &info) {
        return std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "WithContents" : "");
    });

// A random tree with links, generated with options: the model of what the
// manifest must then check, built beside the tree.
using Node = RandomEntry;

// The callback makes each link on the disk and in the model together. If one were added without
// the other, the expected rows would no longer fit the tree.
const RandomTreeShape kTreeWithLinks = {
    5,
    3,
    {},
    // Link names hold letters no random name has, so they never collide.
    [](TempTree &tree, const std::string &relative, Node &folder, std::mt19937 &rng) {
        // The root gets no such link, since its ".." would lead out of the tree. Any other folder
        // gets one in about one case of three.
        if (!relative.empty() && std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
            tree.symlink(relative + "/up", "..");
            folder.children.push_back({ "up", Node::FolderLink, {}, nullptr }); // its target is set by aimUpLinks
        }
        if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
            tree.symlink(relative.empty() ? "dead" : relative + "/dead", "nowhere");
            folder.children.push_back({ "dead", Node::Dangling, {}, nullptr });
        }
    },
};

// Must run once the tree is complete and in its final place: the targets are pointers to nodes,
// and moving the root or growing a list of children would leave them dangling. The null parent
// passed for the root is not stored in a link, because the root has no "up" of its own.
void aimUpLinks(Node &folder, const Node *parent)
{
    for (Node &child : folder.children) {
        if (child.kind == Node::FolderLink && child.name == "up")
            child.target = parent;
        else if (child.kind == Node::Folder)
            aimUpLinks(child, &folder);
    }
}

struct ModelOptions {
    GenerationOptions options;
    // A pattern without a slash is matched against the bare name at any depth, one with a slash
    // against the whole path below the root. The slash at the end is taken off first and does not
    // count: "bin/" leaves out every folder named bin, "a/bin/" just the one in a. Patterns must
    // not be empty, as back() needs a character.
    bool excluded(const std::string &name, const std::string &relative, bool folder) const
    {
        for (std::string pattern : options.excludes) {
            const bool foldersOnly = pattern.back() == '/';
            if (foldersOnly)
                pattern.pop_back();
            if ((!foldersOnly || folder)
                && WildcardMatch(pattern, pattern.find('/') == std::string::npos ? name : relative))
                return true;
        }
        return false;
    }
};

// The rows of a folder's checks; counted tells whether its line gets a count.
void expectRows(const Node &folder, const std::string &relative, const std::string &rowPath, const ModelOptions &model,
    std::multiset<std::string> &rows, bool &counted)
{
    // Speaks of this folder's own entries only; each inner folder answers through a flag of its
    // own.
    counted = true;
    std::multiset<std::string> inner;
    for (const Node &child : folder.children) {
        const bool isFolder = child.kind == Node::Folder || child.kind == Node::FolderLink;
        const std::string childRelative = relative.empty() ? child.name : relative + "/" + child.name;
        if (model.excluded(child.name, childRelative, isFolder)) {
            // Leaving out a file makes the count on the disk differ from what the manifest
            // describes, so the folder loses its count. A broken link does the same, since it
            // counts as a file. Leaving out a folder changes nothing, as folders are not counted.
            counted = counted && isFolder;
            continue;
        }
        // A file in the root is shown with two backslashes, "\\a.txt", while one in a folder reads
        // "\bin\a.txt".
        if (child.kind == Node::File)
            inner.insert((rowPath.empty() ? "\\\\" : rowPath + "\\") + child.name);
        // Broken links have no row of their own, and a folder link that is not followed has
        // neither a count row nor rows for what lies behind it.
        if (!isFolder || (child.kind == Node::FolderLink && !model.options.followFolderLinks))
            continue;
        const Node &contents = child.kind == Node::Folder ? child : *child.target;
        bool childCounted = true;
        // The path handed down is the one through this entry, so patterns and rows see the name by
        // which the folder was reached.
        expectRows(contents, childRelative, rowPath + "\\" + child.name, model, inner, childCounted);
        // A name with a double quote has no line without a count.
        if (childCounted || child.name.find('"') != std::string::npos)
            inner.insert(rowPath + "\\" + child.name + S);
    }
    rows.insert(inner.begin(), inner.end());
}

class GeneratorOptionsRoundTrip : public testing::TestWithParam<unsigned> { };

// The tree, the options and the patterns are all drawn at random. The model then works out the
// rows they should lead to, without a look at the manifest, and the check of the manifest must
// show just those.
TEST_P(GeneratorOptionsRoundTrip, CheckingAgainstTheGeneratedManifestFindsEverythingOk)
{
    std::mt19937 rng(GetParam());
    TempTree tree;
    Node root = MakeRandomTree(tree, kTreeWithLinks, rng);
    aimUpLinks(root, nullptr);
    ModelOptions model;
    // All the draws share one generator, so a draw added or moved here gives the old seeds other
    // options and patterns.
    model.options.countRoot = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    model.options.followFolderLinks = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    // Followed, the links back up would make the tree endless: left out by name.
    if (model.options.followFolderLinks)
        model.options.excludes.emplace_back("up");
    // Names and paths of random entries, whole or in part.
    std::vector<std::pair<std::string, std::string>> entries; // name, path below the root
    // A std::function, because the lambda has to call itself by name. It enters real folders but
    // no links, so an "up" link cannot send it round in circles.
    const std::function<void(const Node &, const std::string &)> collect
        = [&](const Node &folder, const std::string &relative) {
              for (const Node &child : folder.children) {
                  const std::string path = relative.empty() ? child.name : relative + "/" + child.name;
                  entries.emplace_back(child.name, path);
                  if (child.kind == Node::Folder)
                      collect(child, path);
              }
          };
    collect(root, "");
    // With no entries there is nothing to choose from, and size() - 1 below would wrap around to a
    // huge number.
    const int excludes = entries.empty() ? 0 : std::uniform_int_distribution<int>(0, 3)(rng);
    for (int i = 0; i < excludes; ++i) {
        const auto &[name, path] = entries[std::uniform_int_distribution<std::size_t>(0, entries.size() - 1)(rng)];
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0:
            // A bare name reaches further than the entry it was drawn from: everything of that
            // name goes, at any depth. If the name itself holds a "*" or "?", the model treats it
            // as a wildcard.
            model.options.excludes.push_back(name);
            break;
        case 1:
            // For an entry directly in the root the path is the bare name, so this is then the
            // same as the case above.
            model.options.excludes.push_back(path);
            break;
        case 2:
            // Takes the last byte of the name: "core.dll" gives "*l", which can leave out many
            // entries at once.
            model.options.excludes.push_back("*" + name.substr(name.size() - 1));
            break;
        default:
            // The slash at the end limits the pattern to folders, so when the path drawn is that
            // of a file, that file stays in.
            model.options.excludes.push_back(path + "/");
            break;
        }
    }

    const GeneratedManifest manifest = GenerateManifest(tree.rootText(), model.options);
    std::multiset<std::string> expected;
    bool rootCounted = true;
    expectRows(root, "", "", model, expected, rootCounted);
    // The root's row has no name, just a backslash and the ending. As with any folder, it is due
    // only if no file directly in the root was left out.
    if (model.options.countRoot && rootCounted)
        expected.insert("\\" + S);
    TempTree manifests;
    const std::string path = manifests.file("tree.xml", manifest.Text()).string();
    EngineHarness harness;
    const RunSummary summary = harness.engine.Run(tree.rootText(), path);
    EXPECT_FALSE(harness.engine.Reader().LastStop().has_value()) << manifest.Text();
    EXPECT_EQ(okRowTexts(harness.rows()), expected) << manifest.Text();
    EXPECT_FALSE(summary.red);
}

INSTANTIATE_TEST_SUITE_P(RandomTreesWithLinks, GeneratorOptionsRoundTrip, testing::Range(1u, 61u));

// The same through the executables: --generate's stdout, then a check of it.
TEST(GeneratorCommand, PrintedManifestChecksClean)
{
    for (unsigned seed : { 101u, 102u, 103u }) {
        std::mt19937 rng(seed);
        TempTree tree;
        MakeRandomTree(tree, {}, rng);
        const auto generated = RunProcess(kChecker, { "--generate", tree.rootText() });
        ASSERT_EQ(generated.exitCode, 0) << generated.err;
        // Ties the program to the library call the tests above rely on: both must give the same
        // text for the same tree.
        EXPECT_EQ(generated.out, GenerateManifest(tree.rootText()).Text());
        TempTree manifests;
        const std::string path = manifests.file("tree.xml", generated.out).string();
        const auto checked = RunProcess(kChecker, { tree.rootText(), path });
        EXPECT_EQ(checked.exitCode, 0) << checked.out;
        EXPECT_EQ(checked.out.find("ERROR"), std::string::npos) << checked.out;
    }
}

// Deeper than one system call can name: described and checked in full, and a
// list names the bottom file by its whole path.
TEST(GeneratorCommand, DeepTreeRoundTrip)
{
    TempTree tree;
    const std::string chain = tree.deepFolders("deep", std::string(100, 'n'), 6500);
    tree.fileAt(chain + "/bottom.txt");
    const auto generated = RunProcess(kChecker, { "--generate", tree.rootText() });
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    EXPECT_EQ(generated.err, "");
    EXPECT_NE(generated.out.find("<fileName>bottom.txt</fileName>"), std::string::npos);
    TempTree manifests;
    const auto checked = RunProcess(kChecker, { tree.rootText(), manifests.file("tree.xml", generated.out).string() });
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    // A path of n folders holds n - 1 slashes: "a/b/c" has two and names three. The total expected
    // below is one count check for each folder plus one for bottom.txt.
    const auto folders = static_cast<std::size_t>(std::count(chain.begin(), chain.end(), '/')) + 1;
    EXPECT_NE(checked.out.find("共检查文件数为：" + std::to_string(folders + 1)), std::string::npos) << checked.out;
    EXPECT_EQ(checked.out.find("ERROR"), std::string::npos);
    const auto listed = RunProcess(kChecker,
        { "--list", tree.rootText(),
            manifests.file("list.txt", chain + "/bottom.txt\n" + chain + "/none\n").string() });
    // The second name in the list does not exist, which alone makes the exit code 1. The first
    // must still be found, so its row comes first and reads OK.
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_EQ(listed.out.substr(0, 3), "OK\t");
    EXPECT_NE(listed.out.find("\nERROR\t"), std::string::npos);
}

TEST(GeneratorCommand, PrintsRootFilesFirstThenFoldersInByteOrder)
{
    TempTree tree;
    tree.file("z.txt");
    tree.file("a.txt");
    tree.file("bin/demo.exe");
    tree.file("bin/Demo.cfg");
    tree.file("bin/plugins/core.dll");
    tree.folder("Empty");
    const auto r = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // "Empty" comes before "bin" because capitals have the lower byte values. A folder without
    // files still gets its lines, with count 0, and the count of bin is 2 because plugins is a
    // folder. The tags are compared literally, odd spelling included.
    EXPECT_EQ(r.out,
        "<?xml version='1.0'?>\r\n"
        "<fileName>a.txt</fileName>\r\n"
        "<fileName>z.txt</fileName>\r\n"
        "<FolerName name='Empty' count='0'>\r\n"
        "</folerName>\r\n"
        "<FolerName name='bin' count='2'>\r\n"
        "<fileName>Demo.cfg</fileName>\r\n"
        "<fileName>demo.exe</fileName>\r\n"
        "<FolerName name='plugins' count='1'>\r\n"
        "<fileName>core.dll</fileName>\r\n"
        "</folerName>\r\n"
        "</folerName>\r\n");
}

// 300 KiB and 17 bytes, more than one read buffer, that repeat nowhere near
// a buffer's length.
std::string scrambled()
{
    std::string bytes(300 * 1024 + 17, '\0');
    // The product wraps at 32 bits and its top byte is kept: i = 1 gives 158, i = 2 gives 60. The
    // digest of big.bin is written out in the test below, so any change to this formula or to the
    // length makes that digest wrong.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((static_cast<std::uint32_t>(i) * 2654435761U) >> 24);
    return bytes;
}

// The digests as sha256sum gives them; the Windows checker's test holds the
// same tree to the same lines.
TEST(GeneratorCommand, ContentWritesEachFilesSizeAndDigestAfterItsLine)
{
    TempTree tree;
    tree.file("a.txt", "abc");
    tree.file("bin/empty.dat");
    tree.file("bin/big.bin", scrambled());
    tree.file("中文/数据.dat", "数据");
    const auto r = RunProcess(kChecker, { "--generate", "--content", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // Sizes are in bytes: "数据" is two characters but six bytes in UTF-8, and big.bin has 300 *
    // 1024 + 17 = 307217. The digest lines do not add to a folder's count.
    EXPECT_EQ(r.out,
        "<?xml version='1.0'?>\r\n"
        "<fileName>a.txt</fileName>\r\n"
        "<?tessarin size='3' sha256='ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'?>\r\n"
        "<FolerName name='bin' count='2'>\r\n"
        "<fileName>big.bin</fileName>\r\n"
        "<?tessarin size='307217' sha256='744c06d06863e787e29a3d464841d02076cbbcca4962983204c94f3798acc1a9'?>\r\n"
        "<fileName>empty.dat</fileName>\r\n"
        "<?tessarin size='0' sha256='e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'?>\r\n"
        "</folerName>\r\n"
        "<FolerName name='中文' count='1'>\r\n"
        "<fileName>数据.dat</fileName>\r\n"
        "<?tessarin size='6' sha256='5440f7424f2865bf2bee49b320121bd059e9838e8fb920835c1f8d20f61cf78e'?>\r\n"
        "</folerName>\r\n");

    // Into a file the same, whole; and the tree checks clean against it.
    TempTree out;
    const std::string target = (out.root() / "m.xml").string();
    const auto written = RunProcess(kChecker, { "--generate", "--content", "-o", target, tree.rootText() });
    EXPECT_EQ(written.exitCode, 0) << written.err;
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), r.out);
    const auto checked = RunProcess(kChecker, { tree.rootText(), target });
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    // The total of 6 is four files and two folder counts. A digest line is checked along with its
    // file and adds no row.
    EXPECT_EQ(checked.out,
        "OK\t\\\\a.txt\nOK\t\\bin(文件个数)\nOK\t\\bin\\big.bin\nOK\t\\bin\\empty.dat\nOK\t\\中文(文件个数)\n"
        "OK\t\\中文\\数据.dat\n共检查文件数为：6\n");
}

struct RefusalCase {
    const char *name;
    std::string file; // created below the root ("" for none)
    std::string folder; // created below the root ("" for none)
    // Written as the message shows it, not as it is on the disk: a line feed in the name appears
    // as "\x0A", so the message itself stays on one line.
    std::string badPath; // relative path the message names
    std::string reason; // part of the message
};

// GoogleTest finds this by its name and signature and uses it to describe a failing case; without
// it the struct would be printed as raw bytes.
void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.name;
}

class GeneratorRefuses : public testing::TestWithParam<RefusalCase> { };

TEST_P(GeneratorRefuses, NamesThePathAndWritesNothing)
{
    const RefusalCase &c = GetParam();
    TempTree tree;
    // A good file beside the bad name gives the generator something it could print, so the empty
    // output below shows that nothing goes out ahead of a refusal.
    tree.file("ok/fine.txt");
    if (!c.file.empty())
        tree.file(c.file);
    if (!c.folder.empty())
        tree.folder(c.folder);
    const auto r = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err, "tessarin-check: " + tree.rootText() + "/" + c.badPath + ": " + c.reason + "; no manifest written\n");
}

const std::string kBackslash = "a \"\\\" in a name is read as a folder separator";
const std::string kLineEnd = "a line end in a name splits its manifest line";

// The first field becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Names, GeneratorRefuses,
    testing::Values(
        RefusalCase { "QuoteInFolderName", "", "ok/it's", "ok/it's", "a \"'\" in a folder name ends the name early" },
        RefusalCase { "BackslashInFileName", "ok/a\\b.txt", "", "ok/a\\b.txt", kBackslash },
        RefusalCase { "BackslashInFolderName", "", "a\\b", "a\\b", kBackslash },
        RefusalCase { "LineFeedInFileName", "x\ny", "", "x\\x0Ay", kLineEnd },
        RefusalCase { "CarriageReturnInFolderName", "", "ok/x\ry", "ok/x\\x0Dy", kLineEnd }),
    [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

TEST(GeneratorCommand, CountOfMoreThan32767FilesRefused)
{
    TempTree tree;
    const auto folder = tree.folder("many");
    // Each stream is a temporary that closes at the end of its statement, so the loop leaves empty
    // files behind without piling up open descriptors.
    for (int i = 0; i < 32767; ++i)
        std::ofstream(folder / std::to_string(i));
    // Exactly 32767 files must still pass; the one file added next takes the same folder over the
    // limit, so both sides of the boundary are tested.
    EXPECT_EQ(RunProcess(kChecker, { "--generate", tree.rootText() }).exitCode, 0);
    std::ofstream(folder / "one more");
    const auto r = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(tree.rootText() + "/many: the folder holds more than 32767 files"), std::string::npos)
        << r.err;
}

TEST(GeneratorCommand, WildcardNamesPrintedWithAWarning)
{
    TempTree tree;
    tree.file("bin/a*b.dll");
    tree.file("bin/x?.txt");
    const auto r = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("<fileName>a*b.dll</fileName>\r\n"), std::string::npos);
    EXPECT_NE(r.out.find("<fileName>x?.txt</fileName>\r\n"), std::string::npos);
    const std::string warning
        = ": the check takes \"*\" and \"?\" in this name as wildcards (it still matches itself)\n";
    EXPECT_EQ(r.err,
        "tessarin-check: warning: " + tree.rootText() + "/bin/a*b.dll" + warning
            + "tessarin-check: warning: " + tree.rootText() + "/bin/x?.txt" + warning);

    // A digest line would follow a pattern, which it cannot describe: none is written.
    const auto content = RunProcess(kChecker, { "--generate", "--content", tree.rootText() });
    EXPECT_EQ(content.exitCode, 0);
    // Both files in this tree have wildcard names, so with contents not a single line is added and
    // the two outputs are equal. Only the warnings differ.
    EXPECT_EQ(content.out, r.out);
    const std::string noDigest = ": the check takes \"*\" and \"?\" in this name as wildcards (it still matches"
                                 " itself); no digest line follows it, as a pattern's line takes none\n";
    EXPECT_EQ(content.err,
        "tessarin-check: warning: " + tree.rootText() + "/bin/a*b.dll" + noDigest
            + "tessarin-check: warning: " + tree.rootText() + "/bin/x?.txt" + noDigest);
}

// Sockets, FIFOs and broken links get no file line, yet the count check
// counts them, so the count must too.
TEST(GeneratorCommand, OtherEntriesCountedButNotListed)
{
    TempTree tree;
    tree.file("dev/real.txt");
    ASSERT_EQ(::mkfifo((tree.root() / "dev/fifo").c_str(), 0600), 0);
    tree.symlink("dev/broken", "nowhere");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (tree.root() / "dev/sock").string();
    // The path must fit with its closing zero, hence "less than". copy() writes no zero itself; it
    // comes from the address having been zeroed when it was declared.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what creates the socket's entry in the folder; nobody needs to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::mkfifo((tree.root() / "top-fifo").c_str(), 0600);

    const auto r = RunProcess(kChecker, { "--generate", tree.rootText() });
    ::close(sock);
    EXPECT_EQ(r.exitCode, 0);
    // The 4 here is real.txt, fifo, broken and sock.
    EXPECT_EQ(r.out,
        "<?xml version='1.0'?>\r\n<FolerName name='dev' count='4'>\r\n<fileName>real.txt</fileName>\r\n"
        "</folerName>\r\n");
    // This 4 is a different set: fifo, broken and sock in dev, and top-fifo in the root. The root
    // has no count line, so top-fifo shows up in the warning alone.
    EXPECT_EQ(r.err,
        "tessarin-check: warning: 4 entries that are neither a file nor a folder (socket, device, FIFO, "
        "broken link) left out of the file lines; each still counts in its folder's file count\n");
    TempTree manifests;
    // Closing the socket did not remove its entry, so the folder still holds the four entries the
    // manifest counts.
    const auto checked = RunProcess(kChecker, { tree.rootText(), manifests.file("m.xml", r.out).string() });
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
}

TEST(GeneratorCommand, LinksAreFollowedButALoopIsRefused)
{
    TempTree outside;
    outside.file("lib/shared.so");
    TempTree tree;
    tree.file("bin/demo.exe");
    tree.symlink("bin/alias.exe", "demo.exe");
    tree.symlink("lib", (outside.root() / "lib").string());
    const auto r = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A link to a file is listed under its own name and counted like a file, and a link to a
    // folder is written as a folder with what lies behind it, even from outside the tree.
    EXPECT_EQ(r.out,
        "<?xml version='1.0'?>\r\n"
        "<FolerName name='bin' count='2'>\r\n<fileName>alias.exe</fileName>\r\n"
        "<fileName>demo.exe</fileName>\r\n</folerName>\r\n"
        "<FolerName name='lib' count='1'>\r\n<fileName>shared.so</fileName>\r\n</folerName>\r\n");

    // From bin, ".." is the root, which holds bin: following the link would never end. It is added
    // after the first run so that the same tree is seen to pass without it.
    tree.symlink("bin/up", "..");
    const auto loop = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(loop.exitCode, 2);
    EXPECT_EQ(loop.out, "");
    EXPECT_NE(
        loop.err.find(tree.rootText() + "/bin/up: a link leads back to a folder that holds it"), std::string::npos)
        << loop.err;
}

TEST(GeneratorCommand, RootMustBeAFolder)
{
    TempTree tree;
    const std::string file = tree.file("plain.txt").string();
    const auto notFolder = RunProcess(kChecker, { "--generate", file });
    EXPECT_EQ(notFolder.exitCode, 2);
    EXPECT_EQ(notFolder.err, "tessarin-check: " + file + ": not a folder; no manifest written\n");
    const auto missing = RunProcess(kChecker, { "--generate", tree.rootText() + "/none" });
    EXPECT_EQ(missing.exitCode, 2);
    // The reason in the middle is the system's own error text, unlike "not a folder" above, so
    // this line depends on the wording of the C library.
    EXPECT_EQ(missing.err,
        "tessarin-check: " + tree.rootText()
            + "/none: cannot be listed: No such file or directory; no manifest written\n");
    EXPECT_EQ(missing.out, "");
}

} // namespace
} // namespace tessarin::test
