#include "app/application.h"

#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "panel/unit1.h"
#include "platform/errorreport.h"
#include "platform/fileicons.h"
#include "platform/fileio.h"
#include "platform/resources.h"

#include <QApplication>
#include <QIcon>

namespace app {

int run(int argc, char* argv[])
{
    platform::ignoreFileSizeSignal();
    // A Wayland client cannot place its own window, and the bar must sit above the screen's
    // top edge: run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    platform::initResources();
    QApplication::setApplicationName(QStringLiteral("Trellane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/trellane.png")));
    platform::FileIcons::chooseIconTheme();

    panel::TForm1 Form1;
    platform::guarded([&] { Form1.FormCreate(&Form1); });
    dialogs::TForm2 Form2(Form1);
    dialogs::TForm3 Form3(Form1);
    dialogs::TForm4 Form4(Form1);
    Form1.Form2 = &Form2;
    Form1.Form3 = &Form3;
    Form1.Form4 = &Form4;

    Form1.show();
    return QApplication::exec();
}

} // namespace app
