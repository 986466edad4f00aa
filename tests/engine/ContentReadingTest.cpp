// Digest lines through the manifest reader, over real files and the
// platform's digest service: a file whose content differs is an ERROR with
// content-differs, a digest line that describes no one file draws a note and
// leaves the rows as they would be without it, and a cancel stops the run in
// the middle of a file's reading.
#include "ContentDigest.h"
#include "EngineHarness.h"
#include "Platform.h"
#include "TempTree.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tessarin::test {
namespace {

// SHA-256 of "hello" and of "abc", from the standard's examples and sha256sum.
const std::string kHello = "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824";
const std::string kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string S = "(文件个数)";

// One run of the engine with content checks on, and the notes it drew.
struct ContentRunResult {
    std::vector<ShownRow> rows;
    std::vector<std::optional<FailureReason>> reasons;
    std::vector<std::pair<std::int64_t, NoteKind>> notes;
};

class ContentReading : public testing::Test {
protected:
    void SetUp() override
    {
        tree.file("a.txt", "hello");
        tree.file("sub/b.txt", "abc");
    }

    ContentRunResult run(const std::vector<std::string> &lines, ContentDigest *service)
    {
        const std::string manifest = manifests.file("m.xml", joinLines(lines)).string();
        EngineHarness harness;
        ContentRunResult result;
        harness.engine.SetContentDigest(service);
        harness.engine.SetNoteHandler(
            [&result](const ManifestNote &note) { result.notes.emplace_back(note.lineNumber, note.kind); });
        harness.engine.Run(tree.rootText(), manifest);
        result.rows = harness.rows();
        for (std::int64_t i = 1; i < harness.grid.Rows(); ++i) {
            if (!harness.grid.row(i).cells[0].text.empty())
                result.reasons.push_back(harness.grid.row(i).reason);
        }
        return result;
    }

    TempTree tree;
    TempTree manifests;
    const std::unique_ptr<ContentDigest> service = MakeContentDigest();
};

struct PlacementCase {
    const char *name;
    std::vector<std::string> lines;
    std::size_t digestLine; // 0-based; the rows are those of the lines without it
    NoteKind note;
};

void PrintTo(const PlacementCase &c, std::ostream *out)
{
    *out << c.name;
}

class DigestLinePlacement : public ContentReading, public testing::WithParamInterface<PlacementCase> { };

// Each digest line here either describes no one file or says less than it
// seems to: a note by its number, and rows as if it were not there (the
// sizes and digests that would fail are wrong on purpose).
TEST_P(DigestLinePlacement, NotesTheLineAndLeavesTheRows)
{
    const PlacementCase &c = GetParam();
    std::vector<std::string> without = c.lines;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(c.digestLine));
    const ContentRunResult deleted = run(without, nullptr);
    const ContentRunResult read = run(c.lines, service.get());
    EXPECT_EQ(read.rows, deleted.rows);
    EXPECT_EQ(read.notes,
        (std::vector<std::pair<std::int64_t, NoteKind>> { { static_cast<std::int64_t>(c.digestLine) + 1, c.note } }));
    for (const ShownRow &row : read.rows)
        EXPECT_EQ(row.status, "OK") << row.text;
}

INSTANTIATE_TEST_SUITE_P(Lines, DigestLinePlacement,
    testing::Values(PlacementCase { "BeforeAnyLine", { "<?tessarin size='9'?>", "<fileName>a.txt</fileName>" }, 0,
                        NoteKind::DigestMisplaced },
        PlacementCase {
            "AfterAPattern", { "<fileName>a*</fileName>", "<?tessarin size='9'?>" }, 1, NoteKind::DigestMisplaced },
        PlacementCase { "AfterAFolderLine",
            { "<FolerName name='sub' count='1'>", "<?tessarin size='9'?>", "<fileName>b.txt</fileName>",
                "</folerName>" },
            1, NoteKind::DigestMisplaced },
        PlacementCase { "AfterAClosingLine",
            { "<FolerName name='sub' count='1'>", "<fileName>b.txt</fileName>", "</folerName>",
                "<?tessarin size='9'?>" },
            3, NoteKind::DigestMisplaced },
        PlacementCase { "AfterAnotherDigestLine",
            { "<fileName>a.txt</fileName>", "<?tessarin size='5'?>", "<?tessarin size='9'?>" }, 2,
            NoteKind::DigestMisplaced },
        PlacementCase { "AfterABlankLine", { "<fileName>a.txt</fileName>", "", "<?tessarin size='9'?>" }, 2,
            NoteKind::DigestMisplaced },
        PlacementCase { "AfterAComment", { "<fileName>a.txt</fileName>", "<!-- a.txt -->", "  <?tessarin size='9'?>" },
            2, NoteKind::DigestMisplaced },
        PlacementCase {
            "NotClosed", { "<fileName>a.txt</fileName>", "<?tessarin size='9'" }, 1, NoteKind::DigestMalformed },
        PlacementCase { "TextAfterTheClose", { "<fileName>a.txt</fileName>", "<?tessarin size='9'?> x" }, 1,
            NoteKind::DigestMalformed },
        PlacementCase { "GivenTwice", { "<fileName>a.txt</fileName>", "<?tessarin size='9' SIZE='9'?>" }, 1,
            NoteKind::DigestMalformed },
        PlacementCase { "Empty", { "<fileName>a.txt</fileName>", "<?tessarin?>" }, 1, NoteKind::DigestMalformed },
        PlacementCase { "SizeUnreadableDigestRight",
            { "<fileName>a.txt</fileName>", "<?tessarin size='5 bytes' sha256='" + kHello + "'?>" }, 1,
            NoteKind::DigestBadSize },
        PlacementCase { "DigestShortSizeRight",
            { "<fileName>a.txt</fileName>", "<?tessarin size='5' sha256='" + kHello.substr(1) + "'?>" }, 1,
            NoteKind::DigestBadDigest },
        PlacementCase { "OtherAlgorithm", { "<fileName>a.txt</fileName>", "<?tessarin md5='0123'?>" }, 1,
            NoteKind::DigestUnknownAlgorithm },
        PlacementCase { "OtherAttributeSizeRight", { "<fileName>a.txt</fileName>", "<?tessarin mtime='1' size='5'?>" },
            1, NoteKind::DigestUnknownAttribute }),
    [](const testing::TestParamInfo<PlacementCase> &info) { return std::string(info.param.name); });

struct DamageCase {
    const char *name;
    std::string digestLine; // after <fileName>a.txt</fileName>, whose file holds "hello"
    std::string status;
    std::int64_t expected = -1; // the reason's, for content-differs
    std::int64_t found = -1;
    std::string expectedSha256 {};
    std::string foundSha256 {};
};

void PrintTo(const DamageCase &c, std::ostream *out)
{
    *out << c.name;
}

class ContentFound : public ContentReading, public testing::WithParamInterface<DamageCase> { };

// The file row is OK only when what the line gives agrees: the size first,
// then the digest; the other rows never change.
TEST_P(ContentFound, TheFileRowSaysWhatDiffers)
{
    const DamageCase &c = GetParam();
    const ContentRunResult read = run({ "<fileName>a.txt</fileName>", c.digestLine, "<FolerName name='sub' count='1'>",
                                          "<fileName>b.txt</fileName>", "<?tessarin size='3' sha256='" + kAbc + "'?>",
                                          "</folerName>", "<fileName>gone.txt</fileName>", "<?tessarin size='1'?>" },
        service.get());
    EXPECT_TRUE(read.notes.empty());
    ASSERT_EQ(read.rows,
        (std::vector<ShownRow> {
            { c.status, "\\\\a.txt" }, { "OK", "\\sub" + S }, { "OK", "\\sub\\b.txt" }, { "ERROR", "\\\\gone.txt" } }));
    // A file that is not there is missing, whatever its digest line says.
    ASSERT_TRUE(read.reasons[3].has_value());
    EXPECT_EQ(read.reasons[3]->kind, FailureReason::Kind::Missing);
    if (c.status == "OK") {
        EXPECT_FALSE(read.reasons[0].has_value());
        return;
    }
    ASSERT_TRUE(read.reasons[0].has_value());
    const FailureReason &why = *read.reasons[0];
    EXPECT_EQ(why.kind, FailureReason::Kind::ContentDiffers);
    EXPECT_EQ(why.expected, c.expected);
    EXPECT_EQ(why.found, c.found);
    EXPECT_EQ(why.expectedSha256, c.expectedSha256);
    EXPECT_EQ(why.foundSha256, c.foundSha256);
}

const std::string kOther = std::string(64, '0');

INSTANTIATE_TEST_SUITE_P(Lines, ContentFound,
    testing::Values(DamageCase { "Both", "<?tessarin size='5' sha256='" + kHello + "'?>", "OK" },
        DamageCase { "DigestInCapitals",
            "<?TESSARIN SHA256=\"" + std::string("2CF24DBA5FB0A30E26E83B2AC5B9E29E1B161E5C1FA7425E73043362938B9824")
                + "\" ?>",
            "OK" },
        DamageCase { "SizeAlone", "<?tessarin size='5'?>", "OK" },
        DamageCase { "SizeGrown", "<?tessarin size='4' sha256='" + kHello + "'?>", "ERROR", 4, 5 },
        DamageCase { "SizeCut", "<?tessarin size='6'?>", "ERROR", 6, 5 },
        DamageCase {
            "SameSizeOtherBytes", "<?tessarin size='5' sha256='" + kOther + "'?>", "ERROR", 5, 5, kOther, kHello },
        DamageCase { "DigestAlone", "<?tessarin sha256='" + kOther + "'?>", "ERROR", 5, 5, kOther, kHello }),
    [](const testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.name); });

// Without a digest service the digest lines are passed over as a reader of
// the format before them does: no note, no content read.
TEST_F(ContentReading, OffPassesOverDigestLinesQuietly)
{
    const ContentRunResult read
        = run({ "<?tessarin size='9'?>", "<fileName>a.txt</fileName>", "<?tessarin size='9'?>", "<?tessarin size='9'" },
            nullptr);
    EXPECT_EQ(read.rows, (std::vector<ShownRow> { { "OK", "\\\\a.txt" } }));
    EXPECT_TRUE(read.notes.empty());
}

// A digest service whose one held file is read until the stop, so that a
// cancel meets the run in the middle of a file; the other files answer their
// size at once.
class HeldDigest final : public ContentDigest {
public:
    std::size_t BufferBytes() const noexcept override { return 64; }
    FileDigest Digest(const std::string &nativePath, const DigestRequest &request, std::span<std::byte>,
        const std::atomic<bool> &stop) override
    {
        FileDigest found;
        if (nativePath.ends_with("held.bin")) {
            started.store(true);
            while (!stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            found.outcome = FileDigest::Outcome::Stopped;
            return found;
        }
        found.outcome = FileDigest::Outcome::Sized;
        found.size = request.expectedSize.value_or(0);
        return found;
    }
    std::atomic<bool> started { false };
};

TEST_F(ContentReading, CancelEndsTheRunInTheMiddleOfAFile)
{
    tree.file("held.bin", "x");
    tree.file("c.txt", "c");
    HeldDigest held;
    const std::string manifest
        = manifests
              .file("m.xml",
                  joinLines({ "<fileName>a.txt</fileName>", "<?tessarin size='5'?>", "<fileName>held.bin</fileName>",
                      "<?tessarin size='1' sha256='" + kOther + "'?>", "<fileName>c.txt</fileName>",
                      "<?tessarin size='1'?>" }))
              .string();
    EngineHarness harness;
    harness.engine.SetContentDigest(&held);
    harness.engine.SetCancelCheck([&held] { return held.started.load(); });
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_TRUE(held.started.load());
    // What came before the held file may have its row; it and what follows have none.
    const std::vector<ShownRow> rows = harness.rows();
    EXPECT_LE(rows.size(), 1u);
    if (!rows.empty()) {
        EXPECT_EQ(rows[0], (ShownRow { "OK", "\\\\a.txt" }));
    }
}

// While a row waits for a file being read, the run's thread is called back
// (a progress line redraws there), and a cancel from there ends the run.
TEST_F(ContentReading, ARowWaitingForItsFileCallsBackUntilCancelled)
{
    tree.file("held.bin", "x");
    HeldDigest held;
    const std::string manifest
        = manifests
              .file("m.xml",
                  joinLines({ "<fileName>held.bin</fileName>", "<?tessarin size='1' sha256='" + kOther + "'?>" }))
              .string();
    EngineHarness harness;
    const std::thread::id runThread = std::this_thread::get_id();
    std::atomic<int> waits { 0 };
    bool elsewhere = false;
    harness.engine.SetContentDigest(&held);
    harness.engine.SetContentWaitHandler([&] {
        elsewhere = elsewhere || std::this_thread::get_id() != runThread;
        ++waits;
    });
    harness.engine.SetCancelCheck([&waits] { return waits.load() >= 3; });
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_GE(waits.load(), 3);
    EXPECT_FALSE(elsewhere);
    EXPECT_TRUE(harness.rows().empty());
}

} // namespace
} // namespace tessarin::test
