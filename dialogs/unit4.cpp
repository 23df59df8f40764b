#include "dialogs/unit4.h"

#include "panel/unit1.h"

namespace dialogs {

TForm4::TForm4(panel::TForm1& form1) : Form1(form1)
{
    setWindowTitle(QStringLiteral("Скин"));
    setDesignGeometry(345, 212, 389, 209);
}

} // namespace dialogs
