/*
 * Derives the tab order and window positions from a form's control descriptions. Both functions
 * need the form's full control list, since PositionInWindow looks containers up in it by name.
 */
#include "FormDescription.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tessarin::forms {

std::vector<std::string_view> TabOrder(std::span<const ControlDescription *const> controls)
{
    std::vector<const ControlDescription *> focusable;
    for (const ControlDescription *control : controls) {
        if (control->takesFocus)
            focusable.push_back(control);
    }
    // Indexes may have gaps: the main form's 0, 2, 3, 6, 7, 9, 10 run from txtPath to btnAbout.
    // Equal ones keep their list order.
    std::stable_sort(focusable.begin(), focusable.end(),
        [](const ControlDescription *a, const ControlDescription *b) { return a->tabIndex < b->tabIndex; });
    std::vector<std::string_view> names;
    names.reserve(focusable.size());
    for (const ControlDescription *control : focusable)
        names.push_back(control->name);
    return names;
}

TwipsPosition PositionInWindow(const ControlDescription &control, std::span<const ControlDescription *const> controls)
{
    TwipsPosition position { control.left, control.top };
    std::string_view container = control.container;
    // Containers nest; a form without a cycle ends at the window.
    for (std::size_t depth = 0; !container.empty(); ++depth) {
        const auto found = std::find_if(controls.begin(), controls.end(),
            [container](const ControlDescription *c) { return c->name == container; });
        // A chain without a cycle can't hold more containers than there are controls, so a greater
        // depth means a cycle.
        if (found == controls.end() || depth > controls.size())
            throw std::invalid_argument(
                "control " + std::string(control.name) + " names no container " + std::string(container));
        // The main form's grid at 120, 1320 inside Frame1 at 120, 1080 ends up at 240, 2400.
        position.left += (*found)->left;
        position.top += (*found)->top;
        container = (*found)->container;
    }
    return position;
}

} // namespace tessarin::forms
