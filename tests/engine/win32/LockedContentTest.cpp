// A file another program holds open without sharing, as an installer or an
// antivirus tool may: its name is found, but its content cannot be read, so
// its row is unreadable in the system's words; a file held with every
// sharing is read as usual.
#include "EngineHarness.h"
#include "HeldFile.h"
#include "LocaleEncoding.h"
#include "Platform.h"
#include "SystemWords.h"
#include "TempTree.h"
#include "WindowsApi.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

// SHA-256 of "hello".
const std::string kHello = "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824";

TEST(LockedContent, AFileHeldWithoutSharingIsUnreadableOneHeldSharingIsRead)
{
    TempTree tree;
    TempTree manifests;
    const HeldFile locked(tree.file("locked.dll", "hello"), GENERIC_READ, 0);
    const HeldFile shared(
        tree.file("shared.dll", "hello"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(locked.open());
    ASSERT_TRUE(shared.open());
    const std::string line = "<?tessarin size='5' sha256='" + kHello + "'?>";
    const std::string manifest
        = manifests
              .file("m.xml",
                  joinLines({ "<fileName>locked.dll</fileName>", line, "<fileName>shared.dll</fileName>", line }))
              .string();
    const std::unique_ptr<ContentDigest> service = MakeContentDigest();
    EngineHarness harness;
    harness.engine.SetContentDigest(service.get());
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_EQ(harness.rows(), (std::vector<ShownRow> { { "ERROR", "\\\\locked.dll" }, { "OK", "\\\\shared.dll" } }));
    ASSERT_TRUE(harness.grid.row(1).reason.has_value());
    EXPECT_EQ(harness.grid.row(1).reason->kind, FailureReason::Kind::Unreadable);
    EXPECT_EQ(harness.grid.row(1).reason->message, Utf8ToLocale(SystemWords(ERROR_SHARING_VIOLATION)));
}

} // namespace
} // namespace tessarin::test
