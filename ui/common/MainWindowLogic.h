#pragma once

#include "CheckEngine.h"
#include "GridRelay.h"
#include "Platform.h"
#include "ResultRows.h"
#include "RunThread.h"
#include "RunWait.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tessarin {

// What the main window does, with no toolkit: it holds the check engine over
// the window's grid, fills the grid's header row and the boxes' first texts,
// and runs a check from the boxes. The windows read and write their controls
// and hand their texts on; texts here are bytes in the engine's character set.
class MainWindowLogic {
public:
    // rows: the grid's own rules, whose copies name paths below each run's root.
    MainWindowLogic(ResultGrid &grid, ResultRows &rows, std::unique_ptr<CheckServices> services);

    CheckEngine &Engine() noexcept { return *m_engine; }

    struct BoxTexts {
        std::string txtPath; // the executable's folder
        std::string txtXML; // the default manifest in it
    };
    // A text of the form descriptions (UTF-8) in the engine's bytes, as the
    // toolkit converts it.
    using FormTextToEngine = std::function<std::string(std::string_view utf8)>;
    // The header row's texts, heights and widths; the boxes' texts to show.
    BoxTexts LoadForm(std::string_view executableFolder, const FormTextToEngine &toEngine);
    // One run over the boxes' texts; the grid's copies then name paths below
    // its root. The run has a thread of its own; its rows reach the grid on
    // this one, through wait, which returns once the last row is in.
    RunSummary RunCheck(const std::string &txtPath, const std::string &txtXML, RunWait &wait);
    // The same, this thread reading no messages meanwhile.
    RunSummary RunCheck(const std::string &txtPath, const std::string &txtXML);

private:
    ResultGrid &m_grid;
    ResultRows &m_rows;
    GridRelay m_relay; // the engine's grid: the window's, from any thread
    std::unique_ptr<CheckServices> m_services;
    std::unique_ptr<ContentDigest> m_digest; // made at the first digest line a run meets
    std::unique_ptr<CheckEngine> m_engine;
    RunThread m_runThread; // stopped before the engine goes
};

} // namespace tessarin
