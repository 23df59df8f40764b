#include "app/application.h"

#include "panel/unit1.h"
#include "platform/rtl/errorreport.h"
#include "platform/rtl/fileio.h"
#include "platform/vcl/resources.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPixmapCache>

namespace app {

int run(int argc, char* argv[])
{
    platform::ignoreFileSizeSignal();
    // A Wayland client cannot place its own window, and the bar must sit above the screen's
    // top edge: run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    // The style's few cached pictures are cheaper to draw again than to keep: a filled
    // pixmap cache wakes the program every 30 s to age its entries.
    QPixmapCache::setCacheLimit(0);
    platform::initResources();
    QApplication::setApplicationName(QStringLiteral("Trellane"));

    // The bar, then (when first needed) the folder chooser, the settings and the skin window.
    panel::TForm1 Form1;
    platform::guarded([&] { Form1.FormCreate(&Form1); });

    Form1.show();
    // The bar itself shows no icon of its own; the dialog windows, made later, take this one.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(platform::designPicture("trellane"))));
    return QApplication::exec();
}

} // namespace app
