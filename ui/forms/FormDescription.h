#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tessarin::forms {

// What a window looks like, told without a toolkit: every toolkit's window is
// built from these values, so the layouts cannot drift apart. Positions and
// sizes are in twips, line widths in pixels, texts in UTF-8, colours 0x00BBGGRR.

// No colour value has bits above 0x00FFFFFF, so this one means "the
// platform's default colour".
inline constexpr std::uint32_t kDefaultColour = 0xFFFFFFFFu;
inline constexpr std::uint32_t kBlack = 0x00000000u;
inline constexpr std::uint32_t kWhite = 0x00FFFFFFu;

enum class ControlKind { Label, TextBox, PushButton, GroupBox, Grid };

enum class BorderKind {
    FixedSingle, // a fixed single line, with a task-bar button
    FixedDialog, // a fixed dialog frame, with no task-bar button of its own
};

enum class StartPosition {
    WindowsDefault, // the window system's place for a new top-level window
    Manual, // the client area's top-left corner at the stored place
};

// A tab index of a control that never takes the focus still orders it.
struct ControlDescription {
    std::string_view name;
    ControlKind kind;
    std::string_view caption; // "&" marks the access key on buttons
    std::string_view container; // empty: the window itself
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
    int tabIndex;
    bool takesFocus;
    // What a screen reader says for the control.
    std::string_view accessibleName;
    std::uint32_t foreColour = kDefaultColour;
};

// One element of a straight-line control: a line between two points of its
// container, elements of one control sharing its name and told apart by index.
struct LineDescription {
    std::string_view name;
    int index;
    std::string_view container;
    std::int32_t x1;
    std::int32_t y1;
    std::int32_t x2;
    std::int32_t y2;
    std::uint32_t colour; // kDefaultColour: the platform's line (window text) colour
    int widthPixels;
    std::string_view accessibleName;
};

struct WindowDescription {
    std::string_view name;
    std::string_view caption;
    std::int32_t clientWidth;
    std::int32_t clientHeight;
    BorderKind border;
    StartPosition position;
    std::int32_t left; // with StartPosition::Manual only
    std::int32_t top;
    std::string_view defaultButton; // empty: none
    std::string_view cancelButton; // empty: none
};

// A result grid column: its header row text and the width the window gives
// it when it loads (0: it keeps the grid's default width).
struct GridColumn {
    std::string_view header;
    std::int32_t width;
};

// The result grid's design values; its row 0 is the fixed header row.
struct GridDescription {
    int cols;
    int rows; // when the window opens, header row included
    GridColumn columns[2]; // the path, then the status
    std::int32_t headerRowHeight;
    std::int32_t defaultColWidth;
    std::int32_t defaultRowHeight;
    std::string_view fontFace;
    double fontPoints;
};

// The names of the focusable controls in the order Tab visits them.
std::vector<std::string_view> TabOrder(std::span<const ControlDescription *const> controls);

// The control's left and top in its window's client area: a control inside a
// container is placed relative to it.
struct TwipsPosition {
    std::int32_t left;
    std::int32_t top;
};
TwipsPosition PositionInWindow(const ControlDescription &control, std::span<const ControlDescription *const> controls);

} // namespace tessarin::forms
