#pragma once

#include "FailureReason.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarin {

// What a result grid knows of its rows beyond their cells, and the rules
// both toolkits' grids follow with it: why a row failed (its tooltip and what
// F8 shows), the note of unlisted names, the next or previous ERROR row, and
// the texts copied from the grid, which name whole paths. Rows are the grid's
// own, row 0 the header; column 0 holds the row's path, column 1 its status.
// Texts are bytes in the engine's character set.
class ResultRows {
public:
    // How copied rows are written: in the native path form (the "\" the
    // engine writes turned into this system's separator), and the line end
    // the toolkit's clipboard expects.
    struct CopyForm {
        bool nativePaths = false;
        std::string_view lineEnd = "\n";
    };
    // A cell's text; rows and columns in range.
    using CellText = std::function<std::string_view(int row, int col)>;

    explicit ResultRows(CopyForm form);

    void SetReason(int row, const FailureReason &reason);
    // Adds "; not listed in the manifest: a, b" to the row's reason.
    void NoteUnlisted(int row, const std::vector<std::string> &names);
    // "" when the row has none: only failed rows have one.
    const std::string &Reason(int row) const;
    // The row's text is a whole path already (the manifest's own row), not
    // one relative to the root.
    bool TextIsWholePath(int row) const;
    // The grid now has rows rows: the reasons of those it dropped go.
    void KeepRows(int rows);

    // The folder row texts are relative to; set by the window at each run.
    void SetCopyRoot(std::string root) { m_copyRoot = std::move(root); }
    // The whole path of a row whose path cell holds text, in the copy form.
    std::string WholePath(int row, std::string_view text) const;

    // The ERROR row after (forward) or before the current row, wrapping
    // round, among rows 1..rows-1; current 0 when none is current. 0 when
    // there is none.
    static int FindError(int rows, int current, bool forward, const CellText &cell);
    // "STATUS<TAB>whole path" per row of rows, which are in row order.
    std::string RowsText(const std::vector<int> &rows, const CellText &cell) const;
    // "ERROR<TAB>whole path<TAB>reason" per ERROR row of the grid's rows.
    std::string ErrorRowsText(int rows, const CellText &cell) const;

private:
    struct RowReason {
        std::string text;
        bool wholePath = false;
    };
    CopyForm m_form;
    std::unordered_map<int, RowReason> m_reasons; // failed rows only
    std::string m_copyRoot;
};

} // namespace tessarin
