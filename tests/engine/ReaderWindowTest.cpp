// Manifests far longer than the lines the reader holds ahead of its checks:
// with folders listed ahead the reader parses a file on a thread of its own,
// and the rows, their order, the stop and the cancel point must be those of
// the plain reader of one probe at a time.
#include "EngineHarness.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <optional>

namespace tessarin::test {
namespace {

struct WindowCase {
    const char *name;
    int folders;
    int files;
    // Inserted before this line number (1-based), replacing nothing; 0: none.
    int badLineAt = 0;
    std::string badLine = {};
    // Every this many lines, an ignored line of longLineBytes; 0: none.
    int longLineEvery = 0;
    std::size_t longLineBytes = 0;
    // The cancel check answers true once asked this many times; 0: never.
    int cancelAfter = 0;
};

void PrintTo(const WindowCase &c, std::ostream *out)
{
    *out << c.name;
}

std::string numbered(const char *prefix, int n)
{
    const std::string digits = std::to_string(n);
    std::string name(prefix);
    name.append(digits.size() < 3 ? 3 - digits.size() : 0, '0').append(digits);
    return name;
}

// Folder i holds files 1 to files, but the manifest names one more in every
// seventh folder, lacks one in every fifth (an unlisted file under a failed
// count) and miscounts every eleventh.
class ReaderWindowTest : public testing::TestWithParam<WindowCase> {
protected:
    std::string writeManifest(const WindowCase &c)
    {
        std::vector<std::string> lines = { "<?xml version='1.0'?>" };
        for (int i = 1; i <= c.folders; ++i) {
            const std::string folder = numbered("d", i);
            const int count = c.files + (i % 11 == 0 ? 1 : 0);
            lines.push_back("<FolerName name='" + folder + "' count='" + std::to_string(count) + "'>");
            const int listed = c.files - (i % 5 == 0 ? 1 : 0) + (i % 7 == 0 ? 1 : 0);
            for (int f = 1; f <= listed; ++f) {
                if (f <= c.files)
                    tree.file(folder + "/" + numbered("f", f) + ".dat");
                lines.push_back("<fileName>" + numbered("f", f) + ".dat</fileName>");
            }
            if (i % 5 == 0)
                tree.file(folder + "/" + numbered("f", c.files) + ".dat");
            lines.push_back("</folerName>");
        }
        if (c.longLineEvery > 0) {
            std::vector<std::string> spread;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i > 0 && i % static_cast<std::size_t>(c.longLineEvery) == 0)
                    spread.push_back("<!-- " + std::string(c.longLineBytes, 'x') + " -->");
                spread.push_back(std::move(lines[i]));
            }
            lines = std::move(spread);
        }
        if (c.badLineAt > 0)
            lines.insert(lines.begin() + (c.badLineAt - 1), c.badLine);
        return manifests.file("m.xml", joinLines(lines)).string();
    }

    struct Outcome {
        std::vector<ShownRow> rows;
        std::string summary;
        std::optional<ManifestStop> stop;
        int asked = 0;
    };

    Outcome run(EngineHarness &harness, const WindowCase &c, const std::string &manifest)
    {
        Outcome outcome;
        if (c.cancelAfter > 0)
            harness.engine.SetCancelCheck([&outcome, &c] { return ++outcome.asked > c.cancelAfter; });
        outcome.summary = harness.engine.Run(tree.rootText(), manifest).text;
        outcome.rows = harness.rows();
        outcome.stop = harness.engine.Reader().LastStop();
        return outcome;
    }

    TempTree tree;
    TempTree manifests;
};

TEST_P(ReaderWindowTest, RowsStopAndCancelAsTheOneProbeReader)
{
    const WindowCase &c = GetParam();
    const std::string manifest = writeManifest(c);
    EngineHarness plain(Backend::OneProbe);
    EngineHarness current;
    const Outcome expected = run(plain, c, manifest);
    const Outcome got = run(current, c, manifest);
    if (c.cancelAfter == 0) {
        ASSERT_GT(expected.rows.size(), 100u);
    }
    EXPECT_EQ(got.rows, expected.rows);
    EXPECT_EQ(got.summary, expected.summary);
    EXPECT_EQ(got.asked, expected.asked);
    ASSERT_EQ(got.stop.has_value(), expected.stop.has_value());
    if (expected.stop) {
        EXPECT_EQ(got.stop->reason, expected.stop->reason);
        EXPECT_EQ(got.stop->lineNumber, expected.stop->lineNumber);
        EXPECT_EQ(got.stop->lineText, expected.stop->lineText);
    }
}

INSTANTIATE_TEST_SUITE_P(Manifests, ReaderWindowTest,
    testing::Values(
        // Some 20,000 lines: the reader runs the whole window ahead many times.
        WindowCase { .name = "ManyFolders", .folders = 480, .files = 40 },
        // A count that cannot be read, far past the first window: every check
        // before it is made, none after.
        WindowCase { .name = "StopsFarIn",
            .folders = 480,
            .files = 40,
            .badLineAt = 15900,
            .badLine = "<FolerName name='x' count='many'>" },
        WindowCase { .name = "StopsAtALineWithoutATag",
            .folders = 480,
            .files = 40,
            .badLineAt = 16100,
            .badLine = "plain words" },
        // Lines long enough that the window is bounded by bytes, not lines.
        WindowCase { .name = "LongLinesAmongTheChecks",
            .folders = 40,
            .files = 30,
            .longLineEvery = 9,
            .longLineBytes = std::size_t { 300 } * 1024 },
        // Ended by the cancel check while the reader is well ahead.
        WindowCase { .name = "CancelledWhileReadingAhead", .folders = 480, .files = 40, .cancelAfter = 2500 },
        WindowCase { .name = "CancelledAtOnce", .folders = 480, .files = 40, .cancelAfter = 1 }),
    [](const testing::TestParamInfo<WindowCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
