/*
 * Chooses the backend for the test process from the command line, builds the engine over it with
 * an in-memory grid, and turns the grid's rows into plain values that tests can compare.
 * TakeBackendArgument has to run before a harness is built without an explicit backend, because
 * the default is read at that moment. The row readers skip the same rows, so their results match
 * index by index.
 */
#include "EngineHarness.h"

#include <cstring>
#include <gtest/gtest.h>

namespace tessarin::test {

namespace {
Backend g_backend = Backend::OneProbe;
}

Backend CurrentBackend()
{
    return g_backend;
}

// Every matching argument is removed and the last one wins. An unknown value stops the scan with
// that argument still in argv.
bool TakeBackendArgument(int &argc, char **argv)
{
    static const char kFlag[] = "--backend=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) != 0)
            continue;
        const std::string value = argv[i] + sizeof kFlag - 1;
        if (value == "one-probe")
            g_backend = Backend::OneProbe;
        else if (value == "listings")
            g_backend = Backend::Listings;
        else if (value == "untyped-listings")
            g_backend = Backend::UntypedListings;
        else if (value == "read-ahead")
            g_backend = Backend::ReadAhead;
        else
            return false;
        // Closes the gap, then steps i back so that the argument which slid into this place is
        // looked at too.
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return true;
}

// GoogleTest finds this by argument-dependent lookup and prints the command-line word instead of
// raw bytes.
void PrintTo(Backend backend, std::ostream *out)
{
    switch (backend) {
    case Backend::OneProbe:
        *out << "one-probe";
        return;
    case Backend::Listings:
        *out << "listings";
        return;
    case Backend::UntypedListings:
        *out << "untyped-listings";
        return;
    case Backend::ReadAhead:
        *out << "read-ahead";
        return;
    }
}

std::ostream &operator<<(std::ostream &out, const ShownRow &row)
{
    return out << '{' << row.status << ", \"" << row.text << "\"}";
}

// Members are built in the order they are declared: grid and services must stay ahead of engine,
// which is given both, and open is destroyed first.
EngineHarness::EngineHarness(Backend chosen)
    : backend(chosen)
    , services(chosen)
    , engine(grid, services.fileSystem(), services.search(), services.runMemory(), services.readAheadHints())
    , open(services.runMemory())
{
}

std::string ShortReason(const FailureReason &reason)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on chains of +.
    std::string text(KindWord(reason.kind));
    if (!reason.entry.empty())
        text.append(" ").append(reason.entry);
    // A count shows its numbers in place of the message: expected 2 and found 3 append " 2/3".
    if (reason.kind == FailureReason::Kind::CountDiffers)
        text.append(" ").append(std::to_string(reason.expected)).append("/").append(std::to_string(reason.found));
    else if (!reason.message.empty())
        text.append(" (").append(reason.message).append(")");
    return text;
}

std::vector<std::string> EngineHarness::reasons() const
{
    std::vector<std::string> shown;
    for (std::int64_t i = 1; i < grid.Rows(); ++i) {
        const MemoryGrid::Row &row = grid.row(i);
        if (row.cells[1].text.empty() && row.cells[0].text.empty())
            continue;
        // An OK row carries nothing new.
        EXPECT_TRUE(row.cells[1].text != "OK" || !row.reason) << "row " << i;
        shown.push_back(row.reason ? ShortReason(*row.reason) : std::string());
    }
    return shown;
}

std::vector<ShownRow> EngineHarness::rows() const
{
    std::vector<ShownRow> shown;
    for (std::int64_t i = 1; i < grid.Rows(); ++i) {
        const MemoryGrid::Row &row = grid.row(i);
        if (row.cells[1].text.empty() && row.cells[0].text.empty())
            continue;
        const bool ok = row.cells[1].text == "OK";
        // These checks do not stop the loop, so a wrongly coloured row is still returned.
        EXPECT_EQ(row.cells[1].background, ok ? kColourWhite : kColourRed) << "row " << i;
        EXPECT_EQ(row.cells[0].background, MemoryGrid::kDefaultColour) << "row " << i;
        EXPECT_EQ(row.height, ResultLedger::kResultRowHeight) << "row " << i;
        shown.push_back({ row.cells[1].text, row.cells[0].text });
    }
    return shown;
}

std::string joinLines(const std::vector<std::string> &lines, const std::string &lineEnd)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + lineEnd;
    return text;
}

} // namespace tessarin::test
