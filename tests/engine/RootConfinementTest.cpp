// A manifest may name paths outside its root ("..\common\x.dll"); confined,
// the readers refuse each line that does, with a note and an ERROR row, and
// ask the file system nothing for it. The tree: the root app beside the
// folders common and secret.
#include "RootConfinement.h"

#include "EngineHarness.h"
#include "RecordingServices.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <optional>

namespace tessarin::test {
namespace {

const std::string S = "(文件个数)";

struct ConfineCase {
    const char *name;
    std::vector<std::string> lines;
    std::vector<ShownRow> open; // the rows as a stored manifest always had them
    std::vector<ShownRow> confined; // every ERROR here is a refusal
    std::vector<std::int64_t> refused; // the line numbers the notes name
};

void PrintTo(const ConfineCase &c, std::ostream *out)
{
    *out << c.name;
}

class SiblingTree {
public:
    SiblingTree()
    {
        tree.file("app/bin/a.dll");
        tree.file("app/sub/b.dll");
        tree.file("common/x.dll");
        tree.file("secret/key.txt");
    }

    // "\" is a separator on every system the engine runs on.
    std::string root() const { return tree.rootText() + "\\app"; }

    TempTree tree;
    TempTree manifests;
};

class RootConfinementTest : public testing::TestWithParam<ConfineCase> {
protected:
    SiblingTree sibling;
};

TEST_P(RootConfinementTest, RefusesOnlyTheLinesThatReachOutside)
{
    const ConfineCase &c = GetParam();
    const std::string manifest = sibling.manifests.file("m.xml", joinLines(c.lines)).string();
    for (const bool confined : { false, true }) {
        EngineHarness harness;
        std::vector<ManifestNote> notes;
        harness.engine.SetNoteHandler([&](const ManifestNote &note) { notes.push_back(note); });
        harness.engine.SetConfinedToRoot(confined);
        harness.engine.Run(sibling.root(), manifest);
        const std::vector<ShownRow> rows = harness.rows();
        EXPECT_EQ(rows, confined ? c.confined : c.open) << "confined " << confined;

        std::vector<std::int64_t> noted;
        for (const ManifestNote &note : notes) {
            EXPECT_EQ(note.kind, NoteKind::OutsideRoot);
            EXPECT_EQ(note.lineText, c.lines.at(static_cast<std::size_t>(note.lineNumber - 1)));
            noted.push_back(note.lineNumber);
        }
        EXPECT_EQ(noted, confined ? c.refused : std::vector<std::int64_t> {}) << "confined " << confined;
        const std::vector<std::string> reasons = harness.reasons();
        for (std::size_t i = 0; i < rows.size() && i < reasons.size(); ++i) {
            const bool refusal = confined && rows[i].status == "ERROR";
            EXPECT_EQ(reasons[i] == "outside-root", refusal) << "row " << i + 1 << ": " << reasons[i];
            // A refused count lists nothing, there or anywhere.
            if (confined) {
                EXPECT_TRUE(harness.grid.row(static_cast<std::int64_t>(i + 1)).unlisted.empty()) << "row " << i + 1;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, RootConfinementTest,
    testing::Values(ConfineCase { "SiblingFile", { R"(<fileName>..\common\x.dll</fileName>)" },
                        { { "OK", R"(\\..\common\x.dll)" } }, { { "ERROR", R"(\\..\common\x.dll)" } }, { 1 } },
        ConfineCase { "SiblingFileWithSlashes", { "<fileName>../common/x.dll</fileName>" },
            { { "OK", R"(\\../common/x.dll)" } }, { { "ERROR", R"(\\../common/x.dll)" } }, { 1 } },
        // A pattern would guess at names there.
        ConfineCase { "SiblingPattern", { R"(<fileName>..\secret\key*</fileName>)" },
            { { "OK", R"(\\..\secret\key*)" } }, { { "ERROR", R"(\\..\secret\key*)" } }, { 1 } },
        ConfineCase { "SiblingFolderWithCount",
            { R"(<FolerName name='..\common' count='1'>)", "<fileName>x.dll</fileName>", "</folerName>" },
            { { "OK", R"(\..\common)" + S }, { "OK", R"(\..\common\x.dll)" } },
            { { "ERROR", R"(\..\common)" }, { "ERROR", R"(\..\common\x.dll)" } }, { 1, 2 } },
        // Open, the failed count names the files it found there.
        ConfineCase { "SiblingFolderWithSlashAndFailingCount", { "<FolerName name='../secret' count='2'>" },
            { { "ERROR", R"(\../secret)" + S } }, { { "ERROR", R"(\../secret)" } }, { 1 } },
        ConfineCase { "SiblingFolderWithoutCount", { R"(<FolerName name="..\common">)", "<fileName>x.dll</fileName>" },
            { { "OK", R"(\..\common\x.dll)" } }, { { "ERROR", R"(\..\common)" }, { "ERROR", R"(\..\common\x.dll)" } },
            { 1, 2 } },
        ConfineCase { "NestedDotsThatStayInside",
            { "<FolerName name='bin' count='1'>", R"(<fileName>..\sub\b.dll</fileName>)",
                R"(<fileName>.\a.dll</fileName>)", "</folerName>", R"(<FolerName name='bin\..\sub' count='1'>)" },
            { { "OK", R"(\bin)" + S }, { "OK", R"(\bin\..\sub\b.dll)" }, { "OK", R"(\bin\.\a.dll)" },
                { "OK", R"(\bin\..\sub)" + S } },
            { { "OK", R"(\bin)" + S }, { "OK", R"(\bin\..\sub\b.dll)" }, { "OK", R"(\bin\.\a.dll)" },
                { "OK", R"(\bin\..\sub)" + S } },
            {} },
        ConfineCase { "NestedDotsThatLeave",
            { "<FolerName name='bin' count='1'>", R"(<fileName>..\..\common\x.dll</fileName>)",
                "<fileName>a.dll</fileName>", "</folerName>" },
            { { "OK", R"(\bin)" + S }, { "OK", R"(\bin\..\..\common\x.dll)" }, { "OK", R"(\bin\a.dll)" } },
            { { "OK", R"(\bin)" + S }, { "ERROR", R"(\bin\..\..\common\x.dll)" }, { "OK", R"(\bin\a.dll)" } }, { 2 } },
        // Above the root on the way, though it ends inside: the root's own
        // name is not the text's to know.
        ConfineCase { "PassesAboveTheRoot", { R"(<fileName>..\app\bin\a.dll</fileName>)" },
            { { "OK", R"(\\..\app\bin\a.dll)" } }, { { "ERROR", R"(\\..\app\bin\a.dll)" } }, { 1 } },
        // Once the folder is left, the lines are read as ever.
        ConfineCase { "ParentFolderThenBack",
            { "<FolerName name='..' count='3'>", "</folerName>", "<FolerName name='bin' count='1'>", "</folerName>" },
            { { "ERROR", R"(\..)" + S }, { "OK", R"(\bin)" + S } }, { { "ERROR", R"(\..)" }, { "OK", R"(\bin)" + S } },
            { 1 } },
        ConfineCase { "AbsoluteNames",
            { "<fileName>/etc/passwd</fileName>", R"(<fileName>\\server\share\x.dll</fileName>)",
                R"(<fileName>C:\Windows\win.ini</fileName>)", R"(<fileName>bin\C:\x</fileName>)" },
            { { "ERROR", R"(\\/etc/passwd)" }, { "ERROR", R"(\\\\server\share\x.dll)" },
                { "ERROR", R"(\\C:\Windows\win.ini)" }, { "ERROR", R"(\\bin\C:\x)" } },
            { { "ERROR", R"(\\/etc/passwd)" }, { "ERROR", R"(\\\\server\share\x.dll)" },
                { "ERROR", R"(\\C:\Windows\win.ini)" }, { "ERROR", R"(\\bin\C:\x)" } },
            { 1, 2, 3, 4 } },
        // Everything inside a folder whose name looks absolute is refused
        // with it, though its own text stays below.
        ConfineCase { "InsideAnAbsoluteFolder",
            { R"(<FolerName name='\secret' count='1'>)", "<fileName>key.txt</fileName>", "</folerName>",
                R"(<fileName>bin\a.dll</fileName>)" },
            { { "ERROR", R"(\\secret)" }, { "ERROR", R"(\\secret\key.txt)" }, { "OK", R"(\\bin\a.dll)" } },
            { { "ERROR", R"(\\secret)" }, { "ERROR", R"(\\secret\key.txt)" }, { "OK", R"(\\bin\a.dll)" } }, { 1, 2 } }),
    [](const testing::TestParamInfo<ConfineCase> &info) { return std::string(info.param.name); });

// The lines of the issue's manifest, and one inside: confined, nothing but
// the manifest and the inside line's folder and file is asked of the
// services; open, the same run reaches the sibling folder.
TEST(RootConfinement, ProbesNothingOutside)
{
    const SiblingTree sibling;
    const std::string manifest
        = sibling.manifests
              .file("m.xml",
                  joinLines({ R"(<fileName>..\secret\key.txt</fileName>)", R"(<fileName>..\secret\key*</fileName>)",
                      R"(<FolerName name='..\secret' count='5'>)", "<fileName>key.txt</fileName>", "</folerName>",
                      "</folerName>", "<FolerName name='/secret' count='1'>", "<fileName>key.txt</fileName>",
                      "</folerName>", "<FolerName name='bin' count='1'>", "<fileName>a.dll</fileName>",
                      "</folerName>" }))
              .string();
    for (const bool confined : { false, true }) {
        ProbeRecord record;
        HarnessServices services(CurrentBackend());
        RecordingFileSystem fileSystem(services.fileSystem(), record);
        RecordingSearch search(services.search(), record);
        std::optional<RecordingHints> hints;
        if (services.readAheadHints() != nullptr)
            hints.emplace(*services.readAheadHints(), record);
        MemoryGrid grid;
        CheckEngine engine(grid, fileSystem, search, services.runMemory(), hints ? &*hints : nullptr);
        engine.SetConfinedToRoot(confined);
        engine.Run(sibling.root(), manifest);
        std::vector<std::string> outside;
        bool insideAsked = false;
        for (const std::string &path : record.Paths()) {
            if (path.find("secret") != std::string::npos)
                outside.push_back(path);
            insideAsked = insideAsked || path.find("a.dll") != std::string::npos;
        }
        EXPECT_TRUE(insideAsked) << "confined " << confined;
        if (confined)
            EXPECT_EQ(outside, std::vector<std::string> {});
        else
            EXPECT_FALSE(outside.empty());
    }
}

// The rules on the text alone, where real trees meet them: Perl's manuals
// hold "::" in their names, and "..." is a name like any other.
TEST(RootConfinement, JudgesTheTextAlone)
{
    struct NameCase {
        const char *text;
        bool absolute;
        bool rises;
    };
    for (const NameCase &c : std::vector<NameCase> {
             { "B::Hooks::EndOfScope.3pm.gz", false, false },
             { R"(man3\B::Hooks.3pm.gz)", false, false },
             { R"(C:\Windows)", true, false },
             { "c:/x", true, false },
             { R"(bin\D:\x)", true, false },
             { "C:x", false, false },
             { R"(\x)", true, false },
             { "/x", true, false },
             { R"(bin\)", false, false },
             { "...", false, false },
             { R"(...\x)", false, false },
             { R"(.\.\x)", false, false },
             { "..", false, true },
             { R"(a\..\..\b)", false, true },
             { R"(a\..\b)", false, false },
             { "a//..//..", false, true },
             { R"(a\b\..\..\..)", false, true },
         }) {
        EXPECT_EQ(LooksAbsolute(c.text), c.absolute) << c.text;
        EXPECT_EQ(RisesAboveRoot(c.text), c.rises) << c.text;
    }
}

// A plain list is confined the same way, line by line.
TEST(RootConfinement, RefusesListLinesThatReachOutside)
{
    const SiblingTree sibling;
    const std::string list
        = sibling.manifests
              .file("files.txt", joinLines({ "../common/x.dll", "bin/a.dll", "./bin/../sub/b.dll", "/etc/passwd" }))
              .string();
    for (const bool confined : { false, true }) {
        EngineHarness harness;
        std::vector<std::int64_t> noted;
        harness.engine.SetNoteHandler([&](const ManifestNote &note) { noted.push_back(note.lineNumber); });
        harness.engine.SetConfinedToRoot(confined);
        harness.engine.RunList(sibling.root(), list);
        EXPECT_EQ(harness.rows(),
            (std::vector<ShownRow> { { confined ? "ERROR" : "OK", R"(\../common/x.dll)" }, { "OK", R"(\bin/a.dll)" },
                { "OK", R"(\./bin/../sub/b.dll)" }, { "ERROR", R"(\/etc/passwd)" } }));
        const std::vector<std::string> reasons = harness.reasons();
        ASSERT_EQ(reasons.size(), 4u);
        EXPECT_EQ(reasons[0], confined ? "outside-root" : "");
        EXPECT_EQ(reasons[3].substr(0, reasons[3].find(' ')), confined ? "outside-root" : "missing");
        const std::vector<std::int64_t> refused
            = confined ? std::vector<std::int64_t> { 1, 4 } : std::vector<std::int64_t> {};
        EXPECT_EQ(noted, refused);
    }
}

} // namespace
} // namespace tessarin::test
