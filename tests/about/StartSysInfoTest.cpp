// StartSysInfo's roads to the viewer and to the message box, over an
// in-memory registry, a real folder for the viewer file and a recording launcher.
#include "AboutServices.h"
#include "SystemInfoLauncher.h"
#include "TempTree.h"
#include "TestPlatform.h"

#include <functional>
#include <gtest/gtest.h>

namespace tessarin {
namespace {

const std::string kViewerKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string kViewerCommand = "/opt/viewer/bin/sysinfo --summary";
const std::string kUnavailable = "System Information Is Unavailable At This Time";

// Folders the second lookup may name.
struct Folders {
    std::string withViewer; // holds the file MSINFO32.EXE
    std::string withoutViewer; // holds other files only
    std::string otherLetters; // holds msinfo32.exe: the name in other letters
    std::string viewerIsFolder; // holds a folder called MSINFO32.EXE
};

struct StartCase {
    const char *name;
    std::function<void(FakeRegistry &, const Folders &)> store;
    std::function<std::vector<std::string>(const Folders &)> launched;
    bool message;
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.name;
}

void setViewer(FakeRegistry &r, FakeRegistry::Value value)
{
    r.SetValue(kHkeyLocalMachine, kViewerKey, "PATH", std::move(value));
}

void setLocation(FakeRegistry &r, FakeRegistry::Value value)
{
    r.SetValue(kHkeyLocalMachine, kLocationKey, "MSINFO", std::move(value));
}

std::vector<std::string> none(const Folders &)
{
    return {};
}

std::string viewerIn(const std::string &folder)
{
    return folder + "\\MSINFO32.EXE";
}

const StartCase kCases[] = {
    { "FirstLookupLaunchedUnaltered",
        [](FakeRegistry &r, const Folders &f) {
            setViewer(r, FakeRegistry::String(kViewerCommand));
            setLocation(r, FakeRegistry::String(f.withViewer));
        },
        [](const Folders &) { return std::vector<std::string> { kViewerCommand }; }, false },
    // A launch that fails ends in the message; the second lookup is not tried.
    { "FirstLookupNamingNothingStartable",
        [](FakeRegistry &r, const Folders &f) {
            setViewer(r, FakeRegistry::String("/nowhere/msinfo32.exe"));
            setLocation(r, FakeRegistry::String(f.withViewer));
        },
        [](const Folders &) { return std::vector<std::string> { "/nowhere/msinfo32.exe" }; }, true },
    // Read, but not as text: the empty command cannot start.
    { "FirstLookupOfAnotherType",
        [](FakeRegistry &r, const Folders &) {
            setViewer(r, FakeRegistry::Raw(kRegExpandSz, { 'x', 0 }));
        },
        [](const Folders &) { return std::vector<std::string> { "" }; }, true },
    { "FirstLookupWithNoData",
        [](FakeRegistry &r, const Folders &f) {
            setViewer(r, FakeRegistry::Raw(kRegSz, {}));
            setLocation(r, FakeRegistry::String(f.withViewer));
        },
        none, true },
    { "FirstLookupTooLargeFallsBack",
        [](FakeRegistry &r, const Folders &f) {
            setViewer(r, FakeRegistry::String(std::string(1100, 'v')));
            setLocation(r, FakeRegistry::String(f.withViewer));
        },
        [](const Folders &f) { return std::vector<std::string> { viewerIn(f.withViewer) }; }, false },
    { "SecondLookupWithViewerFile",
        [](FakeRegistry &r, const Folders &f) { setLocation(r, FakeRegistry::String(f.withViewer)); },
        [](const Folders &f) { return std::vector<std::string> { viewerIn(f.withViewer) }; }, false },
    { "SecondLookupWithoutViewerFile",
        [](FakeRegistry &r, const Folders &f) { setLocation(r, FakeRegistry::String(f.withoutViewer)); }, none, true },
    // Found where names ignore letter case (Windows), not where they do not.
    { "SecondLookupViewerInOtherLetters",
        [](FakeRegistry &r, const Folders &f) { setLocation(r, FakeRegistry::String(f.otherLetters)); },
        [](const Folders &f) {
            return test::NamesIgnoreCase() ? std::vector<std::string> { viewerIn(f.otherLetters) }
                                           : std::vector<std::string> {};
        },
        !test::NamesIgnoreCase() },
    { "SecondLookupViewerIsAFolder",
        [](FakeRegistry &r, const Folders &f) { setLocation(r, FakeRegistry::String(f.viewerIsFolder)); }, none, true },
    // Read, but not as text: the search is made for "\MSINFO32.EXE" alone.
    { "SecondLookupOfAnotherType",
        [](FakeRegistry &r, const Folders &f) {
            std::string folder = f.withViewer;
            folder.push_back('\0');
            setLocation(r, FakeRegistry::Raw(kRegExpandSz, { folder.begin(), folder.end() }));
        },
        none, true },
    { "BothAbsent", [](FakeRegistry &, const Folders &) {}, none, true },
    { "BothKeysPresentWithoutValues",
        [](FakeRegistry &r, const Folders &) {
            r.SetKey(kHkeyLocalMachine, kViewerKey);
            r.SetKey(kHkeyLocalMachine, kLocationKey);
        },
        none, true },
};

class StartSysInfoTest : public ::testing::TestWithParam<StartCase>, protected AboutServices {
protected:
    void SetUp() override
    {
        // A space in the folder: the command must reach the launcher as one text.
        folders.withViewer = scratch.folder("Microsoft Shared/MSInfo").string();
        scratch.file("Microsoft Shared/MSInfo/MSINFO32.EXE", "viewer");
        folders.withoutViewer = scratch.folder("empty").string();
        scratch.file("empty/MSINFO32.EXE.bak", "other name");
        folders.otherLetters = scratch.folder("other letters").string();
        scratch.file("other letters/msinfo32.exe", "other case");
        folders.viewerIsFolder = scratch.folder("folder").string();
        scratch.folder("folder/MSINFO32.EXE");

        launcher.startable = { kViewerCommand, viewerIn(folders.withViewer), viewerIn(folders.otherLetters) };
    }

    test::TempTree scratch;
    Folders folders;
    SystemInfoLauncher about { registry, launcher, search, messageBox };
};

TEST_P(StartSysInfoTest, LaunchesOrReportsUnavailable)
{
    const StartCase &c = GetParam();
    c.store(registry, folders);

    EXPECT_NO_THROW(about.StartSysInfo());

    EXPECT_EQ(launcher.launched, c.launched(folders));
    EXPECT_EQ(messageBox.shown, c.message ? std::vector<std::string> { kUnavailable } : std::vector<std::string> {});
    EXPECT_EQ(registry.OpenHandles(), 0u) << "a handle was left open";
}

INSTANTIATE_TEST_SUITE_P(Roads, StartSysInfoTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<StartCase> &info) { return info.param.name; });

// Each press starts from the beginning: a viewer installed after a failed press is found by the next.
TEST(StartSysInfoPresses, NothingCarriesOver)
{
    AboutServices services;
    services.launcher.startable = { kViewerCommand };
    SystemInfoLauncher about(services.registry, services.launcher, services.search, services.messageBox);

    about.StartSysInfo();
    setViewer(services.registry, FakeRegistry::String(kViewerCommand));
    about.StartSysInfo();

    EXPECT_EQ(services.messageBox.shown, std::vector<std::string> { kUnavailable });
    EXPECT_EQ(services.launcher.launched, std::vector<std::string> { kViewerCommand });
}

} // namespace
} // namespace tessarin
