#pragma once

#include "ResultGrid.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tessarin {

// The grid a run on a thread of its own writes to: between StartQueue and the
// drain of EndQueue its calls are kept, in order, for the window's thread to
// hand on to the window's grid in batches (Drain); otherwise they pass
// straight on. Rows() answers from the calls made, so that the run never
// reads the window's grid.
class GridRelay final : public ResultGrid {
public:
    // A batch goes to the window's thread when it holds this many calls, or
    // at its first call this long after the last batch: a wake for thousands
    // of rows on a fast disk, rows shown as they come on a slow one.
    struct Batching {
        std::size_t calls = 8192;
        std::chrono::milliseconds age { 50 };
    };
    explicit GridRelay(ResultGrid &target)
        : GridRelay(target, Batching {})
    {
    }
    GridRelay(ResultGrid &target, Batching batching);

    // On the window's thread, before the run starts. wake is called on the
    // run's thread whenever it hands a batch of calls over to an empty queue.
    void StartQueue(std::function<void()> wake);
    // On the run's thread, after its last call: the run's end, kept behind
    // its rows.
    void EndQueue();
    // On the window's thread: hands on every call kept so far, in order;
    // true once it has handed on the run's end (calls then pass straight on
    // again). The first failure of the window's grid stops the handing on of
    // the rest of the run; TakeFailure then gives it.
    bool Drain();
    std::exception_ptr TakeFailure() noexcept;

    std::int64_t Rows() const override;
    void SetRows(std::int64_t rows) override;
    void SetRow(std::int64_t row) override;
    void SetCol(std::int32_t col) override;
    void SetRowHeight(std::int64_t row, std::int32_t twips) override;
    void SetColWidth(std::int32_t col, std::int32_t twips) override;
    void SetText(const std::string &text) override;
    void SetCellBackColor(std::uint32_t colour) override;
    void SetRowReason(std::int64_t row, const FailureReason &reason) override;
    void SetRowSubject(std::int64_t row, const RowSubject &subject) override;
    void AddResultRow(std::int64_t row, std::int32_t height, const std::string &path, const FailureReason *reason,
        std::uint32_t colour, const std::string &status, const RowSubject &subject) override;
    void NoteUnlisted(std::int64_t row, const std::string &rowText, const std::vector<std::string> &names) override;
    void CountedFolderLeft(std::int64_t row, const std::string &rowText, const RowSubject &subject,
        const std::vector<std::string> &unlisted) override;

private:
    // Where a kept call's text lies in its batch's texts.
    struct TextRef {
        std::uint32_t at;
        std::uint32_t size;
    };
    struct End { };
    struct Rows_ {
        std::int64_t rows;
    };
    struct Row {
        std::int64_t row;
    };
    struct Col {
        std::int32_t col;
    };
    struct RowHeight {
        std::int64_t row;
        std::int32_t twips;
    };
    struct ColWidth {
        std::int32_t col;
        std::int32_t twips;
    };
    struct Text {
        TextRef text;
    };
    struct BackColour {
        std::uint32_t colour;
    };
    struct Reason {
        std::int64_t row;
        std::uint32_t reason; // in the batch's reasons
    };
    struct Subject {
        std::int64_t row;
        RowSubject::Check check;
        TextRef path;
        std::int64_t line;
    };
    // The call of every row: small, no allocation of its own. Its subject's
    // path is nearly always its own text or the start of it.
    struct ResultRow {
        std::int64_t row;
        std::int64_t line;
        TextRef path;
        TextRef status;
        TextRef subjectPath;
        std::uint32_t reason; // in the batch's reasons; kNoReason for none
        std::int32_t height;
        std::uint32_t colour;
        RowSubject::Check check;
    };
    // The calls of a counted folder's end: one a folder, not a row.
    struct Unlisted {
        std::int64_t row;
        std::string rowText;
        std::vector<std::string> names;
    };
    struct FolderLeft {
        std::int64_t row;
        std::string rowText;
        RowSubject::Check check;
        std::string path;
        std::int64_t line;
        std::vector<std::string> unlisted;
    };
    // Where a call of a folder's end lies in its batch.
    struct UnlistedAt {
        std::uint32_t at;
    };
    struct FolderLeftAt {
        std::uint32_t at;
    };
    // Trivially copied and dropped: a batch of rows is a few plain buffers.
    using Call = std::variant<End, Rows_, Row, Col, RowHeight, ColWidth, Text, BackColour, Reason, Subject, ResultRow,
        UnlistedAt, FolderLeftAt>;
    static_assert(std::is_trivially_copyable_v<Call>);
    static constexpr std::uint32_t kNoReason = std::uint32_t(-1);

    static constexpr std::size_t kFullTexts = std::size_t(1) << 30;
    // Calls and what they refer to, kept in few buffers that are used again.
    struct Batch {
        std::vector<Call> calls;
        std::string texts;
        std::vector<FailureReason> reasons;
        std::vector<Unlisted> unlisted;
        std::vector<FolderLeft> foldersLeft;
        TextRef lastStatus {}; // the last row's status text

        TextRef Keep(std::string_view text);
        std::string_view TextOf(TextRef ref) const { return std::string_view(texts).substr(ref.at, ref.size); }
        std::uint32_t KeepReason(const FailureReason &reason);
        // A batch this big goes over whatever its count of calls.
        bool Full() const noexcept { return texts.size() >= kFullTexts; }
        void Clear();
    };

    // False when calls pass straight on.
    bool keeping() const noexcept { return m_queued; }
    void keep(const Call &call);
    // The run's thread: what it has kept goes to the window's thread.
    void handOver();
    void handOn(const Batch &batch, const Call &call);

    ResultGrid &m_target;
    Batching m_batching;
    bool m_queued = false; // the run's thread's view: set before it starts, cleared after it ends
    std::int64_t m_rows = 0; // the rows the run's calls leave, while queued
    std::function<void()> m_wake;
    // The run's own: calls not yet handed over, and when it last did, so
    // that the window's thread is woken for many rows at once, not for each.
    Batch m_pending;
    std::chrono::steady_clock::time_point m_handedOver;
    std::mutex m_mutex;
    // Under m_mutex: batches handed over, not yet drained, and drained ones
    // whose buffers serve again, so that a run's calls stay within a few
    // small buffers the caches hold.
    std::vector<Batch> m_full;
    std::vector<Batch> m_spare;
    std::vector<Batch> m_handing; // the window thread's
    std::string m_path; // the window thread's: the texts a call hands on
    std::string m_status;
    std::exception_ptr m_failure;
};

} // namespace tessarin
