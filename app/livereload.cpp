#include "app/livereload.h"

#include "panel/unit1.h"
#include "platform/rtl/errorreport.h"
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
}

LiveReload::~LiveReload() = default;

void LiveReload::start()
{
    m_watcher = std::make_unique<QFileSystemWatcher>();
    // The folder tells of files made, removed and renamed over (the way editors save); the
    // files themselves tell of writes in place.
    connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, [this] { noteChange(); });
    connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, [this] { noteChange(); });
    if (QFileInfo(m_folder).isDir())
        m_watcher->addPath(m_folder);
    m_burst.start();
    takeUp();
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
    // button is let go (or seems held for longer than any click or drag takes).
    const bool buttonHeld = QGuiApplication::mouseButtons() != Qt::NoButton &&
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
            platform::guarded([&form1, reload] { (form1.*reload)(); });
        }
    }
}

// A file replaced by a rename is a new file: the watch on the old one tells nothing more.
void LiveReload::followReplacedFiles()
{
    bool watchedAnew = false;
    for (Watched& file : m_files) {
        // The watcher lets go of a file that was removed or renamed away by itself.
        const bool watched = m_watcher->files().contains(file.path);
        if (watched == file.state.exists && (!watched || file.watchedInode == file.state.inode))
            continue;
        if (watched)
            m_watcher->removePath(file.path);
        const bool watchedNow = file.state.exists && m_watcher->addPath(file.path);
        file.watchedInode = watchedNow ? file.state.inode : 0;
        watchedAnew = watchedAnew || watchedNow;
    }
    // What was written before the new watch took is looked at once more.
    if (watchedAnew)
        noteChange();
}

} // namespace app
