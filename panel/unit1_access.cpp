// What a screen reader hears of the bar: its tiles and its switch are buttons, the volume
// slider and the level display say what they show.
#include "panel/unit1.h"

#include "platform/vcl/thintwindow.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tprogresscyl.h"
#include "platform/vcl/tsliders.h"

#include <QAction>
#include <QFile>

namespace panel {

void TForm1::describeDesign()
{
    const QString volume = platform::hintText(ScrollBar1); // "Громкость"
    ScrollBar1->setAccessibleName(volume);
    // Reached with Tab from the frame only: a window that takes the keyboard gives it to its
    // first tab stop, which would keep the frame's keys from the bar.
    ScrollBar1->setFocusPolicy(Qt::ClickFocus);
    ProgressCyl2->setAccessibleName(volume);
    // The switch does what its menu's bold item says; its menu is a right click away.
    for (platform::TImage* icon : {Image22, Image3})
        icon->accessibleRole = QAccessible::Button;
    const auto nameSwitch = [this] {
        for (platform::TImage* icon : {Image22, Image3})
            icon->setAccessibleName(X1->text());
    };
    nameSwitch();
    connect(X1, &QAction::changed, this, nameSwitch);
}

void TForm1::describeTile(platform::TImage* tile, const QString& name, const QByteArray& path)
{
    tile->accessibleRole = QAccessible::Button;
    tile->setAccessibleName(name);
    tile->setAccessibleDescription(QFile::decodeName(path));
}

} // namespace panel
