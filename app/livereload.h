#pragma once

#include "platform/rtl/filestate.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class QFileSystemWatcher;

namespace panel {
class TForm1;
}

namespace app {

// Live reload: when option.cfg, skin.dat or links.dat changes on disk (edited in place,
// written by another program, replaced by an editor's rename, the whole folder replaced by a
// restore), the bar takes it up within a second. A burst of writes counts as one change; the
// bar's own writes leave it as it is, since it already shows what they wrote. The kernel
// tells of changes (inotify), so a bar that waits costs nothing. Where the kernel has no
// watch left to give, the files are looked at every kPollInterval instead, which keeps the
// bar's few wake-ups a minute.
class LiveReload : public QObject {
public:
    // Notes what the files hold as the bar is about to be built from them.
    LiveReload(panel::TForm1& form1, const QString& dataDir);
    ~LiveReload() override;

    // Starts watching, and takes up what changed since the files were noted. Called once
    // start-up is over, which then costs nothing more.
    void start();

private:
    struct Watched {
        QString path;
        void (panel::TForm1::*reload)();
        platform::FileState state;
        std::uint64_t watchedInode = 0; // of the file the watch is on
    };

    void noteChange();
    void takeUp();
    void followReplacedFiles();
    bool watch(const QString& path);
    void pollInstead();

    panel::TForm1& m_form1;
    QString m_folder;
    std::array<Watched, 3> m_files;
    std::unique_ptr<QFileSystemWatcher> m_watcher; // none while the files are polled
    std::uint64_t m_watchedFolderInode = 0;
    QTimer m_settle;
    QTimer m_poll;
    QElapsedTimer m_burst;
};

} // namespace app
