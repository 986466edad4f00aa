// A manifest on a named pipe, as a script may hand one over.
#include "EngineHarness.h"
#include "TempTree.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace tessarin::test {
namespace {

// A pipe's reader waits for its writer instead of taking the pipe as empty.
TEST(ManifestReaderFile, FifoIsReadOnceItsWriterComes)
{
    TempTree tree;
    tree.file("a.txt");
    const std::string fifo = (tree.root() / "pipe.xml").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&fifo] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::ofstream(fifo) << "<fileName>a.txt</fileName>\n";
    });
    EngineHarness harness;
    harness.engine.Run(tree.rootText(), fifo);
    writer.join();
    EXPECT_EQ(harness.rows(), (std::vector<ShownRow> { { "OK", R"(\\a.txt)" } }));
}

} // namespace
} // namespace tessarin::test
