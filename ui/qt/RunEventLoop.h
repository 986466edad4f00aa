#pragma once

#include "RunWait.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

class QEventLoop;
class QWidget;

namespace tessarin {

// The window thread's wait for a run on a thread of its own: an event loop
// that paints and runs timers but takes no user input, as a run has always
// blocked it; input the window gets meanwhile by other ways (events sent to
// it) is dropped, and a close waits for the run's end. The run's rows come in
// through a posted event.
class RunEventLoop final : public QObject {
public:
    explicit RunEventLoop(QWidget &window);
    ~RunEventLoop() override;
    Q_DISABLE_COPY_MOVE(RunEventLoop)

    RunWait &Wait() noexcept { return m_wait; }
    // True when the window was asked to close while the run went on.
    bool CloseAsked() const noexcept { return m_closeAsked; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Relay final : public RunWait {
    public:
        explicit Relay(RunEventLoop &owner)
            : m_owner(owner)
        {
        }
        void Wake() override;
        void Wait(const std::function<bool()> &drain) override;

    private:
        RunEventLoop &m_owner;
    };

    static QEvent::Type drainEvent();
    void drainNow();

    QPointer<QWidget> m_window;
    Relay m_wait;
    const std::function<bool()> *m_drain = nullptr;
    QEventLoop *m_loop = nullptr;
    bool m_done = false;
    bool m_closeAsked = false;
};

} // namespace tessarin
