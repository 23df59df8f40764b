// A program as a launch starts it: it shows one window, titled by its first argument. Qt tells
// the desktop that the launch is complete once the window shows, when DESKTOP_STARTUP_ID names
// one, as GTK and other toolkits do.
//
//     launchee TITLE
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("launchee"));
    window.setGeometry(700, 500, 200, 100);
    window.show();
    return QApplication::exec();
}
