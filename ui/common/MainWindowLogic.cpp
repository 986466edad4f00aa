#include "MainWindowLogic.h"

#include "MainForm.h"

namespace tessarin {

using forms::kMainForm;

MainWindowLogic::MainWindowLogic(ResultGrid &grid, ResultRows &rows, std::unique_ptr<CheckServices> services)
    : m_grid(grid)
    , m_rows(rows)
    , m_services(std::move(services))
    , m_engine(
          std::make_unique<CheckEngine>(grid, m_services->fileSystem(), m_services->search(), m_services->runMemory()))
{
    // A manifest with nothing to check says so in its own row.
    m_engine->SetNoCheckRow(true);
}

MainWindowLogic::BoxTexts MainWindowLogic::LoadForm(std::string_view executableFolder, const FormTextToEngine &toEngine)
{
    const forms::GridDescription &design = kMainForm.grid;
    m_grid.SetRow(0);
    m_grid.SetCol(0);
    m_grid.SetText(toEngine(design.headerTexts[0]));
    m_grid.SetColWidth(0, design.col0Width);
    m_grid.SetRowHeight(0, design.headerRowHeight);
    m_grid.SetCol(1);
    m_grid.SetText(toEngine(design.headerTexts[1]));
    const std::string folder(executableFolder);
    return BoxTexts { folder, folder + toEngine(kMainForm.manifestDefaultName) };
}

RunSummary MainWindowLogic::RunCheck(const std::string &txtPath, const std::string &txtXML)
{
    RunSummary summary = m_engine->Run(txtPath, txtXML);
    m_rows.SetCopyRoot(m_engine->Ledger().strRootPath());
    return summary;
}

} // namespace tessarin
