#include "GridRelay.h"

#include <utility>

namespace tessarin {

namespace {

template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

GridRelay::KeptSubject::KeptSubject(const RowSubject &subject)
    : check(subject.check)
    , path(subject.path)
    , line(subject.line)
{
}

GridRelay::GridRelay(ResultGrid &target)
    : m_target(target)
{
}

void GridRelay::StartQueue(std::function<void()> wake)
{
    m_wake = std::move(wake);
    m_rows = m_target.Rows();
    m_failure = nullptr;
    m_queued = true;
}

void GridRelay::EndQueue()
{
    keep(End {});
}

bool GridRelay::keep(Call &&call)
{
    if (!m_queued)
        return false;
    bool first = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        first = m_kept.empty();
        m_kept.push_back(std::move(call));
    }
    // One wake per batch: the window's thread takes everything kept when it drains.
    if (first && m_wake)
        m_wake();
    return true;
}

bool GridRelay::Drain()
{
    m_handing.clear();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_handing.swap(m_kept);
    }
    bool ended = false;
    for (Call &call : m_handing) {
        if (std::holds_alternative<End>(call)) {
            ended = true;
            break; // the run's last call: nothing follows it
        }
        if (m_failure)
            continue;
        try {
            handOn(call);
        } catch (...) {
            m_failure = std::current_exception();
        }
    }
    m_handing.clear();
    if (ended) {
        m_queued = false;
        m_wake = nullptr;
    }
    return ended;
}

std::exception_ptr GridRelay::TakeFailure() noexcept
{
    return std::exchange(m_failure, nullptr);
}

void GridRelay::handOn(Call &call)
{
    ResultGrid &grid = m_target;
    std::visit(Overloaded {
                   [](End &) {},
                   [&grid](Rows_ &c) { grid.SetRows(c.rows); },
                   [&grid](Row &c) { grid.SetRow(c.row); },
                   [&grid](Col &c) { grid.SetCol(c.col); },
                   [&grid](RowHeight &c) { grid.SetRowHeight(c.row, c.twips); },
                   [&grid](ColWidth &c) { grid.SetColWidth(c.col, c.twips); },
                   [&grid](Text &c) { grid.SetText(c.text); },
                   [&grid](BackColour &c) { grid.SetCellBackColor(c.colour); },
                   [&grid](Reason &c) { grid.SetRowReason(c.row, c.reason); },
                   [&grid](Subject &c) { grid.SetRowSubject(c.row, c.subject.View()); },
                   [&grid](ResultRow &c) {
                       grid.AddResultRow(c.row, c.height, c.path, c.reason ? &*c.reason : nullptr, c.colour, c.status,
                           c.subject.View());
                   },
                   [&grid](Unlisted &c) { grid.NoteUnlisted(c.row, c.rowText, c.names); },
                   [&grid](FolderLeft &c) { grid.CountedFolderLeft(c.row, c.rowText, c.subject.View(), c.unlisted); },
               },
        call);
}

std::int64_t GridRelay::Rows() const
{
    return m_queued ? m_rows : m_target.Rows();
}

void GridRelay::SetRows(std::int64_t rows)
{
    if (!keep(Rows_ { rows })) {
        m_target.SetRows(rows);
        return;
    }
    m_rows = rows;
}

void GridRelay::SetRow(std::int64_t row)
{
    if (!keep(Row { row }))
        m_target.SetRow(row);
}

void GridRelay::SetCol(std::int32_t col)
{
    if (!keep(Col { col }))
        m_target.SetCol(col);
}

void GridRelay::SetRowHeight(std::int64_t row, std::int32_t twips)
{
    if (!keep(RowHeight { row, twips }))
        m_target.SetRowHeight(row, twips);
}

void GridRelay::SetColWidth(std::int32_t col, std::int32_t twips)
{
    if (!keep(ColWidth { col, twips }))
        m_target.SetColWidth(col, twips);
}

void GridRelay::SetText(const std::string &text)
{
    if (!keep(Text { text }))
        m_target.SetText(text);
}

void GridRelay::SetCellBackColor(std::uint32_t colour)
{
    if (!keep(BackColour { colour }))
        m_target.SetCellBackColor(colour);
}

void GridRelay::SetRowReason(std::int64_t row, const FailureReason &reason)
{
    if (!keep(Reason { row, reason }))
        m_target.SetRowReason(row, reason);
}

void GridRelay::SetRowSubject(std::int64_t row, const RowSubject &subject)
{
    if (!keep(Subject { row, KeptSubject(subject) }))
        m_target.SetRowSubject(row, subject);
}

void GridRelay::AddResultRow(std::int64_t row, std::int32_t height, const std::string &path,
    const FailureReason *reason, std::uint32_t colour, const std::string &status, const RowSubject &subject)
{
    if (!m_queued) {
        m_target.AddResultRow(row, height, path, reason, colour, status, subject);
        return;
    }
    std::optional<FailureReason> kept;
    if (reason != nullptr)
        kept = *reason;
    keep(ResultRow { row, height, path, std::move(kept), colour, status, KeptSubject(subject) });
    // As the grid's own AddResultRow leaves it.
    m_rows = row + 1;
}

void GridRelay::NoteUnlisted(std::int64_t row, const std::string &rowText, const std::vector<std::string> &names)
{
    if (!keep(Unlisted { row, rowText, names }))
        m_target.NoteUnlisted(row, rowText, names);
}

void GridRelay::CountedFolderLeft(
    std::int64_t row, const std::string &rowText, const RowSubject &subject, const std::vector<std::string> &unlisted)
{
    if (!keep(FolderLeft { row, rowText, KeptSubject(subject), unlisted }))
        m_target.CountedFolderLeft(row, rowText, subject, unlisted);
}

} // namespace tessarin
