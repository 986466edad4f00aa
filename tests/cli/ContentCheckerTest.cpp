// The checker with digest lines: a damaged file fails the run, --no-content
// writes what the manifest without them writes, a manifest on a pipe is
// checked as one in a file, a digest line's note fails --strict, the digest
// library is loaded only for a digest line, and a file that cannot be read is
// unreadable in the system's words.
#include "RefusedTree.h"
#include "RunProcess.h"
#include "TempTree.h"
#include "TerminalProcess.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace tessarin::test {
namespace {

const std::string kChecker = TESSARIN_CHECK_PATH;
// SHA-256 of "hello".
const std::string kHello = "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824";

std::string manifestText(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text.append(line).append("\n");
    return text;
}

class ContentChecker : public testing::Test {
protected:
    void SetUp() override
    {
        tree.file("a.txt", "hello");
        tree.file("b.txt", "world");
        tree.file("c.txt", "hellO");
    }

    std::vector<std::string> lines
        = { "<fileName>a.txt</fileName>", "<?tessarin size='5' sha256='" + kHello + "'?>", "<fileName>b.txt</fileName>",
              "<?tessarin size='6'?>", "<fileName>c.txt</fileName>", "<?tessarin sha256='" + kHello + "'?>" };
    TempTree tree;
    TempTree manifests;
};

TEST_F(ContentChecker, DamagedFilesFailAndNoContentWritesTheRowsWithoutDigestLines)
{
    const std::string digests = manifests.file("d.xml", manifestText(lines)).string();
    const std::string plain = manifests
                                  .file("p.xml",
                                      manifestText({ "<fileName>a.txt</fileName>", "<fileName>b.txt</fileName>",
                                          "<fileName>c.txt</fileName>" }))
                                  .string();
    const ProcessResult checked = RunProcess(kChecker, { "--format", "json", tree.rootText(), digests });
    EXPECT_EQ(checked.exitCode, 1) << checked.err;
    const nlohmann::json rows = nlohmann::json::parse(checked.out)["rows"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["status"], "OK");
    EXPECT_EQ(rows[1]["status"], "ERROR");
    EXPECT_EQ(rows[1]["reason"]["kind"], "content-differs");
    EXPECT_EQ(rows[2]["status"], "ERROR");
    EXPECT_EQ(rows[2]["reason"]["kind"], "content-differs");

    for (const char *format : { "text", "json", "jsonl", "junit" }) {
        const ProcessResult off
            = RunProcess(kChecker, { "--no-content", "--format", format, tree.rootText(), digests });
        const ProcessResult without = RunProcess(kChecker, { "--format", format, tree.rootText(), plain });
        EXPECT_EQ(off.exitCode, 0) << format << off.err;
        EXPECT_EQ(off.err, "") << format;
        // The outputs name their manifest: the same rows under another name.
        std::string expected = without.out;
        for (std::size_t at = 0; (at = expected.find("p.xml", at)) != std::string::npos;)
            expected.replace(at, 5, "d.xml");
        EXPECT_EQ(off.out, expected) << format;
    }
}

// A pipe is not read twice: each file is read as its row comes, with the
// same rows.
TEST_F(ContentChecker, AManifestOnAPipeFindsTheSameDamage)
{
    const std::string digests = manifests.file("d.xml", manifestText(lines)).string();
    const ProcessResult fromFile = RunProcess(kChecker, { tree.rootText(), digests });
    const ProcessResult fromPipe = RunProcess(
        "/bin/sh", { "-c", "cat \"$1\" | exec \"$0\" \"$2\" /dev/stdin", kChecker, digests, tree.rootText() });
    EXPECT_EQ(fromPipe.exitCode, 1) << fromPipe.err;
    EXPECT_EQ(fromPipe.out, fromFile.out);
    EXPECT_NE(fromPipe.out.find("ERROR\t\\\\b.txt"), std::string::npos) << fromPipe.out;
}

TEST_F(ContentChecker, AMisplacedDigestLineIsANoteThatFailsStrict)
{
    const std::string misplaced
        = manifests.file("m.xml", manifestText({ "<fileName>a*</fileName>", "<?tessarin size='9'?>" })).string();
    const ProcessResult lax = RunProcess(kChecker, { tree.rootText(), misplaced });
    EXPECT_EQ(lax.exitCode, 0) << lax.err;
    EXPECT_NE(lax.err.find("m.xml: line 2: a digest line"), std::string::npos) << lax.err;
    const ProcessResult strict = RunProcess(kChecker, { "--strict", tree.rootText(), misplaced });
    EXPECT_EQ(strict.exitCode, 2) << strict.err;
    EXPECT_NE(strict.err.find("--strict: 1 manifest note"), std::string::npos) << strict.err;
}

// libcrypto is loaded at the first digest line, not with the program: a
// manifest without digest lines, or --no-content, pays nothing for it. The
// loader names each library it loads (glibc's, with LD_DEBUG=files).
TEST_F(ContentChecker, LoadsTheDigestLibraryOnlyAtTheFirstDigestLine)
{
    const std::string digests = manifests.file("d.xml", manifestText(lines)).string();
    const std::string plain = manifests.file("p.xml", manifestText({ "<fileName>a.txt</fileName>" })).string();
    const auto loaded
        = [](const std::vector<std::string> &args) { return RunProcess(kChecker, args, { "LD_DEBUG=files" }).err; };
    const std::string withDigests = loaded({ tree.rootText(), digests });
    if (withDigests.find("file=") == std::string::npos)
        GTEST_SKIP() << "the system's loader does not name the libraries it loads";
    EXPECT_NE(withDigests.find("libcrypto"), std::string::npos) << withDigests;
    EXPECT_EQ(loaded({ tree.rootText(), plain }).find("libcrypto"), std::string::npos);
    EXPECT_EQ(loaded({ "--no-content", tree.rootText(), digests }).find("libcrypto"), std::string::npos);
}

TEST_F(ContentChecker, NoContentIsOnlyForAManifest)
{
    const std::string list = manifests.file("l.txt", "a.txt\n").string();
    const ProcessResult listed = RunProcess(kChecker, { "--no-content", "--list", tree.rootText(), list });
    EXPECT_EQ(listed.exitCode, 2);
    EXPECT_NE(listed.err.find("--no-content"), std::string::npos) << listed.err;
}

// Ctrl-C while a file of 64 GiB (sparse: zeros the disk never holds) is
// read: the run ends within the read of a buffer, its rows so far written
// and none for the file.
TEST_F(ContentChecker, CtrlCEndsTheRunInTheMiddleOfAFile)
{
    using namespace std::chrono_literals;
    constexpr std::uintmax_t kBig = std::uintmax_t(64) << 30;
    std::filesystem::resize_file(tree.file("big.bin"), kBig);
    const std::string manifest
        = manifests
              .file("m.xml",
                  manifestText({ "<fileName>a.txt</fileName>", lines[1], "<fileName>big.bin</fileName>",
                      "<?tessarin size='" + std::to_string(kBig) + "' sha256='" + kHello + "'?>",
                      "<fileName>b.txt</fileName>" }))
              .string();
    TerminalProcess::Options options;
    options.stdoutOnTerminal = false;
    TerminalProcess checker(kChecker, { "--format", "json", tree.rootText(), manifest }, options);
    std::this_thread::sleep_for(500ms);
    checker.Interrupt();
    const ProcessResult r = checker.Finish(20s);
    EXPECT_EQ(r.exitCode, 130) << checker.Terminal();
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_TRUE(doc.at("interrupted").get<bool>());
    // a.txt's row, unless the signal came first; hashing big.bin would take
    // half a minute, so the end came in its middle.
    ASSERT_LE(doc.at("rows").size(), 1u) << r.out;
    for (const nlohmann::json &row : doc.at("rows"))
        EXPECT_EQ(row.at("path"), "a.txt");
}

// Run again as an unprivileged user when the suite runs as root.
TEST(ContentDigestRefusedRows, AFileThatCannotBeReadIsUnreadableInTheSystemsWords)
{
    if (!PermissionsBind())
        GTEST_SKIP() << RefusedTree::SkipReason();
    TempTree tree;
    TempTree manifests;
    tree.file("locked.txt", "hello", std::filesystem::perms::none);
    const std::string manifest
        = manifests.file("m.xml", manifestText({ "<fileName>locked.txt</fileName>", "<?tessarin size='5'?>" }))
              .string();
    const ProcessResult checked = RunProcess(kChecker, { "--format", "json", tree.rootText(), manifest });
    EXPECT_EQ(checked.exitCode, 1) << checked.err;
    const nlohmann::json row = nlohmann::json::parse(checked.out)["rows"][0];
    EXPECT_EQ(row["status"], "ERROR");
    EXPECT_EQ(row["reason"]["kind"], "unreadable");
    EXPECT_NE(row["reason"].dump().find(std::strerror(EACCES)), std::string::npos) << row.dump();
    // Names alone: the file is there.
    const ProcessResult names = RunProcess(kChecker, { "--no-content", tree.rootText(), manifest });
    EXPECT_EQ(names.exitCode, 0) << names.err;
}

} // namespace
} // namespace tessarin::test
