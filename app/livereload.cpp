#include "app/livereload.h"

#include "panel/unit1.h"
#include "platform/rtl/errorreport.h"
#include "platform/rtl/filestate.h"
#include "platform/system/filewatch.h"
#include "platform/system/windowsystem.h"
#include "store/datadir.h"
#include "store/linksfile.h"
#include "store/optionsfile.h"
#include "store/skinfiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <algorithm>
#include <chrono>

namespace app {

namespace {

using namespace std::chrono_literals;

// An editor saves in several steps within a few milliseconds: a change is taken up once the
// folder has been quiet this long, and never later than kLatest after its first step, so that
// a writer that keeps on writing cannot hold the bar back.
constexpr auto kQuiet = 150ms;
constexpr auto kLatest = 500ms;
constexpr auto kLongestPress = 60s;
// Without the kernel's watches: six looks a minute stay within the bar's idle budget of ten
// wake-ups (Qt's own fallback looks every second).
constexpr auto kPollInterval = 10s;

QString dataFile(const QString& dataDir, const char* name)
{
    return store::dataFilePath(dataDir, QString::fromLatin1(name));
}

} // namespace

LiveReload::LiveReload(panel::TForm1& form1, const QString& dataDir)
    : m_form1(form1),
      // Settings first, then the skin, whose layout the links are laid out with.
      m_files{{{dataFile(dataDir, store::kOptionsFileName), &panel::TForm1::reloadOptions, {}},
               {dataFile(dataDir, store::kActiveSkinFileName), &panel::TForm1::reloadSkin, {}},
               {dataFile(dataDir, store::kLinksFileName), &panel::TForm1::reloadLinks, {}}}}
{
    m_folder = QFileInfo(m_files.front().path).path();
    for (Watched& file : m_files)
        file.state = platform::fileState(file.path);
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, [this] { takeUp(); });
    m_poll.setInterval(kPollInterval);
    m_poll.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_poll, &QTimer::timeout, this, [this] { takeUp(); });
}

LiveReload::~LiveReload() = default;

void LiveReload::start()
{
    m_burst.start();
    // Asked first: without a watch to give, Qt's watcher would look at the files every
    // second, or at nothing.
    if (!platform::kernelWatchesAvailable(m_folder)) {
        pollInstead();
        takeUp();
        return;
    }
    m_watcher = std::make_unique<QFileSystemWatcher>();
    // The folder tells of files made, removed and renamed over (the way editors save); the
    // files themselves tell of writes in place.
    connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, [this] { noteChange(); });
    connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, [this] { noteChange(); });
    takeUp();
}

// Adds a watch. When the kernel has none left to give, its watches are given up for polling.
bool LiveReload::watch(const QString& path)
{
    if (m_watcher->addPath(path))
        return true;
    if (!platform::kernelWatchesAvailable(path))
        pollInstead();
    return false;
}

void LiveReload::pollInstead()
{
    if (m_poll.isActive())
        return;
    // Deleted later: this may run inside one of its signals.
    if (m_watcher)
        m_watcher.release()->deleteLater();
    m_poll.start();
    platform::reportOnStandardError(
        QStringLiteral("The system has no file watch left to give; changes to the data files "
                       "are looked for every %1 seconds")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(kPollInterval).count()));
}

void LiveReload::noteChange()
{
    if (!m_settle.isActive())
        m_burst.start();
    const auto waited = std::chrono::milliseconds(m_burst.elapsed());
    m_settle.start(std::clamp(kLatest - waited, 0ms, kQuiet));
}

void LiveReload::takeUp()
{
    // An open menu acts on the tiles it was opened on, and a button held down on a tile (a
    // click or a drag under way) is on that tile: they stay until the menu closes or the
    // button is let go (or seems held for longer than any click or drag takes). Qt's idea of
    // the buttons is asked of the window system: a release that went to a window which
    // closed on the press (a hint the click landed on) never reached Qt.
    const bool buttonHeld = QGuiApplication::mouseButtons() != Qt::NoButton &&
                            platform::pointerButtonHeld() &&
                            std::chrono::milliseconds(m_burst.elapsed()) < kLongestPress;
    if (QApplication::activePopupWidget() || buttonHeld) {
        m_settle.start(kQuiet);
        return;
    }
    // All files are noted before any is taken up: an error box waits in an event loop of its
    // own, where a later change is taken up, and this one must not be taken up again there.
    std::array<bool, std::tuple_size_v<decltype(m_files)>> changed{};
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        platform::FileState now = platform::fileState(m_files[i].path);
        changed[i] = now != m_files[i].state;
        m_files[i].state = std::move(now);
    }
    followReplacedFiles();
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        // A file that is gone says nothing new: the bar keeps what it shows until the file
        // comes back (the commands that need it report its absence as they always did).
        if (changed[i] && m_files[i].state.exists) {
            const auto reload = m_files[i].reload;
            panel::TForm1& form1 = m_form1;
            // One box per file at a time: a file broken again while its box stands is
            // reported on standard error alone.
            platform::guarded(m_files[i].path, [&form1, reload] { (form1.*reload)(); });
        }
    }
}

// A file replaced by a rename is a new file: the watch on the old one tells nothing more. So
// is a folder replaced by another of its name (a sync tool's or a restore's copy): the old
// one, renamed or removed, tells nothing of the new one's files.
void LiveReload::followReplacedFiles()
{
    if (!m_watcher)
        return;
    bool watchedAnew = false;
    // The watcher lets go of a folder or file that was removed or renamed away by itself.
    const platform::FileState folder = platform::fileState(m_folder);
    const bool folderWatched = m_watcher->directories().contains(m_folder);
    if (folder.exists != folderWatched || (folderWatched && m_watchedFolderInode != folder.inode)) {
        if (folderWatched)
            m_watcher->removePath(m_folder);
        const bool watchedNow = folder.exists && watch(m_folder);
        m_watchedFolderInode = watchedNow ? folder.inode : 0;
        watchedAnew = watchedNow;
    }
    if (!m_watcher)
        return;
    // While the folder is gone, the one that holds it tells when it comes back.
    const QString parent = QFileInfo(m_folder).path();
    const bool parentWatched = m_watcher->directories().contains(parent);
    if (folder.exists && parentWatched)
        m_watcher->removePath(parent);
    else if (!folder.exists && !parentWatched && QFileInfo(parent).isDir() && !watch(parent))
        return;

    for (Watched& file : m_files) {
        const bool watched = m_watcher->files().contains(file.path);
        if (watched == file.state.exists && (!watched || file.watchedInode == file.state.inode))
            continue;
        if (watched)
            m_watcher->removePath(file.path);
        const bool watchedNow = file.state.exists && watch(file.path);
        if (!m_watcher)
            return;
        file.watchedInode = watchedNow ? file.state.inode : 0;
        watchedAnew = watchedAnew || watchedNow;
    }
    // What was written before the new watch took is looked at once more.
    if (watchedAnew)
        noteChange();
}

} // namespace app
