// The volume slider and the level display.
#include "panel/unit1.h"

#include "platform/vcl/tprogresscyl.h"
#include "platform/vcl/tsliders.h"
#include "volume/volumecontrol.h"

namespace panel {

void TForm1::ScrollBar1Change(QObject*)
{
    restartHoldTime();
    // The display shows the level as it stood before this change: it lags one step behind.
    refreshLevelDisplay();
    VolumeControl1->setWaveVolume(static_cast<std::uint8_t>(ScrollBar1->position()));
}

void TForm1::refreshLevelDisplay()
{
    ProgressCyl2->setPosition(VolumeControl1->WaveVolume());
}

} // namespace panel
