#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace platform {

// What the desktop is told of a program being opened.
struct LaunchDetails {
    QString name;             // what is opened, as the user reads it
    QByteArray binary;        // the program started, where it is known
    QString icon;             // a desktop entry's icon
    QString wmClass;          // a desktop entry's StartupWMClass
    QByteArray applicationId; // a desktop entry's path
};

// The desktop's start-up notification: a launch is announced and gets an id, which the
// program finds in DESKTOP_STARTUP_ID; its first window tells the desktop when it is there.
class StartupNotifier {
public:
    virtual ~StartupNotifier() = default;
    // Announces a launch and returns its id, or an empty id where the desktop has no such
    // convention.
    virtual QByteArray initiate(const LaunchDetails& details) = 0;
    // Ends an announced launch that no window will end: it failed, or its time is up.
    virtual void complete(const QByteArray& id) = 0;
    // Told the id of each announced launch whose program has shown its window.
    std::function<void(const QByteArray& id)> onCompleted;
};

// Whether a new window is the launched program's, by its WM_CLASS property (the instance and
// the class name, each ended by a zero byte): a desktop entry's StartupWMClass names either
// exactly; else the program's file name matches either, whatever the case (xterm: "xterm",
// "XTerm"). How a window tells of a program that takes no part in start-up notification.
bool isLaunchedWindow(const QByteArray& wmClassProperty, const LaunchDetails& details);

// The X server's start-up notification where the program runs on one, else a notifier that
// announces nothing.
std::unique_ptr<StartupNotifier> createStartupNotifier();

// Launch feedback, as file managers and docks give it: from the moment a program is opened
// until its window appears, or until a time-out has passed, the pointer over the chosen
// window is the busy pointer. Nothing runs while no launch is pending.
class LaunchFeedback : public QObject {
public:
    static constexpr std::chrono::milliseconds kTimeout{15000};

    explicit LaunchFeedback(std::unique_ptr<StartupNotifier> notifier,
                            std::chrono::milliseconds timeout = kTimeout, QObject* owner = nullptr);
    ~LaunchFeedback() override;

    // A launch begins. Returns its id, or an empty id where the desktop takes no notice of
    // launches (nothing is pending then).
    QByteArray begin(const LaunchDetails& details);
    // The launch ended without a window: it failed to start, or its program has ended.
    void end(const QByteArray& id);

    bool pending() const { return !m_launches.empty(); }
    // The window over which the pointer shows a pending launch.
    void setBusyWindow(QWidget* window);

private:
    void finish(const QByteArray& id, bool tellDesktop);
    void showBusy();

    std::unique_ptr<StartupNotifier> m_notifier;
    std::chrono::milliseconds m_timeout;
    std::map<QByteArray, std::unique_ptr<QTimer>> m_launches; // by id, each with its time-out
    QPointer<QWidget> m_busyWindow;
    bool m_showsBusy = false;
};

// What a program started for a launch gets in its environment (NAME=value): its id.
QList<QByteArray> startupEnvironment(const QByteArray& id);

// The program's launch feedback, kept by the application object.
LaunchFeedback& launchFeedback();

} // namespace platform
