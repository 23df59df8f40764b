/*
 * Shows one empty window and runs Qt's event loop until it is closed.
 */
#include "platform/fileio.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    platform::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trellane"));
    // Qt aborts if a widget is made before the QApplication.
    QWidget placeholder;
    placeholder.setWindowTitle(QStringLiteral("Trellane"));
    placeholder.resize(176, 63);
    placeholder.show();
    return QApplication::exec();
}
