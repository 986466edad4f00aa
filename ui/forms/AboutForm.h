#pragma once

#include "FormDescription.h"

#include <array>

namespace tessarin::forms {

// The About window: the tool's title, version and description over an etched
// rule, a button that closes it and one that starts the system-information viewer.
struct AboutForm {
    WindowDescription window;
    ControlDescription lblTitle;
    ControlDescription lblVersion;
    ControlDescription lblDescription;
    // The grey element over the white one draws the etched rule, so the
    // white one is drawn first.
    LineDescription Line1White; // element 0
    LineDescription Line1Grey; // element 1
    ControlDescription cmdOK;
    ControlDescription cmdSysInfo;

    constexpr std::array<const ControlDescription *, 5> Controls() const
    {
        return { &lblTitle, &lblVersion, &lblDescription, &cmdOK, &cmdSysInfo };
    }
};

inline constexpr std::uint32_t kGrey = 0x00808080u;

// Eleven blanks stand between the description and the contact line.
inline constexpr AboutForm kAboutForm {
    .window = { .name = "frmAbout",
        .caption = "关于",
        .clientWidth = 4695,
        .clientHeight = 2700,
        .border = BorderKind::FixedDialog,
        .position = StartPosition::Manual,
        .left = 2340,
        .top = 1935,
        .defaultButton = "cmdOK",
        .cancelButton = "cmdOK" },
    .lblTitle = { "lblTitle", ControlKind::Label, "Tessarin", "", 480, 240, 3885, 480, 3, false, "", kBlack },
    .lblVersion = { "lblVersion", ControlKind::Label, "Version：2004", "", 480, 780, 3885, 225, 4, false, "" },
    .lblDescription = { "lblDescription", ControlKind::Label,
        "功能：主要是针对程序安装后文件的检查。           联系：support@example.org", "", 480, 1200, 3885, 525, 2,
        false, "", kBlack },
    .Line1White = { "Line1", 0, "", 105, 1980, 4440, 1980, kWhite, 2, "" },
    .Line1Grey = { "Line1", 1, "", 120, 1965, 4440, 1965, kGrey, 1, "" },
    .cmdOK = { "cmdOK", ControlKind::PushButton, "关闭", "", 720, 2160, 1260, 345, 0, true, "" },
    .cmdSysInfo = { "cmdSysInfo", ControlKind::PushButton, "&系统...", "", 3000, 2160, 1245, 345, 1, true, "" },
};

} // namespace tessarin::forms
