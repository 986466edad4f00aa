/*
 * Builds a temporary tree while its folders are still open, then narrows four of them to modes
 * that refuse even their owner. Whether such modes bind this process is tried out on a separate
 * probe folder, and the answer is kept so that tests can skip where nothing would be refused.
 */
#include "RefusedTree.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace tessarin::test {

namespace {

void setMode(const TempTree &tree, const char *folder, std::filesystem::perms perms)
{
    std::filesystem::permissions(tree.root() / folder, perms, std::filesystem::perm_options::replace);
}

} // namespace

RefusedTree::RefusedTree()
{
    using std::filesystem::perms;
    m_tree.file("listed/a.txt");
    m_tree.file("listed/b.txt");
    m_tree.symlink("listed/link.txt", "a.txt");
    m_tree.file("searched/a.txt");
    m_tree.file("neither/a.txt");
    m_tree.file("linked/a.txt");
    m_tree.symlink("linked/into-neither", "../neither/a.txt");
    m_tree.file("open/a.txt");
    m_tree.folder("empty-listed");
    // The modes come last: an ordinary user could no longer create entries in a folder that has
    // lost its write or search bit.
    setMode(m_tree, "listed", perms::owner_read | perms::owner_write);
    setMode(m_tree, "empty-listed", perms::owner_read | perms::owner_write);
    setMode(m_tree, "searched", perms::owner_write | perms::owner_exec);
    setMode(m_tree, "neither", perms::none);
    m_bound = PermissionsBind();
    // TempTree's removal gives the folders back their permissions first.
}

bool PermissionsBind()
{
    const TempTree tree;
    const std::filesystem::path closed = tree.folder("closed");
    std::filesystem::permissions(closed, std::filesystem::perms::none, std::filesystem::perm_options::replace);
    // Opening a folder for reading needs its read bit, so getting a descriptor here means this
    // process passes permissions.
    const int fd = ::open(closed.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd < 0;
}

const char *RefusedTree::SkipReason()
{
    return "permissions do not bind this user (root, or a capability that passes them); the CTest entries "
           "unprivileged/... run these tests again as an unprivileged user";
}

} // namespace tessarin::test
