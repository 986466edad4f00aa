#pragma once

#include "FormDescription.h"

#include <array>

namespace tessarin::forms {

// The main window: the install root and manifest boxes, the check button, the
// frame with the summary and the result grid, the close and About buttons.
struct MainForm {
    WindowDescription window;
    ControlDescription Label1;
    ControlDescription txtPath;
    ControlDescription Label2;
    ControlDescription txtXML;
    ControlDescription btnOpen;
    ControlDescription Frame1;
    ControlDescription labShow;
    LineDescription Line1;
    ControlDescription MSFlexGridResult;
    GridDescription grid;
    ControlDescription btnOk;
    ControlDescription btnUnload;
    ControlDescription btnAbout;
    // The open-file dialog's settings, made at each browse.
    std::string_view cdlFilter;
    std::string_view cdlTitle;
    // Joined to the executable's folder for the manifest box's default.
    std::string_view manifestDefaultName;

    // Every control but the line, in the order they are created.
    constexpr std::array<const ControlDescription *, 11> Controls() const
    {
        return { &Label1, &txtPath, &Label2, &txtXML, &btnOpen, &Frame1, &labShow, &MSFlexGridResult, &btnOk,
            &btnUnload, &btnAbout };
    }
};

// An empty accessible name means the control's own text: a label or button
// says what it shows, and the summary label says the summary.
inline constexpr MainForm kMainForm {
    .window = { .name = "frmMain",
        .caption = "Tessarin",
        .clientWidth = 8580,
        .clientHeight = 7965,
        .border = BorderKind::FixedSingle,
        .position = StartPosition::WindowsDefault,
        .left = 0,
        .top = 0,
        .defaultButton = "btnOk",
        .cancelButton = "" },
    .Label1 = { "Label1", ControlKind::Label, "文件路径：", "", 120, 120, 975, 255, 1, false, "" },
    .txtPath = { "txtPath", ControlKind::TextBox, "", "", 1200, 120, 7095, 375, 0, true, "文件路径：" },
    .Label2 = { "Label2", ControlKind::Label, "输入文件：", "", 120, 600, 975, 375, 8, false, "" },
    .txtXML = { "txtXML", ControlKind::TextBox, "", "", 1200, 600, 5895, 375, 7, true, "输入文件：" },
    .btnOpen = { "btnOpen", ControlKind::PushButton, "打开XML", "", 7200, 600, 1095, 375, 6, true, "" },
    .Frame1 = { "Frame1", ControlKind::GroupBox, "检查结果：", "", 120, 1080, 8295, 6255, 4, false, "" },
    .labShow = { "labShow", ControlKind::Label, "结果说明：", "Frame1", 240, 360, 7815, 615, 5, false, "" },
    .Line1 = { "Line1", 0, "Frame1", 120, 1200, 8160, 1200, kDefaultColour, 1, "分隔线" },
    .MSFlexGridResult
    = { "MSFlexGridResult", ControlKind::Grid, "", "Frame1", 120, 1320, 8055, 4695, 9, true, "检查结果：" },
    .grid = { .cols = 2,
        .rows = 2,
        .columns = { { "文件路径", 6700 }, { "结果", 0 } },
        .headerRowHeight = 350,
        .defaultColWidth = 960,
        .defaultRowHeight = 270,
        .fontFace = "MS Sans Serif",
        .fontPoints = 8.25 },
    .btnOk = { "btnOk", ControlKind::PushButton, "检查", "", 1080, 7440, 1095, 375, 2, true, "" },
    .btnUnload = { "btnUnload", ControlKind::PushButton, "关闭", "", 3720, 7440, 1095, 375, 3, true, "" },
    .btnAbout = { "btnAbout", ControlKind::PushButton, "关于", "", 6360, 7440, 1095, 375, 10, true, "" },
    .cdlFilter = "xml|*.xml",
    .cdlTitle = "打开XML文件",
    .manifestDefaultName = "\\Test.xml",
};

} // namespace tessarin::forms
