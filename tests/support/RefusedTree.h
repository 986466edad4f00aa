#pragma once

#include "TempTree.h"

#include <string>

namespace tessarin::test {

// A tree with folders the platform refuses in each way:
//   listed/        mode 600, can be listed but not searched: a.txt, b.txt, link.txt -> a.txt
//   searched/      mode 300, can be searched but not listed: a.txt
//   neither/       mode 000: a.txt
//   linked/        open, with a.txt and into-neither -> ../neither/a.txt
//   open/          open, with a.txt
//   empty-listed/  mode 600 and empty
// Permissions bind only a user without the power to pass them (not root), so
// tests over it skip when bound() is false.
class RefusedTree {
public:
    RefusedTree();
    RefusedTree(const RefusedTree &) = delete;
    RefusedTree &operator=(const RefusedTree &) = delete;

    const TempTree &tree() const { return m_tree; }
    std::string rootText() const { return m_tree.rootText(); }
    // True when the refusals are real for this process.
    bool bound() const { return m_bound; }
    // Why the tests skip when they are not.
    static const char *SkipReason();

private:
    TempTree m_tree;
    bool m_bound = false;
};

// True when a folder of mode 000 refuses this process: asked of the kernel,
// since a user may pass permissions without being root.
bool PermissionsBind();

} // namespace tessarin::test
