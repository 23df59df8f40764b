#include "app/application.h"

#include "app/hotkey.h"
#include "app/livereload.h"
#include "app/onebar.h"
#include "panel/unit1.h"
#include "platform/rtl/errorreport.h"
#include "platform/rtl/fileio.h"
#include "platform/system/memory.h"
#include "platform/system/sessionbus.h"
#include "platform/vcl/accessible.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/resources.h"
#include "store/datadir.h"
#include "store/firststart.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPixmapCache>
#include <QTimer>

#include <optional>

namespace app {

namespace {

// The data directory the bar will be built for; none when the settings store names none that
// can be read (start-up reports that itself).
std::optional<QString> dataDirectory()
{
    try {
        return store::readDataDir();
    } catch (const platform::Exception&) {
        return std::nullopt;
    }
}

} // namespace

int run(int argc, char* argv[])
{
    platform::setUpAllocator();
    platform::ignoreFileSizeSignal();
    // A Wayland client cannot place its own window, and the bar must sit above the screen's
    // top edge: run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // A second bar for the same data directory ends here, before it reaches the display.
    const std::optional<QString> dataDir = dataDirectory();
    OneBar oneBar;
    if (dataDir && !oneBar.claim(*dataDir))
        return 0;

    // Held until Qt has asked for the session bus, the first time a widget changes.
    platform::NoBusAutolaunch noBusAutolaunch;
    // Before the application object, which the accessibility bridge describes at once.
    platform::installAccessibleInterfaces();
    QApplication application(argc, argv);
    // The style's few cached pictures are cheaper to draw again than to keep: a filled
    // pixmap cache wakes the program every 30 s to age its entries.
    QPixmapCache::setCacheLimit(0);
    platform::initResources();
    platform::mapDesignedFonts();
    QApplication::setApplicationName(QStringLiteral("Trellane"));

    // The bar, then (when first needed) the folder chooser, the settings and the skin window.
    panel::TForm1 Form1;
    oneBar.listen([&Form1] { Form1.callUp(); });
    std::unique_ptr<platform::GlobalShortcut> hotKey;
    std::optional<LiveReload> reload;
    if (dataDir)
        reload.emplace(Form1, *dataDir);
    platform::guarded([&] { Form1.FormCreate(&Form1); });

    Form1.show();
    // Showing a window asks for the bus if nothing has before; the answer is kept from here on.
    QAccessible::isActive();
    noBusAutolaunch.release();
    // The bar itself shows no icon of its own; the dialog windows, made later, take this one.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(platform::designPicture("trellane"))));
    // A new user's first start shows where the bar waits: it comes down once, as under the
    // pointer, and the hold time takes it up again.
    if (dataDir && store::takeFirstStartMark(*dataDir))
        QTimer::singleShot(0, &Form1, [&Form1] {
            platform::guarded([&Form1] { Form1.Image1MouseMove(&Form1, {}, 0, 0); });
        });
    // Watching the files starts a second after start-up, off its path: whether the kernel has
    // a watch left to give is asked of a watch made and closed, and the close can hold the
    // program for tens of milliseconds while the kernel settles its watches. A change made
    // before then is taken up when the watching starts.
    if (reload)
        QTimer::singleShot(1000, &Form1, [&reload] { reload->start(); });
    // The bar's own shortcut asks the X server for the keyboard's map and the key's grab on a
    // connection of its own: while the server maps and exposes the bar.
    QTimer::singleShot(0, &Form1, [&] { hotKey = listenForHotKey([&Form1] { Form1.callUp(); }); });
    const int status = QApplication::exec();
    // A bar started by this one to take its place waits for this, and then finds the
    // shortcut free.
    hotKey.reset();
    oneBar.release();
    return status;
}

} // namespace app
