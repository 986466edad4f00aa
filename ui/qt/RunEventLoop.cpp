#include "RunEventLoop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace tessarin {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

RunEventLoop::RunEventLoop(QWidget &window)
    : m_window(&window)
    , m_wait(*this)
{
    QCoreApplication::instance()->installEventFilter(this);
}

RunEventLoop::~RunEventLoop()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool RunEventLoop::eventFilter(QObject *watched, QEvent *event)
{
    if (m_window.isNull() || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget != m_window && !m_window->isAncestorOf(widget))
        return false;
    if (event->type() == QEvent::Close && widget == m_window) {
        // The window stays until the run has written its summary.
        m_closeAsked = true;
        event->ignore();
        return true;
    }
    return isUserInput(event->type());
}

void RunEventLoop::Relay::Wake()
{
    // Posting is safe from any thread; the event is handled on the window's.
    QCoreApplication::postEvent(&m_owner, new QEvent(drainEvent()));
}

QEvent::Type RunEventLoop::drainEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool RunEventLoop::event(QEvent *event)
{
    if (event->type() != drainEvent())
        return QObject::event(event);
    drainNow();
    return true;
}

void RunEventLoop::drainNow()
{
    if (m_drain == nullptr || m_done)
        return;
    m_done = (*m_drain)();
    if (m_done && m_loop != nullptr)
        m_loop->quit();
}

void RunEventLoop::Relay::Wait(const std::function<bool()> &drain)
{
    RunEventLoop &owner = m_owner;
    QEventLoop loop;
    owner.m_drain = &drain;
    owner.m_loop = &loop;
    owner.m_done = false;
    // The run's rows come only from this loop, so the end cannot come before it runs.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Input the loop held back meets the filter now, while the run still counts.
    QCoreApplication::processEvents();
    owner.m_loop = nullptr;
    owner.m_drain = nullptr;
}

} // namespace tessarin
