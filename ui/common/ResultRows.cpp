/*
 * Keeps why rows failed, keyed by row number, and builds the texts copied from a grid. SetReason
 * replaces a row's whole entry, so NoteUnlisted, which extends the stored text, has to follow it.
 * Both copy methods read cells through the caller's callback and complete the path with WholePath,
 * which uses the root set last. KeepRows drops entries past the grid's end, so a row number used
 * again shows no old reason.
 */
#include "ResultRows.h"

#include "NativePath.h"
#include "ResultLedger.h"
#include "Translate.h"

namespace tessarin {

namespace {

const std::string_view kErrorStatus = "ERROR";

} // namespace

ResultRows::ResultRows(CopyForm form)
    : m_form(form)
{
}

void ResultRows::SetReason(int row, const FailureReason &reason)
{
    m_reasons[row] = RowReason { DescribeReason(reason), IsManifestRow(reason) };
}

void ResultRows::NoteUnlisted(int row, const std::vector<std::string> &names)
{
    std::string &text = m_reasons[row].text;
    text = FillText(Translate("{1}; {2}"), { text, UnlistedNote(names) });
}

const std::string &ResultRows::Reason(int row) const
{
    // Static because the caller gets a reference, which must outlive this call.
    static const std::string none;
    const auto found = m_reasons.find(row);
    return found == m_reasons.end() ? none : found->second.text;
}

bool ResultRows::TextIsWholePath(int row) const
{
    const auto found = m_reasons.find(row);
    return found != m_reasons.end() && found->second.wholePath;
}

void ResultRows::KeepRows(int rows)
{
    // Each run starts from the header row: most often every reason goes.
    if (rows <= 1)
        m_reasons.clear();
    else
        std::erase_if(m_reasons, [rows](const auto &entry) { return entry.first >= rows; });
}

std::string ResultRows::WholePath(int row, std::string_view text) const
{
    // Such a text skips the separator conversion as well as the root.
    if (TextIsWholePath(row))
        return std::string(text);
    std::string whole = WholeRowPath(m_copyRoot, text);
    return m_form.nativePaths ? ToNativePath(whole) : whole;
}

int ResultRows::FindError(int rows, int current, bool forward, const CellText &cell)
{
    const int span = rows - 1;
    if (span < 1)
        return 0;
    // Rows 1..span as 0..span-1, counted on from the current one, or from
    // just outside them when none is current.
    const int start = current > 0 ? current - 1 : (forward ? -1 : span);
    // With 5 rows, current 2 and backward, span is 4 and start 1: the steps give rows 1, 4, 3,
    // then 2, so the current row is tried last. Adding span keeps a negative remainder in range.
    for (int step = 1; step <= span; ++step) {
        const int row = ((start + (forward ? step : -step)) % span + span) % span + 1;
        if (cell(row, 1) == kErrorStatus)
            return row;
    }
    return 0;
}

std::string ResultRows::RowsText(const std::vector<int> &rows, const CellText &cell) const
{
    std::string text;
    for (const int row : rows)
        text.append(cell(row, 1)).append("\t").append(WholePath(row, cell(row, 0))).append(m_form.lineEnd);
    return text;
}

std::string ResultRows::ErrorRowsText(int rows, const CellText &cell) const
{
    std::string text;
    for (int row = 1; row < rows; ++row) {
        if (cell(row, 1) != kErrorStatus)
            continue;
        text.append(kErrorStatus)
            .append("\t")
            .append(WholePath(row, cell(row, 0)))
            .append("\t")
            .append(Reason(row))
            .append(m_form.lineEnd);
    }
    return text;
}

} // namespace tessarin
