// The floor for the bar's figures: a frameless Qt window of the bar's design size, placed
// where the bar waits, that does nothing at all. Whatever Trellane costs above this is ours.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("bare"));
    constexpr int width = 176;
    constexpr int height = 63;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : width;
    window.setGeometry((screenWidth - width) / 2, -55, width, height);
    window.show();
    return QApplication::exec();
}
