#include "dialogs/unit3.h"

#include "panel/unit1.h"

namespace dialogs {

TForm3::TForm3(panel::TForm1& form1) : Form1(form1)
{
    setWindowTitle(QStringLiteral("Настройки"));
    setDesignGeometry(626, 232, 246, 305);
}

} // namespace dialogs
