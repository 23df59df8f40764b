#include "panelfixture.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tprogresscyl.h"
#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"

#include <QTest>

namespace {

class Volume : public PanelFixture {};

TEST_F(Volume, StartUpPutsTheSliderAtTheWaveLevel)
{
    struct Case {
        std::uint32_t word;
        int level;
        int display;
        std::uint32_t written;
        int writes;
    };
    const Case cases[] = {
        {0x00000000, 0, 100, 0, 0},                 // no change: no write, the display keeps 100
        {0xB400B400, 180, 180, 0xB400B400, 1},     // written back, both channels equal
        {0x0000FFFF, 127, 127, 0x7F007F00, 1},     // an unbalanced device is evened out
        {0xFFFFFFFF, 255, 255, 0xFF00FF00, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        waveWord = c.word;
        waveWrites = 0;
        const panel::TForm1& bar = start();
        EXPECT_EQ(bar.ScrollBar1->position(), c.level);
        EXPECT_EQ(bar.ProgressCyl2->position(), c.display);
        EXPECT_EQ(waveWrites, c.writes);
        if (c.writes) {
            EXPECT_EQ(waveWord, c.written);
        }
    }
}

TEST_F(Volume, SliderChangeWritesAndTheDisplayLagsOneStep)
{
    waveWord = 0x64006400; // 100
    panel::TForm1& bar = start();
    bar.show();
    const int starts = bar.Timer1->starts();
    bar.ScrollBar1->setPosition(120);
    EXPECT_EQ(waveWord, 0x78007800u);
    EXPECT_EQ(bar.ProgressCyl2->position(), 100);
    EXPECT_EQ(bar.Timer1->starts(), starts + 1);

    // A page step from the user (trough click) moves by 20.
    bar.ScrollBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.ScrollBar1->position(), 140);
    EXPECT_EQ(waveWord, 0x8C008C00u);
    EXPECT_EQ(bar.ProgressCyl2->position(), 120);
    EXPECT_EQ(bar.Timer1->starts(), starts + 2);

    // Moving over the bar's pictures refreshes the display.
    bar.setTop(0);
    bar.Image1MouseMove(bar.Image1, Qt::NoModifier, 1, 1);
    EXPECT_EQ(bar.ProgressCyl2->position(), 140);
}

} // namespace
