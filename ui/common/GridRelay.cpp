/*
 * Carries grid calls from a run's thread to the window's grid. While queueing is on, a call
 * becomes a small record in m_pending, with its texts and reasons held beside it. Batches that are
 * full or old enough move to m_full under the mutex, and Drain replays them in order on the
 * window's thread, then gives their emptied buffers back through m_spare. The order is StartQueue,
 * the run's calls, EndQueue, and Drain until it returns true; outside that span calls go directly
 * to the target.
 */
#include "GridRelay.h"

#include "Translate.h"

#include <iterator>
#include <stdexcept>
#include <utility>

namespace tessarin {

namespace {

// Merges the call operators of several lambdas into one overload set, so that std::visit in handOn
// picks the handler by the call's type; a call type without a handler fails to compile.
template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Reading the clock costs more than keeping a row.
constexpr std::size_t kCallsPerClockRead = 32;

} // namespace

GridRelay::TextRef GridRelay::Batch::Keep(std::string_view text)
{
    // A batch goes over once its texts reach 2^30 bytes, and one call keeps at most three texts,
    // each under 2^30, so offsets stay below 3 * 2^30 and fit 32 bits.
    if (text.size() >= kFullTexts)
        throw std::length_error(Translate("a result's text is longer than the window can hold"));
    // The offset is read before the append: with 5 bytes held, "abc" gives { 5, 3 }. It stays good
    // when the string reallocates, where a pointer would not.
    const TextRef ref { std::uint32_t(texts.size()), std::uint32_t(text.size()) };
    texts.append(text);
    return ref;
}

std::uint32_t GridRelay::Batch::KeepReason(const FailureReason &reason)
{
    reasons.push_back(reason);
    return std::uint32_t(reasons.size() - 1);
}

void GridRelay::Batch::Clear()
{
    calls.clear();
    texts.clear();
    reasons.clear();
    unlisted.clear();
    foldersLeft.clear();
    // Its offset pointed into the texts just cleared; size 0 makes the next row keep its status
    // afresh.
    lastStatus = {};
}

GridRelay::GridRelay(ResultGrid &target, Batching batching)
    : m_target(target)
    , m_batching(batching)
{
}

void GridRelay::StartQueue(std::function<void()> wake)
{
    m_wake = std::move(wake);
    m_rows = m_target.Rows();
    m_failure = nullptr;
    m_pending.Clear();
    // The first call goes over at once.
    m_handedOver = std::chrono::steady_clock::now() - m_batching.age;
    m_queued = true;
}

void GridRelay::EndQueue()
{
    // Goes past keep(), since the handover here must happen however few calls are pending.
    m_pending.calls.emplace_back(End {});
    handOver();
}

void GridRelay::keep(const Call &call)
{
    m_pending.calls.push_back(call);
    const std::size_t kept = m_pending.calls.size();
    // The clock is read at counts 1, 33, 65 and so on. Count 1 matters: a row that comes after a
    // quiet spell of the batching age goes over at once, not 32 rows later.
    if (kept >= m_batching.calls || m_pending.Full()
        || (kept % kCallsPerClockRead == 1 && std::chrono::steady_clock::now() - m_handedOver >= m_batching.age))
        handOver();
}

void GridRelay::handOver()
{
    bool first = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Asked before the push: a queue that already holds a batch has had its wake, and the
        // drain that follows takes both.
        first = m_full.empty();
        m_full.push_back(std::move(m_pending));
        if (m_spare.empty()) {
            m_pending = Batch {};
        } else {
            m_pending = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    m_handedOver = std::chrono::steady_clock::now();
    // One wake for what is kept: the window's thread takes all of it when it drains.
    if (first && m_wake)
        m_wake();
}

bool GridRelay::Drain()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // m_handing is empty here, so the swap empties m_full. The grid's work then runs without
        // the lock, and the run can go on handing over.
        std::swap(m_handing, m_full);
    }
    bool ended = false;
    for (Batch &batch : m_handing) {
        for (const Call &call : batch.calls) {
            if (std::holds_alternative<End>(call)) {
                ended = true;
                break; // the run's last call: nothing follows it
            }
            // After a failure the remaining calls are skipped but still walked, since End has to
            // be found for m_queued to be cleared.
            if (m_failure)
                continue;
            try {
                handOn(batch, call);
            } catch (...) {
                m_failure = std::current_exception();
            }
        }
        // Done before the lock is taken again, so that freeing strings and reasons doesn't hold up
        // the run's thread.
        batch.Clear();
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (Batch &batch : m_handing)
            m_spare.push_back(std::move(batch));
    }
    m_handing.clear();
    // The run's thread may still be waking this one: its wake stays until the next run.
    if (ended)
        m_queued = false;
    return ended;
}

std::exception_ptr GridRelay::TakeFailure() noexcept
{
    return std::exchange(m_failure, nullptr);
}

void GridRelay::handOn(const Batch &batch, const Call &call)
{
    ResultGrid &grid = m_target;
    std::visit(Overloaded {
                   [](const End &) {},
                   [&grid](const Rows_ &c) { grid.SetRows(c.rows); },
                   [&grid](const Row &c) { grid.SetRow(c.row); },
                   [&grid](const Col &c) { grid.SetCol(c.col); },
                   [&grid](const RowHeight &c) { grid.SetRowHeight(c.row, c.twips); },
                   [&grid](const ColWidth &c) { grid.SetColWidth(c.col, c.twips); },
                   [&](const Text &c) {
                       m_path.assign(batch.TextOf(c.text));
                       grid.SetText(m_path);
                   },
                   [&grid](const BackColour &c) { grid.SetCellBackColor(c.colour); },
                   [&](const Reason &c) { grid.SetRowReason(c.row, batch.reasons[c.reason]); },
                   [&](const Subject &c) {
                       // The path is a view into the batch's texts, good until Drain clears the
                       // batch.
                       grid.SetRowSubject(c.row, RowSubject { c.check, batch.TextOf(c.path), c.line });
                   },
                   [&](const ResultRow &c) {
                       // Texts into the same two strings each time: no allocation a row.
                       m_path.assign(batch.TextOf(c.path));
                       m_status.assign(batch.TextOf(c.status));
                       grid.AddResultRow(c.row, c.height, m_path,
                           c.reason == kNoReason ? nullptr : &batch.reasons[c.reason], c.colour, m_status,
                           RowSubject { c.check, batch.TextOf(c.subjectPath), c.line });
                   },
                   [&](const UnlistedAt &c) {
                       const Unlisted &u = batch.unlisted[c.at];
                       grid.NoteUnlisted(u.row, u.rowText, u.names);
                   },
                   [&](const FolderLeftAt &c) {
                       const FolderLeft &f = batch.foldersLeft[c.at];
                       grid.CountedFolderLeft(f.row, f.rowText, RowSubject { f.check, f.path, f.line }, f.unlisted);
                   },
               },
        call);
}

std::int64_t GridRelay::Rows() const
{
    return m_queued ? m_rows : m_target.Rows();
}

void GridRelay::SetRows(std::int64_t rows)
{
    if (!keeping()) {
        m_target.SetRows(rows);
        return;
    }
    keep(Rows_ { rows });
    m_rows = rows;
}

void GridRelay::SetRow(std::int64_t row)
{
    if (keeping())
        keep(Row { row });
    else
        m_target.SetRow(row);
}

void GridRelay::SetCol(std::int32_t col)
{
    if (keeping())
        keep(Col { col });
    else
        m_target.SetCol(col);
}

void GridRelay::SetRowHeight(std::int64_t row, std::int32_t twips)
{
    if (keeping())
        keep(RowHeight { row, twips });
    else
        m_target.SetRowHeight(row, twips);
}

void GridRelay::SetColWidth(std::int32_t col, std::int32_t twips)
{
    if (keeping())
        keep(ColWidth { col, twips });
    else
        m_target.SetColWidth(col, twips);
}

void GridRelay::SetText(const std::string &text)
{
    if (keeping())
        keep(Text { m_pending.Keep(text) });
    else
        m_target.SetText(text);
}

void GridRelay::SetCellBackColor(std::uint32_t colour)
{
    if (keeping())
        keep(BackColour { colour });
    else
        m_target.SetCellBackColor(colour);
}

void GridRelay::SetRowReason(std::int64_t row, const FailureReason &reason)
{
    if (keeping())
        keep(Reason { row, m_pending.KeepReason(reason) });
    else
        m_target.SetRowReason(row, reason);
}

void GridRelay::SetRowSubject(std::int64_t row, const RowSubject &subject)
{
    if (keeping())
        keep(Subject { row, subject.check, m_pending.Keep(subject.path), subject.line });
    else
        m_target.SetRowSubject(row, subject);
}

// Example: path "a/b.txt" is kept at { 100, 7 } and status "OK" at { 107, 2 }. A subject path
// "a/b.txt" becomes { 100, 7 } and "a" becomes { 100, 1 }, with no bytes added; one that doesn't
// start the path is kept separately. If the next row is "OK" too, its path goes to 109 and its
// status is again { 107, 2 }.
void GridRelay::AddResultRow(std::int64_t row, std::int32_t height, const std::string &path,
    const FailureReason *reason, std::uint32_t colour, const std::string &status, const RowSubject &subject)
{
    if (!keeping()) {
        m_target.AddResultRow(row, height, path, reason, colour, status, subject);
        return;
    }
    // The refs have to be taken before keep(), which may hand m_pending over and put another batch
    // in its place.
    const TextRef pathRef = m_pending.Keep(path);
    // Rows share a few status texts: each batch keeps each one once in a row.
    if (m_pending.lastStatus.size == 0 || m_pending.TextOf(m_pending.lastStatus) != status)
        m_pending.lastStatus = m_pending.Keep(status);
    const TextRef statusRef = m_pending.lastStatus;
    const TextRef subjectRef = std::string_view(path).starts_with(subject.path)
        ? TextRef { pathRef.at, std::uint32_t(subject.path.size()) }
        : m_pending.Keep(subject.path);
    const std::uint32_t reasonAt = reason != nullptr ? m_pending.KeepReason(*reason) : kNoReason;
    keep(ResultRow { row, subject.line, pathRef, statusRef, subjectRef, reasonAt, height, colour, subject.check });
    // As the grid's own AddResultRow leaves it.
    m_rows = row + 1;
}

void GridRelay::NoteUnlisted(std::int64_t row, const std::string &rowText, const std::vector<std::string> &names)
{
    if (keeping()) {
        // A Call must stay trivially copyable, so the strings go into a side list and the call
        // carries their index.
        m_pending.unlisted.push_back(Unlisted { row, rowText, names });
        keep(UnlistedAt { std::uint32_t(m_pending.unlisted.size() - 1) });
    } else
        m_target.NoteUnlisted(row, rowText, names);
}

void GridRelay::CountedFolderLeft(
    std::int64_t row, const std::string &rowText, const RowSubject &subject, const std::vector<std::string> &unlisted)
{
    if (keeping()) {
        // The subject's path is copied into a string of its own, as the caller's may be gone by
        // the time of the drain.
        m_pending.foldersLeft.push_back(
            FolderLeft { row, rowText, subject.check, std::string(subject.path), subject.line, unlisted });
        keep(FolderLeftAt { std::uint32_t(m_pending.foldersLeft.size() - 1) });
    } else
        m_target.CountedFolderLeft(row, rowText, subject, unlisted);
}

} // namespace tessarin
