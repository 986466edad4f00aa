/*
 * Ties the check engine to the window: fills the grid's header from the form's design and runs a
 * check on its own thread. The engine writes to m_relay, not to the grid, and the calling thread
 * drains the relay while it waits, so the grid is touched on that thread alone.
 */
#include "MainWindowLogic.h"

#include "MainForm.h"

#include <exception>
#include <iterator>

namespace tessarin {

using forms::kMainForm;

static_assert(std::size(kMainForm.grid.columns) == std::size_t(kMainForm.grid.cols), "a column list of every column");

// The engine's initialiser uses m_relay and m_services, so both must be declared before m_engine.
MainWindowLogic::MainWindowLogic(ResultGrid &grid, ResultRows &rows, std::unique_ptr<CheckServices> services)
    : m_grid(grid)
    , m_rows(rows)
    , m_relay(grid)
    , m_services(std::move(services))
    , m_engine(std::make_unique<CheckEngine>(m_relay, m_services->fileSystem(), m_services->search(),
          m_services->runMemory(), m_services->readAheadHints()))
{
    // The windows always check a manifest's digest lines; the service is
    // made at the first one.
    m_engine->SetContentDigestSource([this] {
        if (!m_digest)
            m_digest = MakeContentDigest();
        return m_digest.get();
    });
    // A manifest with nothing to check says so in its own row.
    m_engine->SetNoCheckRow(true);
}

MainWindowLogic::BoxTexts MainWindowLogic::LoadForm(std::string_view executableFolder, const FormTextToEngine &toEngine)
{
    const forms::GridDescription &design = kMainForm.grid;
    m_grid.SetRow(0);
    m_grid.SetRowHeight(0, design.headerRowHeight);
    for (int col = 0; col < design.cols; ++col) {
        const forms::GridColumn &column = design.columns[col];
        m_grid.SetCol(col);
        m_grid.SetText(toEngine(column.header));
        if (column.width != 0)
            m_grid.SetColWidth(col, column.width);
    }
    const std::string folder(executableFolder);
    // Joined as they stand: the separator has to come with the folder or the name.
    return BoxTexts { folder, folder + toEngine(kMainForm.manifestDefaultName) };
}

RunSummary MainWindowLogic::RunCheck(const std::string &txtPath, const std::string &txtXML, RunWait &wait)
{
    RunSummary summary;
    std::exception_ptr failure;
    m_relay.StartQueue([&wait] { wait.Wake(); });
    try {
        m_runThread.Start([&] {
            try {
                summary = m_engine->Run(txtPath, txtXML);
            } catch (...) {
                // An exception leaving the thread's function would end the process, so it is
                // carried to the caller.
                failure = std::current_exception();
            }
            // Reached after a failure too; without it Drain would never return true.
            m_relay.EndQueue();
        });
    } catch (...) {
        // No thread: nothing ran, and the grid takes its calls directly again.
        m_relay.EndQueue();
        m_relay.Drain();
        throw;
    }
    wait.Wait([this] { return m_relay.Drain(); });
    // summary and failure belong to the run's thread until this join.
    m_runThread.Join();
    // The run's own failure takes precedence over one from the grid.
    if (!failure)
        failure = m_relay.TakeFailure();
    if (failure)
        std::rethrow_exception(failure);
    m_rows.SetCopyRoot(m_engine->Ledger().strRootPath());
    return summary;
}

RunSummary MainWindowLogic::RunCheck(const std::string &txtPath, const std::string &txtXML)
{
    BlockingRunWait wait;
    return RunCheck(txtPath, txtXML, wait);
}

} // namespace tessarin
