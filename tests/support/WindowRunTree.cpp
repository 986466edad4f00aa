/*
 * Writes a folder of small files with a manifest that lists them, and runs the check engine over
 * such a tree into the caller's grid.
 */
#include "WindowRunTree.h"

#include "Platform.h"

namespace tessarin::test {

std::string WriteWindowRunTree(const TempTree &tree, int files, int missingEvery, bool goneFolder)
{
    std::string manifest = "<?xml version='1.0'?>\n<FolerName name='bin' count='3'>\n";
    for (int i = 0; i < files; ++i) {
        const std::string name = "file" + std::to_string(i) + ".dll";
        // File 0 is always left out, as 0 % n is 0: 7 files with missingEvery 3 lack 0, 3 and 6.
        // missingEvery must not be zero.
        if (i % missingEvery != 0)
            tree.file("bin/" + name, "x");
        manifest += "<fileName>" + name + "</fileName>\n";
    }
    manifest += "</folerName>\n";
    if (goneFolder)
        manifest += "<FolerName name='gone'>\n</folerName>\n";
    tree.file("Test.xml", manifest);
    return tree.rootText() + "\\Test.xml";
}

RunSummary RunOverMemoryGrid(MemoryGrid &grid, const TempTree &tree, const std::string &xml)
{
    const auto services = MakeCheckServices();
    CheckEngine engine(grid, services->fileSystem(), services->search(), services->runMemory());
    engine.SetNoCheckRow(true);
    return engine.Run(tree.rootText(), xml);
}

} // namespace tessarin::test
