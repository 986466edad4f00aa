/*
 * Turns a form description into the child widgets of one window, converting twips to pixels and
 * UTF-8 to QString on the way. The steps share no state but the window itself: a widget gets its
 * object name when it is made, and later steps find it again by that name. A container must
 * therefore be made before what it holds, and Focus must come after Controls. A failed lookup
 * throws std::logic_error.
 */
#include "QtFormBuilder.h"

#include "ColourValue.h"
#include "FlexGrid.h"
#include "LineControl.h"
#include "Twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

namespace tessarin {

namespace {

QRect rectOf(const forms::ControlDescription &design)
{
    return TwipsRect(design.left, design.top, design.width, design.height);
}

// Makes the widget for the design's kind as a child of its container, which then owns it; name and
// geometry are left to Controls. A grid without a grid description throws, and so does a kind that
// matches no case.
QWidget *makeControl(const forms::ControlDescription &design, const forms::GridDescription *grid, QWidget *container)
{
    const QString caption = QtFormBuilder::Text(design.caption);
    switch (design.kind) {
    case forms::ControlKind::Label: {
        auto *label = new QLabel(caption, container);
        // Shown as it is, wrapped at the label's width from its top left.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // With the default colour the palette stays untouched, so the label keeps following the
        // application's text colour.
        if (design.foreColour != forms::kDefaultColour) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, ColourFromValue(design.foreColour));
            label->setPalette(palette);
        }
        return label;
    }
    case forms::ControlKind::TextBox:
        return new QLineEdit(container);
    case forms::ControlKind::PushButton: {
        auto *button = new QPushButton(caption, container);
        // Enter on a focused button presses that button, in a window as in a dialog.
        button->setAutoDefault(true);
        return button;
    }
    case forms::ControlKind::GroupBox:
        return new QGroupBox(caption, container);
    case forms::ControlKind::Grid:
        if (grid == nullptr)
            throw std::logic_error("the grid control " + std::string(design.name) + " has no grid description");
        return new FlexGrid(grid->cols, grid->rows, container);
    }
    throw std::logic_error("unknown control kind");
}

} // namespace

void QtFormBuilder::Window(const forms::WindowDescription &design)
{
    m_window.setObjectName(Text(design.name));
    m_window.setWindowTitle(Text(design.caption));
    // A fixed frame with a close box only; a dialog frame has no task-bar button of its own.
    const Qt::WindowFlags kind = design.border == forms::BorderKind::FixedDialog ? Qt::Dialog : Qt::Window;
    // CustomizeWindowHint turns off the default title-bar hints, so just the ones named here
    // apply. Changing the flags hides a window that is already showing, so call this before
    // show().
    m_window.setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (design.position == forms::StartPosition::Manual)
        m_window.setGeometry(TwipsRect(design.left, design.top, design.clientWidth, design.clientHeight));
    // Applies to both start positions: minimum and maximum size become equal, so the window cannot
    // be resized.
    m_window.setFixedSize(TwipsToPixels(design.clientWidth), TwipsToPixels(design.clientHeight));
}

void QtFormBuilder::Controls(
    std::span<const forms::ControlDescription *const> controls, const forms::GridDescription *grid)
{
    for (const forms::ControlDescription *design : controls) {
        QWidget *control = makeControl(*design, grid, container(design->container));
        // Named before the next pass, since a later control may give this one as its container.
        control->setObjectName(Text(design->name));
        // An empty accessible name leaves the control's own text to say it.
        if (!design->accessibleName.empty())
            control->setAccessibleName(Text(design->accessibleName));
        // Relative to the container, not to the window, as with any child widget.
        control->setGeometry(rectOf(*design));
    }
}

QWidget *QtFormBuilder::Line(const forms::LineDescription &line)
{
    QWidget *parent = container(line.container);
    QWidget *element = nullptr;
    // Only level or upright lines in the default colour fit a QFrame rule; slanted or coloured
    // ones go to LineControl.
    if (line.colour == forms::kDefaultColour && (line.y1 == line.y2 || line.x1 == line.x2)) {
        // A rule in the window text colour is the toolkit's own separator, end points included.
        auto *rule = new QFrame(parent);
        // A line whose two ends coincide passes both tests and counts as horizontal.
        const bool across = line.y1 == line.y2;
        rule->setFrameShape(across ? QFrame::HLine : QFrame::VLine);
        rule->setFrameShadow(QFrame::Plain);
        rule->setLineWidth(line.widthPixels);
        const QPoint from = TwipsPoint(std::min(line.x1, line.x2), std::min(line.y1, line.y2));
        const QPoint to = TwipsPoint(std::max(line.x1, line.x2), std::max(line.y1, line.y2));
        // Both end pixels belong to the rule, hence the 1: from x 10 to x 50 it is 41 wide. The
        // min and max above let the ends come in either order.
        rule->setGeometry(from.x(), from.y(), across ? to.x() - from.x() + 1 : line.widthPixels,
            across ? line.widthPixels : to.y() - from.y() + 1);
        element = rule;
        element->setObjectName(Text(line.name));
    } else {
        // LineControl sets its own name and geometry in its constructor.
        element = new LineControl(Text(line.name), line.index, TwipsPoint(line.x1, line.y1),
            TwipsPoint(line.x2, line.y2), ColourFromValue(line.colour), line.widthPixels, parent);
    }
    if (!line.accessibleName.empty())
        element->setAccessibleName(Text(line.accessibleName));
    return element;
}

void QtFormBuilder::Focus(
    std::span<const forms::ControlDescription *const> controls, std::string_view defaultButton) const
{
    if (!defaultButton.empty())
        Find<QPushButton>(defaultButton)->setDefault(true);
    // Links the controls pairwise in tab order: for A, B, C, A takes the focus, then B is put
    // after A and C after B.
    QWidget *previous = nullptr;
    for (const std::string_view name : forms::TabOrder(controls)) {
        auto *control = Find<QWidget>(name);
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        else
            control->setFocus(Qt::OtherFocusReason);
        previous = control;
    }
}

// An empty name stands for the window itself; any other must belong to a widget already made.
QWidget *QtFormBuilder::container(std::string_view name) const
{
    return name.empty() ? &m_window : Find<QWidget>(name);
}

} // namespace tessarin
