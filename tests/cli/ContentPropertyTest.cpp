// Digest lines over random trees with seeded damage: with content checks off
// the rows are those of the manifest without its digest lines; with them on,
// the same texts in the same order, and the statuses differ exactly on the
// files whose damage their digest lines can see.
#include "ContentDigest.h"
#include "DigestLine.h"
#include "EngineHarness.h"
#include "ManifestGenerator.h"
#include "ManifestLineSource.h"
#include "NativePath.h"
#include "Platform.h"
#include "RandomTree.h"
#include "RefusedTree.h"
#include "TempTree.h"
#include "WildcardPattern.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace tessarin::test {
namespace {

std::string randomBytes(std::mt19937 &rng)
{
    // Empty files too, and some past one read of the digest service.
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    const std::size_t size = kind == 0 ? 0
        : kind == 1                    ? std::uniform_int_distribution<std::size_t>(256 * 1024, 600 * 1024)(rng)
                                       : std::uniform_int_distribution<std::size_t>(1, 4096)(rng);
    std::string bytes(size, '\0');
    for (char &c : bytes)
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    return bytes;
}

std::string readWhole(const std::string &nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeWhole(const std::string &nativePath, const std::string &bytes)
{
    std::ofstream(nativePath, std::ios::binary | std::ios::trunc) << bytes;
}

enum class Damage { Appended, Truncated, SameSizeOtherBytes, Zeroed, Replaced, Unreadable };

// A file line of the generated manifest and what its digest line says.
struct FileLine {
    std::size_t line = 0; // 0-based, in the manifest without digest lines
    std::string nativePath;
    std::string rowText;
    bool size = false;
    bool sha256 = false;
};

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<ShownRow> check(const TempTree &tree, const std::string &manifest, ContentDigest *service)
{
    EngineHarness harness;
    harness.engine.SetContentDigest(service);
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_FALSE(harness.engine.Reader().LastStop().has_value());
    return harness.rows();
}

class ContentProperty : public testing::TestWithParam<unsigned> { };

TEST_P(ContentProperty, StatusesDifferExactlyOnTheDamagedFiles)
{
    std::mt19937 rng(GetParam());
    TempTree tree;
    RandomTreeShape shape;
    shape.madeFile = [](TempTree &at, const std::string &path, RandomEntry &, std::mt19937 &random) {
        at.file(path, randomBytes(random));
    };
    MakeRandomTree(tree, shape, rng);
    const std::vector<std::string> lines = splitLines(GenerateManifest(tree.rootText()).Text());

    // The file lines, as the reader makes their paths; each that names one
    // file gets a digest line of a random form, from the undamaged file.
    const std::unique_ptr<ContentDigest> service = MakeContentDigest();
    std::vector<std::byte> buffer(service->BufferBytes());
    const std::atomic<bool> stop { false };
    const std::string filePath = tree.rootText() + "\\";
    ManifestParse parse(filePath, false);
    std::vector<FileLine> files;
    std::vector<std::string> withDigests;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParsedLine parsed;
        parsed.text = lines[i];
        parse(parsed);
        withDigests.push_back(lines[i]);
        if (!parsed.file || HasWildcards(parsed.name()))
            continue;
        FileLine file { i, ToNativePath(parsed.path), parsed.path.substr(tree.rootText().size()) };
        const int form = std::uniform_int_distribution<int>(0, 3)(rng);
        file.size = form == 1 || form == 3;
        file.sha256 = form == 2 || form == 3;
        if (form != 0) {
            const FileDigest found = service->Digest(file.nativePath, {}, buffer, stop);
            ASSERT_EQ(found.outcome, FileDigest::Outcome::Digested) << file.nativePath;
            ExpectedContent expected;
            if (file.size)
                expected.size = found.size;
            if (file.sha256)
                expected.sha256 = found.sha256;
            withDigests.push_back(DigestLine::Write(expected));
        }
        files.push_back(file);
    }
    TempTree manifests;
    const std::string plain = manifests.file("plain.xml", joinLines(lines)).string();
    const std::string digests = manifests.file("digests.xml", joinLines(withDigests)).string();

    // Damage about a third of the files, each in one way; the row must fail
    // when its digest line can see the change.
    const bool permissionsBind = PermissionsBind();
    std::set<std::string> seen;
    for (const FileLine &file : files) {
        if (std::uniform_int_distribution<int>(0, 2)(rng) != 0)
            continue;
        const std::string before = readWhole(file.nativePath);
        auto damage = static_cast<Damage>(std::uniform_int_distribution<int>(0, 5)(rng));
        if (damage == Damage::Unreadable && !permissionsBind)
            damage = Damage::Appended;
        std::string after = before;
        switch (damage) {
        case Damage::Appended:
            after.append(std::uniform_int_distribution<std::size_t>(1, 9)(rng), 'z');
            break;
        case Damage::Truncated:
            after.resize(before.size() / 2);
            break;
        case Damage::SameSizeOtherBytes:
            if (!after.empty())
                after[std::uniform_int_distribution<std::size_t>(0, after.size() - 1)(rng)] ^= 0x5a;
            break;
        case Damage::Zeroed:
            after.assign(before.size(), '\0');
            break;
        case Damage::Replaced:
            after = readWhole(files[std::uniform_int_distribution<std::size_t>(0, files.size() - 1)(rng)].nativePath);
            break;
        case Damage::Unreadable:
            std::filesystem::permissions(file.nativePath, std::filesystem::perms::none);
            break;
        }
        if (damage != Damage::Unreadable)
            writeWhole(file.nativePath, after);
        const bool digestLine = file.size || file.sha256;
        if ((damage == Damage::Unreadable && digestLine) || (file.size && after.size() != before.size())
            || (file.sha256 && after != before))
            seen.insert(file.rowText);
    }

    const std::vector<ShownRow> without = check(tree, plain, service.get());
    EXPECT_EQ(check(tree, digests, nullptr), without);
    const std::vector<ShownRow> with = check(tree, digests, service.get());
    ASSERT_EQ(with.size(), without.size());
    std::set<std::string> differing;
    for (std::size_t i = 0; i < with.size(); ++i) {
        EXPECT_EQ(with[i].text, without[i].text) << "row " << i;
        if (with[i].status != without[i].status) {
            EXPECT_EQ(with[i].status, "ERROR") << with[i].text;
            differing.insert(with[i].text);
        }
    }
    EXPECT_EQ(differing, seen);
}

INSTANTIATE_TEST_SUITE_P(RandomTrees, ContentProperty, testing::Range(1u, 31u));

} // namespace
} // namespace tessarin::test
