// The volume slider and the level display.
#include "panel/unit1.h"

#include "platform/tprogresscyl.h"
#include "platform/tsliders.h"

namespace panel {

void TForm1::ScrollBar1Change(QObject*)
{
    restartHoldTime();
}

void TForm1::refreshLevelDisplay() {}

} // namespace panel
