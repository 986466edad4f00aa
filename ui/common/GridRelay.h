#pragma once

#include "ResultGrid.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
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
    explicit GridRelay(ResultGrid &target);

    // On the window's thread, before the run starts. wake is called on the
    // run's thread whenever the kept calls go from none to some.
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
    // A subject whose path the kept call owns.
    struct KeptSubject {
        RowSubject::Check check;
        std::string path;
        std::int64_t line;
        explicit KeptSubject(const RowSubject &subject);
        RowSubject View() const { return { check, path, line }; }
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
        std::string text;
    };
    struct BackColour {
        std::uint32_t colour;
    };
    struct Reason {
        std::int64_t row;
        FailureReason reason;
    };
    struct Subject {
        std::int64_t row;
        KeptSubject subject;
    };
    struct ResultRow {
        std::int64_t row;
        std::int32_t height;
        std::string path;
        std::optional<FailureReason> reason;
        std::uint32_t colour;
        std::string status;
        KeptSubject subject;
    };
    struct Unlisted {
        std::int64_t row;
        std::string rowText;
        std::vector<std::string> names;
    };
    struct FolderLeft {
        std::int64_t row;
        std::string rowText;
        KeptSubject subject;
        std::vector<std::string> unlisted;
    };
    using Call = std::variant<End, Rows_, Row, Col, RowHeight, ColWidth, Text, BackColour, Reason, Subject, ResultRow,
        Unlisted, FolderLeft>;

    // False when the call is to pass straight on.
    bool keep(Call &&call);
    void handOn(Call &call);

    ResultGrid &m_target;
    bool m_queued = false; // the run's thread's view: set before it starts, cleared after it ends
    std::int64_t m_rows = 0; // the rows the run's calls leave, while queued
    std::function<void()> m_wake;
    std::mutex m_mutex;
    std::vector<Call> m_kept; // under m_mutex
    std::vector<Call> m_handing; // the window thread's batch, kept for its buffers
    std::exception_ptr m_failure;
};

} // namespace tessarin
