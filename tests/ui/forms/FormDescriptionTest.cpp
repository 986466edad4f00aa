// The window descriptions both toolkits build from: names that resolve, controls
// inside their containers and windows, and the placing of nested controls.
#include "AboutForm.h"
#include "MainForm.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>

namespace tessarin::forms {
namespace {

// Works for a description that has Controls() and a window with a client size and two button
// names.
template <class Form> void expectConsistent(const Form &form)
{
    const auto controls = form.Controls();
    std::set<std::string_view> names;
    for (const ControlDescription *control : controls) {
        SCOPED_TRACE(std::string(control->name));
        // Containers and buttons are looked up by name, so a second control of the same name would
        // make those lookups ambiguous. insert gives false for it.
        EXPECT_TRUE(names.insert(control->name).second) << "name used twice";
        // The place is summed over the containers and so can be held against the client area.
        const TwipsPosition at = PositionInWindow(*control, controls);
        EXPECT_GE(at.left, 0);
        EXPECT_GE(at.top, 0);
        EXPECT_LE(at.left + control->width, form.window.clientWidth);
        EXPECT_LE(at.top + control->height, form.window.clientHeight);
        if (!control->container.empty()) {
            // find_if is dereferenced without a check because PositionInWindow above has already
            // thrown if the container's name is unknown.
            const auto *container = *std::find_if(controls.begin(), controls.end(),
                [&](const ControlDescription *c) { return c->name == control->container; });
            // A control's left and top count from its container. The window check alone would pass
            // a control that spills out of its frame but stays inside the window.
            EXPECT_LE(control->left + control->width, container->width);
            EXPECT_LE(control->top + control->height, container->height);
        }
    }
    for (const std::string_view button : { form.window.defaultButton, form.window.cancelButton }) {
        // An empty name means the window has no such button.
        if (button.empty())
            continue;
        SCOPED_TRACE(std::string(button));
        const auto found = std::find_if(
            controls.begin(), controls.end(), [&](const ControlDescription *c) { return c->name == button; });
        // Leaves the function before the next line would dereference the end iterator.
        ASSERT_NE(found, controls.end());
        EXPECT_EQ((*found)->kind, ControlKind::PushButton);
    }
}

TEST(FormDescriptionTest, EveryNameResolvesAndEveryControlFitsItsContainer)
{
    expectConsistent(kMainForm);
    expectConsistent(kAboutForm);
}

TEST(FormDescriptionTest, TabOrderSkipsWhatTakesNoFocusAndSortsByTabIndex)
{
    EXPECT_EQ(TabOrder(kMainForm.Controls()),
        (std::vector<std::string_view> {
            "txtPath", "btnOk", "btnUnload", "btnOpen", "txtXML", "MSFlexGridResult", "btnAbout" }));
    EXPECT_EQ(TabOrder(kAboutForm.Controls()), (std::vector<std::string_view> { "cmdOK", "cmdSysInfo" }));
}

TEST(FormDescriptionTest, NestedControlsAddTheirContainersPlaces)
{
    const ControlDescription outer { "outer", ControlKind::GroupBox, "", "", 100, 200, 5000, 5000, 0, false, "" };
    const ControlDescription inner { "inner", ControlKind::GroupBox, "", "outer", 10, 20, 3000, 3000, 1, false, "" };
    const ControlDescription leaf { "leaf", ControlKind::Label, "", "inner", 1, 2, 30, 30, 2, false, "" };
    const ControlDescription orphan { "orphan", ControlKind::Label, "", "nowhere", 1, 2, 30, 30, 3, false, "" };
    const ControlDescription *const all[] = { &outer, &inner, &leaf, &orphan };

    // Each level has its own digit, so a level left out or added twice shows: 100 + 10 + 1 = 111
    // and 200 + 20 + 2 = 222.
    const TwipsPosition at = PositionInWindow(leaf, all);
    EXPECT_EQ(at.left, 111);
    EXPECT_EQ(at.top, 222);
    EXPECT_THROW(PositionInWindow(orphan, all), std::invalid_argument);

    // The summary label sits in the frame: 120 + 240 across, 1080 + 360 down.
    const TwipsPosition labShow = PositionInWindow(kMainForm.labShow, kMainForm.Controls());
    EXPECT_EQ(labShow.left, 360);
    EXPECT_EQ(labShow.top, 1440);
}

TEST(FormDescriptionTest, ACycleOfContainersIsRefused)
{
    // Each control names the other as its container, so a walk outwards never meets one without a
    // container. It has to end in the exception, not run on for ever.
    const ControlDescription a { "a", ControlKind::GroupBox, "", "b", 0, 0, 10, 10, 0, false, "" };
    const ControlDescription b { "b", ControlKind::GroupBox, "", "a", 0, 0, 10, 10, 1, false, "" };
    const ControlDescription *const all[] = { &a, &b };
    EXPECT_THROW(PositionInWindow(a, all), std::invalid_argument);
}

} // namespace
} // namespace tessarin::forms
