// The line sources: every line comes, in order, and the hints hear of the
// checks to come before the checks reach them, as far as the stream allows.
#include "ListLineSource.h"
#include "ManifestLineSource.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

namespace tessarin::test {
namespace {

const std::string kRoot = "R\\";

// Lines from memory, read as a file, a pipe whose input has arrived, or a
// pipe that waits for each line.
enum class Input { File, Arrived, Waiting };

class MemoryStream final : public TextStream {
public:
    MemoryStream(std::vector<std::string> lines, Input input)
        : m_lines(std::move(lines))
        , m_input(input)
    {
    }
    bool ReadLine(std::string &line) override
    {
        if (m_next == m_lines.size())
            return false;
        line = m_lines[m_next++];
        return true;
    }
    bool LineBuffered() const override { return m_input == Input::Arrived && m_next < m_lines.size(); }
    bool NeverWaitsForInput() const override { return m_input == Input::File; }

private:
    std::vector<std::string> m_lines;
    Input m_input;
    std::size_t m_next = 0;
};

class HeardHints final : public ReadAheadHints {
public:
    explicit HeardHints(bool listsAhead)
        : m_listsAhead(listsAhead)
    {
    }
    bool ListsAhead() const override { return m_listsAhead; }
    bool ListAhead(const std::string &path) override
    {
        listed.push_back(path);
        return false;
    }
    void ProbesAhead(const std::string &folderPath, std::size_t probes) override
    {
        probed.emplace_back(folderPath, probes);
    }

    std::vector<std::string> listed;
    std::vector<std::pair<std::string, std::size_t>> probed;

private:
    bool m_listsAhead;
};

using Probed = std::vector<std::pair<std::string, std::size_t>>;

// A run of list lines in one folder is told once, as long as the lines read
// ahead show it; a pipe that waits shows one line at a time.
TEST(ListLineSource, TellsEachFolderRunBeforeItsChecks)
{
    const std::vector<std::string> list = { "a\\1", "a\\2", "a\\3", "", "b\\1", "a\\4" };
    const struct {
        const char *name;
        Input input;
        Probed beforeFirst; // told once the first line is handed out
        Probed all;
    } cases[] = {
        { "File", Input::File, { { "R\\a", 3 }, { "R\\b", 1 } }, { { "R\\a", 3 }, { "R\\b", 1 }, { "R\\a", 1 } } },
        { "Arrived", Input::Arrived, { { "R\\a", 3 }, { "R\\b", 1 } },
            { { "R\\a", 3 }, { "R\\b", 1 }, { "R\\a", 1 } } },
        { "Waiting", Input::Waiting, { { "R\\a", 1 } }, { { "R\\a", 1 }, { "R\\b", 1 }, { "R\\a", 1 } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream stream(list, c.input);
        HeardHints hints(false);
        const auto lines = ReadListLines(stream, nullptr, kRoot, false, &hints);
        std::vector<std::string> paths;
        for (ListLine *line = lines->Next(); line != nullptr; line = lines->Next()) {
            if (paths.empty()) {
                EXPECT_EQ(hints.probed, c.beforeFirst);
            }
            paths.push_back(line->blank ? "" : line->path);
        }
        EXPECT_EQ(paths, (std::vector<std::string> { "R\\a\\1", "R\\a\\2", "R\\a\\3", "", "R\\b\\1", "R\\a\\4" }));
        EXPECT_EQ(hints.probed, c.all);
    }
}

// A manifest's counts are named to hints that list ahead before the checks
// reach them; to hints that do not, or with none, nothing is read ahead.
TEST(ManifestLineSource, NamesCountsAheadOnlyWhereTheHintsListAhead)
{
    const std::vector<std::string> manifest = { "<FolerName name='a' count='1'>", "<fileName>x.txt</fileName>",
        "</folerName>", "<FolerName name='b' count='1'>", "<fileName>y.txt</fileName>", "</folerName>" };
    const struct {
        const char *name;
        Input input;
        bool listsAhead;
        std::vector<std::string> namedBeforeFirst;
    } cases[] = {
        { "FileListingAhead", Input::File, true, { "R\\a", "R\\b" } },
        { "ArrivedListingAhead", Input::Arrived, true, { "R\\b" } },
        { "WaitingListingAhead", Input::Waiting, true, {} },
        { "FileNotListingAhead", Input::File, false, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream stream(manifest, c.input);
        HeardHints hints(c.listsAhead);
        ManifestParse parse(kRoot, false);
        const auto lines = ReadManifestLines(stream, parse, &hints);
        std::vector<std::string> asked;
        for (ParsedLine *line = lines->Next(); line != nullptr; line = lines->Next()) {
            // A reading thread hands its lines over once it has named their
            // counts: these few, at once.
            if (asked.empty()) {
                EXPECT_EQ(hints.listed, c.namedBeforeFirst);
            }
            asked.push_back(line->count ? line->countPath : line->file ? line->path : line->text);
        }
        EXPECT_EQ(asked,
            (std::vector<std::string> {
                "R\\a", "R\\a\\x.txt", "</folerName>", "R\\b", "R\\b\\y.txt", "</folerName>" }));
    }
    MemoryStream stream(manifest, Input::File);
    ManifestParse parse(kRoot, false);
    const auto lines = ReadManifestLines(stream, parse, nullptr);
    int count = 0;
    while (lines->Next() != nullptr)
        ++count;
    EXPECT_EQ(count, 6);
}

// A file line's check waits for the line after it (a digest line may
// follow), so the line handed out before stays as it was until the next
// comes: through a ring that reads ahead as far as it holds, one that reads
// none ahead, a pipe that shows one line at a time, and a reading thread
// whose batches are taken back (the checks linger as they pass from one
// batch to the next, for the thread to fill its window again meanwhile).
TEST(LineSources, TheLineBeforeStaysAsItWasUntilTheNextComes)
{
    // Enough lines to go round the ring and through many batches; a folder
    // every hundred lines, so that the lines' paths change their folder too.
    std::vector<std::string> manifest;
    std::vector<std::string> list;
    for (int i = 0; i < 5000; ++i) {
        const std::string folder = std::string("d").append(std::to_string(i / 100));
        if (i % 100 == 0) {
            if (i > 0)
                manifest.emplace_back("</folerName>");
            manifest.push_back("<FolerName name=\"" + folder + "\">");
        }
        const std::string name = std::string("f").append(std::to_string(i)).append(".dat");
        manifest.push_back("<fileName>" + name + "</fileName>");
        list.push_back(folder + "\\" + name);
    }
    const struct {
        const char *name;
        Input input;
        bool listsAhead;
        bool list;
    } cases[] = {
        { "ManifestArrivedReadAhead", Input::Arrived, true, false },
        { "ManifestWaiting", Input::Waiting, true, false },
        { "ManifestFileOneByOne", Input::File, false, false },
        { "ManifestFileReadingThread", Input::File, true, false },
        { "ListArrived", Input::Arrived, false, true },
    };
    const auto follow = [](auto &lines, bool linger) {
        std::pair<std::string, std::string> before; // text, path
        decltype(lines.Next()) kept = nullptr;
        int handed = 0;
        int changed = 0;
        for (auto *line = lines.Next(); line != nullptr; line = lines.Next()) {
            if (linger && ++handed % static_cast<int>(Tuning::kBatchLines) == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (kept != nullptr && (kept->text != before.first || kept->path != before.second))
                ++changed;
            kept = line;
            before = { line->text, line->path };
        }
        return changed;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeardHints hints(c.listsAhead);
        if (c.list) {
            MemoryStream stream(list, c.input);
            const auto lines = ReadListLines(stream, nullptr, kRoot, false, &hints);
            EXPECT_EQ(follow(*lines, false), 0);
        } else {
            MemoryStream stream(manifest, c.input);
            ManifestParse parse(kRoot, false);
            const auto lines = ReadManifestLines(stream, parse, &hints);
            EXPECT_EQ(follow(*lines, c.input == Input::File && c.listsAhead), 0);
        }
    }
}

} // namespace
} // namespace tessarin::test
