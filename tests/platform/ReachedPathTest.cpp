// Paths of any length resolve as the kernel would resolve the whole path.
#include "ReachedPath.h"

#include "TempTree.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::test {
namespace {

// The identity of what a path names, reached one component at a time.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity &) const = default;
};

Identity identityOf(const std::string &path)
{
    struct stat st { };
    EXPECT_EQ(posix::StatPath(path, st), 0) << path.size() << " bytes";
    return { st.st_dev, st.st_ino };
}

// Every prefix of a chain about three times the kernel's limit, cut at each
// component, so that some paths end just before, at and after each limit.
TEST(ReachedPath, EveryLengthNamesWhatTheWholePathNames)
{
    TempTree tree;
    const std::string chain = tree.deepFolders("c", std::string(97, 'c'), 3 * PATH_MAX);
    tree.fileAt(chain + "/end.txt");
    int fd = ::open(tree.root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::string path = tree.rootText();
    std::size_t begin = 0;
    int checked = 0;
    while (begin < chain.size()) {
        std::size_t end = chain.find('/', begin);
        if (end == std::string::npos)
            end = chain.size();
        const std::string name = chain.substr(begin, end - begin);
        const int next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
        path.append("/").append(name);
        struct stat st { };
        ASSERT_EQ(::fstat(fd, &st), 0);
        const Identity expected { st.st_dev, st.st_ino };
        EXPECT_EQ(identityOf(path), expected);
        // Repeated and trailing separators, and a step down and back up, change nothing.
        EXPECT_EQ(identityOf(path + "/"), expected);
        EXPECT_EQ(identityOf(path + "//."), expected);
        EXPECT_EQ(identityOf(path + "/../" + name), expected);
        begin = end + 1;
        ++checked;
    }
    ::close(fd);
    EXPECT_GT(path.size(), 2u * PATH_MAX);
    EXPECT_GT(checked, 90);

    struct stat st { };
    EXPECT_EQ(posix::StatPath(path + "/end.txt", st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(posix::StatPath(path + "/none", st), ENOENT);
    EXPECT_EQ(posix::StatPath(path + "/end.txt/x", st), ENOTDIR);
    const int opened = posix::OpenPath(path, O_RDONLY | O_DIRECTORY);
    EXPECT_GE(opened, 0);
    ::close(opened);
}

// A link in a leading part is followed, as in the whole path; a missing one
// fails with the error the whole path would give.
TEST(ReachedPath, LeadingPartsFollowLinksAndReportTheirErrors)
{
    TempTree tree;
    const std::string chain = tree.deepFolders("real", std::string(200, 'r'), PATH_MAX + 300);
    tree.fileAt(chain + "/end.txt");
    tree.symlink("alias", "real");
    struct stat st { };
    const std::string tail = chain.substr(4);
    EXPECT_EQ(posix::StatPath(tree.rootText() + "/alias" + tail + "/end.txt", st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(posix::StatPath(tree.rootText() + "/none" + tail + "/end.txt", st), ENOENT);
    EXPECT_EQ(posix::StatPath(tree.rootText() + "/real/" + std::string(PATH_MAX, 'x') + "/end.txt", st), ENAMETOOLONG);
}

} // namespace
} // namespace tessarin::test
