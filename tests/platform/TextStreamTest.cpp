// Reading manifests line by line from real files.
#include "Platform.h"
#include "PlatformError.h"
#include "TempTree.h"
#include "TestPlatform.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

std::vector<std::string> readAll(const std::string &content)
{
    TempTree tree;
    const std::string path = tree.file("m.txt", content).string();
    const auto services = MakeCheckServices();
    const auto stream = services->fileSystem().OpenTextStream(path);
    std::vector<std::string> lines;
    std::string line;
    while (stream->ReadLine(line))
        lines.push_back(line);
    return lines;
}

// Reads as the manifest's reader does when it reads ahead: a line, then every
// line the stream says it holds. A line said to be held must be there, and
// reading so must give the same lines as reading one by one.
std::vector<std::string> readAhead(const std::string &content)
{
    TempTree tree;
    const std::string path = tree.file("m.txt", content).string();
    const auto services = MakeCheckServices();
    const auto stream = services->fileSystem().OpenTextStream(path);
    EXPECT_FALSE(stream->LineBuffered()) << "nothing read yet";
    std::vector<std::string> lines;
    std::string line;
    while (stream->ReadLine(line)) {
        lines.push_back(line);
        while (stream->LineBuffered()) {
            if (!stream->ReadLine(line)) {
                ADD_FAILURE() << "a line said to be held was not there";
                return lines;
            }
            lines.push_back(line);
        }
    }
    return lines;
}

struct LinesCase {
    std::string content;
    std::vector<std::string> lines;
};

TEST(TextStream, LineEnds)
{
    const std::vector<LinesCase> cases = {
        { "", {} },
        { "a", { "a" } },
        { "a\r\nb\r\n", { "a", "b" } },
        { "a\nb", { "a", "b" } },
        { "a\rb\r", { "a", "b" } },
        { "a\r\rb", { "a", "", "b" } },
        { "a\n\r\nb\n\n", { "a", "", "b", "" } },
        { "\r\n", { "" } },
        { "a\n\rb", { "a", "", "b" } },
        // A CR before the LF that is not right before it ends a line of its own.
        { "ab\rcd\n", { "ab", "cd" } },
        { "ab\r\r\ncd\r\n", { "ab", "", "cd" } },
        { "\r\r\n\n", { "", "", "" } },
        { "\n", { "" } },
    };
    for (const LinesCase &c : cases) {
        EXPECT_EQ(readAll(c.content), c.lines) << testing::PrintToString(c.content);
        EXPECT_EQ(readAhead(c.content), c.lines) << testing::PrintToString(c.content);
    }
}

// CR and LF of one line end on both sides of the 64 KiB read boundary, and a
// line longer than a chunk.
TEST(TextStream, LinesAcrossChunks)
{
    const std::size_t chunk = 64 * 1024;
    std::string content(chunk - 1, 'x');
    content += "\r\nnext\r\n";
    content += std::string(3 * chunk, 'y');
    EXPECT_EQ(readAhead(content), readAll(content));
    const auto lines = readAll(content);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), chunk - 1);
    EXPECT_EQ(lines[1], "next");
    EXPECT_EQ(lines[2].size(), 3 * chunk);
}

// Lone CRs over many chunks, with a LF only at the very end.
TEST(TextStream, CrLinesAcrossChunks)
{
    std::string content;
    for (int i = 0; i < 30000; ++i)
        content += "line " + std::to_string(i) + "\r";
    content += "last\n";
    EXPECT_EQ(readAhead(content), readAll(content));
    const auto lines = readAll(content);
    ASSERT_EQ(lines.size(), 30001u);
    EXPECT_EQ(lines[12345], "line 12345");
    EXPECT_EQ(lines.back(), "last");
}

// A manifest that is a file says so, so that the check reads it a second
// time ahead of its rows (the content checks' pre-scan, listing ahead);
// otherwise every file's content is read only as its row comes, one at a time.
TEST(TextStream, AFileNeverWaitsForInput)
{
    TempTree tree;
    const std::string path = tree.file("m.txt", "a\r\nb\r\n").string();
    const auto services = MakeCheckServices();
    const auto stream = services->fileSystem().OpenTextStream(path);
    EXPECT_TRUE(stream->NeverWaitsForInput());
    std::string line;
    ASSERT_TRUE(stream->ReadLine(line));
    EXPECT_TRUE(stream->NeverWaitsForInput()) << "after a read too";
}

TEST(TextStream, OpenFailures)
{
    TempTree tree;
    tree.folder("dir");
    tree.file("file");
    const auto services = MakeCheckServices();
    FileSystem &fileSystem = services->fileSystem();
    const std::vector<std::pair<std::string, PlatformError::Kind>> cases = {
        { (tree.root() / "missing").string(), PlatformError::Kind::NotFound },
        { (tree.root() / "file" / "below").string(), PlatformError::Kind::NotFound },
        { "", PlatformError::Kind::NotFound }, { (tree.root() / "dir").string(), PlatformError::Kind::Unreadable },
        { EndlessDevicePath(), PlatformError::Kind::Unreadable }, // a device would never end
    };
    for (const auto &[path, kind] : cases) {
        try {
            fileSystem.OpenTextStream(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const PlatformError &error) {
            EXPECT_EQ(error.kind(), kind) << path;
        }
    }
}

TEST(TextStream, BackslashSeparates)
{
    TempTree tree;
    tree.file("sub/m.txt", "line\n");
    std::string line;
    EXPECT_TRUE(MakeCheckServices()->fileSystem().OpenTextStream(tree.rootText() + "\\sub\\m.txt")->ReadLine(line));
    EXPECT_EQ(line, "line");
}

} // namespace
} // namespace tessarin::test
