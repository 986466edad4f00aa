#pragma once

#include "TempTree.h"

#include <string>

namespace tessarin::test {

// The demo install the window tests check: bin with two files and a plugins
// folder of one, counted, one folder line indented as manifests have them.
inline constexpr char kDemoManifest[] = "<?xml version='1.0'?>\n"
                                        "<FolerName name='bin' count='2'>\n"
                                        "<fileName>demo.exe</fileName>\n"
                                        "    <FolerName name='plugins' count='1'>\n"
                                        "<fileName>core.dll</fileName>\n"
                                        "</folerName>\n"
                                        "<fileName>demo.cfg</fileName>\n"
                                        "</folerName>\n";

// Writes the demo's files below folder ("" the tree's root, else "name/")
// and its manifest there under the given name.
inline void WriteDemoTree(
    const TempTree &tree, const std::string &folder = "", const std::string &manifest = "Test.xml")
{
    tree.file(folder + "bin/demo.exe", "demo");
    tree.file(folder + "bin/demo.cfg", "cfg");
    tree.file(folder + "bin/plugins/core.dll", "core");
    tree.file(folder + manifest, kDemoManifest);
}

} // namespace tessarin::test
