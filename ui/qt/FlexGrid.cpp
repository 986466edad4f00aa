#include "FlexGrid.h"

#include "CheckError.h"
#include "ColourValue.h"
#include "EngineText.h"
#include "FlexGridModel.h"
#include "GridBounds.h"
#include "GridMenu.h"
#include "ResultLedger.h"
#include "Status.h"
#include "Twips.h"

#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <limits>

namespace tessarin {

namespace {

const QColor kGridLineColour(192, 192, 192);
const QColor kBeyondCellsColour(128, 128, 128);

// Grid lines come from a style hint, not the palette; this pins them to
// light grey whatever style the desktop uses.
class GridLineStyle final : public QProxyStyle {
public:
    int styleHint(
        StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        // A style hint is an int, so the colour travels as its packed ARGB value.
        if (hint == SH_Table_GridLineColor)
            return int(kGridLineColour.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The fixed header row. Right of its last section it shows the same dark
// grey as the area beyond the cells below it.
class FixedRowHeader final : public QHeaderView {
public:
    explicit FixedRowHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QHeaderView::paintEvent(event);
        const int last = count() - 1;
        // The section's viewport position moves with horizontal scrolling, so the grey follows the
        // last column's edge. With no sections the whole header counts as beyond.
        const int end = last < 0 ? 0 : sectionViewportPosition(last) + sectionSize(last);
        const QRect beyond = QRect(end, 0, viewport()->width() - end, viewport()->height()) & event->rect();
        if (beyond.isEmpty())
            return;
        QPainter painter(viewport());
        painter.fillRect(beyond, kBeyondCellsColour);
    }
};

// A reason as its tooltip shows it, in lines that fit in the grid: Qt wraps a
// plain tooltip only once it is wider than the screen, and a rich text one
// into a narrow column.
QString reasonTip(const QString &reason, const QWidget &grid)
{
    if (reason.isEmpty())
        return {};
    const int frame = grid.style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, &grid);
    const int width = std::max(grid.width() - 2 * (frame + 2), 1);
    QTextLayout layout(reason, QToolTip::font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(reason.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(u'\n');
}

// A selected cell keeps its own colour, darkened, in place of the selection
// colour: an ERROR cell still shows red when selected. A row's reason shows
// wrapped, as F8 shows it.
class CellColourDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString tip = index.isValid() ? reasonTip(index.data(Qt::ToolTipRole).toString(), *view) : QString();
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
        event->setAccepted(!tip.isEmpty());
        return event->isAccepted();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option from the index first; the palette changes below would
        // otherwise be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!option->state.testFlag(QStyle::State_Selected))
            return;
        const QVariant back = index.data(Qt::BackgroundRole);
        if (!back.isValid())
            return;
        const QColor colour = back.value<QColor>();
        // White cells leave here and keep the platform's normal selection colours.
        if (colour == ColourFromValue(kColourWhite))
            return;
        // A factor of 150 divides the brightness by 1.5, so a pure red of 255 becomes 170, dark
        // enough for white text.
        option->palette.setColor(QPalette::Highlight, colour.darker(150));
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
    }
};

QAction *makeAction(QWidget *owner, const char *objectName, const QString &caption, const QKeySequence &keys,
    Qt::ShortcutContext context)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1StringView(objectName));
    action->setShortcut(keys);
    action->setShortcutContext(context);
    // A parent alone only owns the action; adding it to the widget is what makes its shortcut work
    // and puts it in the context menu.
    owner->addAction(action);
    return action;
}

} // namespace

FlexGrid::FlexGrid(int cols, int rows, QWidget *parent)
    : QTableView(parent)
    , m_model(new FlexGridModel(cols, kDefaultRowHeight, this))
    , m_colWidths(std::size_t(cols), kDefaultColWidth)
{
    auto *style = new GridLineStyle;
    style->setParent(this);
    setStyle(style);

    // The platform's sans face at the grid's 8.25 points; fontconfig supplies
    // CJK glyphs the face lacks.
    QFont gridFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    gridFont.setPointSizeF(8.25);
    gridFont.setWeight(QFont::Normal);
    gridFont.setItalic(false);
    setFont(gridFont);

    setHorizontalHeader(new FixedRowHeader(this));
    setModel(m_model);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setCornerButtonEnabled(false);
    // Tab moves on to the next control, not to the next cell.
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(TwipsToPixels(kDefaultColWidth));
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(TwipsToPixels(kDefaultRowHeight));

    // No fixed columns: the row header is never shown, it only keeps the heights.
    QHeaderView *rowHeights = verticalHeader();
    rowHeights->hide();
    rowHeights->setSectionResizeMode(QHeaderView::Fixed);
    rowHeights->setMinimumSectionSize(1);
    rowHeights->setDefaultSectionSize(TwipsToPixels(kDefaultRowHeight));

    setItemDelegate(new CellColourDelegate(this));

    // F8 finds errors from anywhere in the window and takes the focus to the
    // row it found, so the grid's keys (Ctrl+C, the arrows) act on that row.
    // Ctrl+C copies rows only while the grid has the focus, so the text boxes
    // keep their own.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction *next = makeAction(this, "actNextError", ToWindowText(Translate(kGridMenu.nextError)),
        QKeySequence(Qt::Key_F8), Qt::WindowShortcut);
    connect(next, &QAction::triggered, this, [this] { SelectError(true); });
    QAction *previous = makeAction(this, "actPreviousError", ToWindowText(Translate(kGridMenu.previousError)),
        QKeySequence(Qt::SHIFT | Qt::Key_F8), Qt::WindowShortcut);
    connect(previous, &QAction::triggered, this, [this] { SelectError(false); });
    QAction *copy = makeAction(
        this, "actCopyRows", ToWindowText(Translate(kGridMenu.copyRows)), QKeySequence::Copy, Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &FlexGrid::copySelectedRows);
    QAction *copyErrors = makeAction(
        this, "actCopyErrors", ToWindowText(Translate(kGridMenu.copyErrors)), QKeySequence(), Qt::WidgetShortcut);
    connect(copyErrors, &QAction::triggered, this, &FlexGrid::copyErrorRows);

    SetRows(rows);
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::SetRowReason(std::int64_t row, const FailureReason &reason)
{
    m_model->SetReason(checkedRow(row), reason);
}

void FlexGrid::NoteUnlisted(std::int64_t row, const std::string &, const std::vector<std::string> &names)
{
    m_model->NoteUnlisted(checkedRow(row), names);
}

ResultRows::CellText FlexGrid::cellText() const
{
    return [this](int row, int col) { return m_model->Text(row, col); };
}

void FlexGrid::SetCopyRoot(std::string root)
{
    m_model->Results().SetCopyRoot(std::move(root));
}

ResultRows &FlexGrid::Results() noexcept
{
    return m_model->Results();
}

bool FlexGrid::SelectError(bool forward)
{
    const QModelIndex current = currentIndex();
    const int r
        = ResultRows::FindError(m_model->Rows(), current.isValid() ? current.row() + 1 : 0, forward, cellText());
    if (r == 0)
        return false;
    const QModelIndex found = m_model->index(r - 1, 1);
    // Before the tooltip, which a change of focus hides.
    setFocus(Qt::ShortcutFocusReason);
    setCurrentIndex(found);
    selectRow(r - 1);
    scrollTo(found);
    // Below the row from its left, as wide as the grid, whichever column is in view.
    const QString tip = reasonTip(ToWindowText(m_model->Reason(r)), *this);
    const QRect row = visualRect(found);
    if (!tip.isEmpty())
        QToolTip::showText(viewport()->mapToGlobal(QPoint(0, row.bottom())), tip, viewport(), row);
    return true;
}

std::string FlexGrid::FullPath(int row) const
{
    return m_model->Results().WholePath(row, m_model->Text(row, 0));
}

QString FlexGrid::SelectedRowsText() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.push_back(index.row() + 1);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return ToWindowText(m_model->Results().RowsText(rows, cellText()));
}

QString FlexGrid::ErrorRowsText() const
{
    return ToWindowText(m_model->Results().ErrorRowsText(m_model->Rows(), cellText()));
}

void FlexGrid::copySelectedRows() const
{
    QGuiApplication::clipboard()->setText(SelectedRowsText());
}

void FlexGrid::copyErrorRows() const
{
    QGuiApplication::clipboard()->setText(ErrorRowsText());
}

std::int64_t FlexGrid::Rows() const
{
    return m_model->Rows();
}

int FlexGrid::Cols() const
{
    return m_model->Cols();
}

void FlexGrid::SetRows(std::int64_t rows)
{
    m_model->SetRows(CheckedRowCount(rows, std::numeric_limits<int>::max()));
    if (m_row >= rows)
        m_row = int(rows) - 1;
}

void FlexGrid::SetRow(std::int64_t row)
{
    // A row outside the grid throws before the assignment, so the cursor stays where it was.
    m_row = checkedRow(row);
}

void FlexGrid::SetCol(std::int32_t col)
{
    m_col = checkedCol(col);
}

void FlexGrid::SetRowHeight(std::int64_t row, std::int32_t twips)
{
    const int r = checkedRow(row);
    m_model->SetRowHeight(r, CheckedRowHeight(twips));
    const int pixels = TwipsToPixels(twips);
    if (r == 0) {
        horizontalHeader()->setFixedHeight(pixels);
        return;
    }
    // Rows of the default height cost the view nothing; only other heights
    // are handed to it one by one, and those of rows it has not been told of
    // yet when it is.
    if (r >= m_model->RowsTold())
        return;
    if (verticalHeader()->sectionSize(r - 1) != pixels)
        verticalHeader()->resizeSection(r - 1, pixels);
}

void FlexGrid::SetColWidth(std::int32_t col, std::int32_t twips)
{
    const int c = checkedCol(col);
    m_colWidths[std::size_t(c)] = CheckedColWidth(twips);
    horizontalHeader()->resizeSection(c, TwipsToPixels(twips));
}

FlexGrid::Batch::Batch(FlexGrid &grid)
    : m_grid(grid)
{
    m_grid.m_model->BeginBatch();
}

FlexGrid::Batch::~Batch()
{
    m_grid.endBatch();
}

// Closes the model's batch, then applies the special heights of the rows the view has just learned
// of. Rows it knew before are skipped, as SetRowHeight() resized those at once.
void FlexGrid::endBatch()
{
    // Must be read before EndBatch(), as the loop needs the old count. If it goes from 10 to 15,
    // the heights of grid rows 10 to 14 are applied to view sections 9 to 13.
    const int firstNew = m_model->RowsTold();
    m_model->EndBatch();
    const int defaultPixels = TwipsToPixels(kDefaultRowHeight);
    QHeaderView *rowHeights = verticalHeader();
    const auto &heights = m_model->OtherHeights();
    for (auto it = heights.lower_bound(firstNew); it != heights.end() && it->first < m_model->RowsTold(); ++it) {
        const int pixels = TwipsToPixels(it->second);
        // Compared in pixels, because a height that differs in twips can still round to the
        // default.
        if (pixels != defaultPixels)
            rowHeights->resizeSection(it->first - 1, pixels);
    }
}

void FlexGrid::SetText(const std::string &text)
{
    m_model->SetText(m_row, m_col, text);
}

void FlexGrid::SetCellBackColor(std::uint32_t colour)
{
    m_model->SetBackColour(m_row, m_col, colour);
}

std::string FlexGrid::TextMatrix(std::int64_t row, std::int32_t col) const
{
    return std::string(m_model->Text(checkedRow(row), checkedCol(col)));
}

std::int32_t FlexGrid::RowHeight(std::int64_t row) const
{
    return m_model->RowHeight(checkedRow(row));
}

std::int32_t FlexGrid::ColWidth(std::int32_t col) const
{
    return m_colWidths[std::size_t(checkedCol(col))];
}

int FlexGrid::checkedRow(std::int64_t row) const
{
    return CheckedGridRow(row, m_model->Rows());
}

int FlexGrid::checkedCol(std::int32_t col) const
{
    return CheckedGridCol(col, m_model->Cols());
}

void FlexGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Past the last column and below the last row the grid shows dark grey,
    // not the cells' window colour.
    QRegion beyond(viewport()->rect());
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    // With only the header row left the model has no rows, nothing is cut out, and the whole
    // viewport turns grey.
    if (rows > 0 && cols > 0) {
        const QPoint topLeft(columnViewportPosition(0), rowViewportPosition(0));
        const QPoint end(columnViewportPosition(cols - 1) + columnWidth(cols - 1),
            rowViewportPosition(rows - 1) + rowHeight(rows - 1));
        // A QRect built from two points includes both, hence the step back by one: cells ending at
        // (500, 36) have (499, 35) as their last pixel.
        beyond -= QRect(topLeft, end - QPoint(1, 1));
    }
    beyond &= event->region();
    if (beyond.isEmpty())
        return;
    QPainter painter(viewport());
    // The clip keeps the fill off the cells that the base class has already painted.
    painter.setClipRegion(beyond);
    painter.fillRect(viewport()->rect(), kBeyondCellsColour);
}

} // namespace tessarin
