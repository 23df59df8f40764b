/*
 * Tracks pending launches and shows a busy cursor while there are any. begin() stores an id with a
 * single-shot timer, and finish() removes it, whether the notifier, end() or the timer reports the
 * ending. Both then call showBusy(), which compares m_launches with the cursor last set.
 */
#include "platform/system/launchfeedback.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {

LaunchFeedback::LaunchFeedback(std::unique_ptr<StartupNotifier> notifier,
                               std::chrono::milliseconds timeout, QObject* owner)
    : QObject(owner), m_notifier(std::move(notifier)), m_timeout(timeout)
{
    // The desktop reported this ending itself, so finish() does not send it back.
    m_notifier->onCompleted = [this](const QByteArray& id) { finish(id, false); };
}

LaunchFeedback::~LaunchFeedback()
{
    // The desktop's own feedback for them (a window manager's busy pointer) ends with them.
    for (const auto& launch : m_launches)
        m_notifier->complete(launch.first);
}

QByteArray LaunchFeedback::begin(const LaunchDetails& details)
{
    const QByteArray id = m_notifier->initiate(details);
    if (id.isEmpty())
        return id;
    auto timeout = std::make_unique<QTimer>();
    timeout->setSingleShot(true);
    connect(timeout.get(), &QTimer::timeout, this, [this, id] { finish(id, true); });
    timeout->start(m_timeout);
    m_launches[id] = std::move(timeout);
    showBusy();
    return id;
}

void LaunchFeedback::end(const QByteArray& id)
{
    finish(id, true);
}

void LaunchFeedback::finish(const QByteArray& id, bool tellDesktop)
{
    const auto found = m_launches.find(id);
    // An id that has already ended is ignored, so a completion arriving after the time-out changes
    // nothing.
    if (found == m_launches.end())
        return;
    // This may run from the timer's own signal.
    QTimer* timeout = found->second.release();
    timeout->stop();
    timeout->deleteLater();
    m_launches.erase(found);
    if (tellDesktop)
        m_notifier->complete(id);
    showBusy();
}

void LaunchFeedback::setBusyWindow(QWidget* window)
{
    if (m_busyWindow && m_showsBusy)
        m_busyWindow->unsetCursor();
    m_busyWindow = window;
    // The new window has no busy cursor from here yet; clearing the flag lets showBusy() set one
    // if a launch is pending.
    m_showsBusy = false;
    showBusy();
}

void LaunchFeedback::showBusy()
{
    const bool busy = pending();
    // With two launches pending, the end of the first leaves busy true and the cursor alone.
    if (!m_busyWindow || busy == m_showsBusy)
        return;
    m_showsBusy = busy;
    // The arrow with a watch: the program is starting, and the bar still takes clicks.
    if (busy)
        m_busyWindow->setCursor(Qt::BusyCursor);
    else
        m_busyWindow->unsetCursor();
}

bool isLaunchedWindow(const QByteArray& wmClassProperty, const LaunchDetails& details)
{
    const QList<QByteArray> names = wmClassProperty.split('\0');
    const QByteArray instance = names.value(0);
    const QByteArray className = names.value(1);
    if (!details.wmClass.isEmpty()) {
        const QByteArray wanted = details.wmClass.toUtf8();
        return instance == wanted || className == wanted;
    }
    // "/usr/bin/xterm" gives "xterm"; without a slash lastIndexOf() returns -1 and the whole name
    // is kept.
    const QByteArray program = details.binary.mid(details.binary.lastIndexOf('/') + 1).toLower();
    return !program.isEmpty() && (instance.toLower() == program || className.toLower() == program);
}

QList<QByteArray> startupEnvironment(const QByteArray& id)
{
    if (id.isEmpty())
        return {};
    return {"DESKTOP_STARTUP_ID=" + id};
}

LaunchFeedback& launchFeedback()
{
    // The application object deletes its child, which empties this pointer; a later call then
    // makes a new one.
    static QPointer<LaunchFeedback> feedback;
    if (!feedback)
        feedback = new LaunchFeedback(createStartupNotifier(), LaunchFeedback::kTimeout,
                                      QCoreApplication::instance());
    return *feedback;
}

} // namespace platform
