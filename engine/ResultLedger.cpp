#include "ResultLedger.h"

#include "CharText.h"
#include "CheckError.h"
#include "LocaleEncoding.h"
#include "Translate.h"

#include <algorithm>

namespace tessarin {

namespace {

// Made once: every row names one of them.
const std::string kOkText = "OK";
const std::string kErrorText = "ERROR";

// Out of the adding functions, so that they keep a small frame.
[[noreturn, gnu::noinline, gnu::cold]] void throwOverflow()
{
    throw OverflowError(Translate("too many checks to count"));
}

} // namespace

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throwOverflow();
    return sum;
}

ResultLedger::ResultLedger(ResultGrid &grid)
    : m_grid(grid)
{
}

void ResultLedger::SetRootPath(const std::string &root)
{
    m_strRootPath = root;
    const CharText chars(root);
    m_rootLength = chars.size();
    m_rootCutsByBytes = chars.isAscii();
    if (!m_rootCutsByBytes && LocaleIsUtf8()) {
        m_rootCutsByBytes = true;
        for (std::size_t i = 0; i < chars.size() && m_rootCutsByBytes; ++i)
            m_rootCutsByBytes = !CharText::IsUndecoded(chars.at(i));
    }
}

void ResultLedger::StartRun()
{
    m_intErrorCount = 0;
    m_intOkCount = 0;
    // Shrinking to the header and growing again leaves one empty row with
    // default colours, so no row of an earlier run shows.
    m_grid.SetRows(1);
    m_grid.SetRows(2);
}

void ResultLedger::AddResultRow(
    Status bOK, const std::string &strPath, const FailureReason *reason, const RowSubject &subject)
{
    const bool ok = bOK != 0;
    if (ok)
        m_intOkCount = CheckedAdd(m_intOkCount, 1);
    else
        m_intErrorCount = CheckedAdd(m_intErrorCount, 1);
    const std::int64_t n = CheckedAdd(m_intOkCount, m_intErrorCount);
    (void)CheckedAdd(n, 1); // the grid grows to n + 1 rows
    m_grid.AddResultRow(n, kResultRowHeight, strPath, ok ? nullptr : reason, ok ? kColourWhite : kColourRed,
        ok ? kOkText : kErrorText, subject);
}

std::string WholeRowPath(std::string_view root, std::string_view rowText)
{
    if (root.empty())
        return std::string(rowText);
    // A "\" byte may end a double-byte character of the root; at the start
    // of the row's text it is always the separator itself.
    const CharText rootChars(root);
    std::size_t kept = rootChars.size();
    while (kept > 0 && rootChars.at(kept - 1) == U'\\')
        --kept;
    const std::size_t skipped = std::min(rowText.find_first_not_of('\\'), rowText.size());
    std::string whole(rootChars.slice(0, kept));
    if (skipped < rowText.size() || whole.empty())
        whole.append(1, '\\').append(rowText.substr(skipped));
    return whole;
}

} // namespace tessarin
