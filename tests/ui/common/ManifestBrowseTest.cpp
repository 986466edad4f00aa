#include "ManifestBrowse.h"

#include "FakeOpenFileDialogOf.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {
namespace {

using test::FakeOpenFileDialogOf;
using StandInDialog = FakeOpenFileDialogOf<std::string>;

// The dialog's failure as the native one throws it.
const char kNotAvailable[] = "the system's open-file dialog is not available";

// The manifest box of a window whose texts are the description's, marked
// so that the dialog is seen to get the window's own text of them.
struct StandInWindow {
    static std::string formText(std::string_view utf8) { return "<" + std::string(utf8) + ">"; }
    void browse(StandInDialog &dialog)
    {
        BrowseForManifest(dialog, formText, [this](const std::string &chosen) {
            txtXML = chosen;
            ++boxWrites;
        });
    }

    std::string txtXML = "typed.xml";
    int boxWrites = 0;
};

const std::string kShownWith = "<xml|*.xml> / <打开XML文件>";

// Records the filter and title the dialog has at each show; with fail, the
// show then fails as the native dialog does when it cannot be shown.
void recordShows(StandInDialog &dialog, std::vector<std::string> &shownWith, bool fail = false)
{
    dialog.m_onShow = [&dialog, &shownWith, fail] {
        shownWith.push_back(dialog.m_filter + " / " + dialog.m_title);
        if (fail)
            throw std::runtime_error(kNotAvailable);
    };
}

struct BrowseCase {
    const char *name;
    std::vector<std::string> answers; // one per browse; "" is a cancel
    std::string box; // after the last
    int boxWrites;
};

class ManifestBrowseTest : public ::testing::TestWithParam<BrowseCase> { };

TEST_P(ManifestBrowseTest, ChosenFileGoesIntoTheBoxAndCancelKeepsIt)
{
    StandInDialog dialog;
    dialog.m_answers.assign(GetParam().answers.begin(), GetParam().answers.end());
    std::vector<std::string> shownWith;
    recordShows(dialog, shownWith);
    StandInWindow window;
    for (std::size_t i = 0; i < GetParam().answers.size(); ++i)
        window.browse(dialog);

    EXPECT_EQ(window.txtXML, GetParam().box);
    EXPECT_EQ(window.boxWrites, GetParam().boxWrites);
    // Every show has the description's filter and title, set before it.
    EXPECT_EQ(shownWith, std::vector<std::string>(GetParam().answers.size(), kShownWith));
}

INSTANTIATE_TEST_SUITE_P(Browses, ManifestBrowseTest,
    ::testing::Values(BrowseCase { "Chosen", { "/data/清单.xml" }, "/data/清单.xml", 1 },
        BrowseCase { "Cancelled", { "" }, "typed.xml", 0 },
        BrowseCase { "CancelledAfterAChoice", { "/data/a.xml", "" }, "/data/a.xml", 1 },
        BrowseCase { "ChosenAgain", { "/data/a.xml", "D:\\b.xml" }, "D:\\b.xml", 2 }),
    [](const ::testing::TestParamInfo<BrowseCase> &info) { return std::string(info.param.name); });

// The dialog's error reaches the window as it was thrown, which reports it
// its own way; the box keeps its text, and the last browse's file is not put
// in again.
TEST(ManifestBrowseFailureTest, ErrorGoesToTheWindowAndTheBoxStays)
{
    StandInDialog dialog;
    dialog.m_answers = { "/data/a.xml" };
    StandInWindow window;
    window.browse(dialog);
    window.txtXML = "typed.xml";
    std::vector<std::string> shownWith;
    recordShows(dialog, shownWith, true);

    try {
        window.browse(dialog);
        ADD_FAILURE() << "the dialog's failure was not passed on";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), kNotAvailable);
    }
    EXPECT_EQ(window.txtXML, "typed.xml");
    EXPECT_EQ(window.boxWrites, 1);
    EXPECT_EQ(shownWith, std::vector<std::string> { kShownWith });
}

} // namespace
} // namespace tessarin
