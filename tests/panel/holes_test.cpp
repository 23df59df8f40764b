// No control of the bar, the settings window or the skin window draws a pixel in the colour
// key, at any built-in hour or any hour of our skins: such a pixel would show the desktop.
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "panel/hourcolor.h"
#include "platform/vcl/colorkey.h"
#include "platform/vcl/tcolor.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tprogresscyl.h"
#include "tests/panel/panelfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include <vector>

namespace {

// The uppermost control that covers the point, as a name for a failure message.
QString controlAt(QWidget* window, QPoint at)
{
    const QObjectList children = window->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        const auto* control = qobject_cast<QWidget*>(*child);
        if (control && !control->isHidden() && !control->isWindow() &&
            control->geometry().contains(at))
            return QString::fromLatin1(control->metaObject()->className()) +
                   QStringLiteral(" at %1,%2").arg(control->x()).arg(control->y());
    }
    return QStringLiteral("the window");
}

// Rendered once over the key and once over another colour, with the controls still guarding
// the same key: a pixel in the key colour both times is drawn by a control, and is a hole.
// `seeThrough` are the captions whose boxes take the window's colour to show the desktop.
QStringList holesIn(QWidget* window, const QColor& key,
                    const QList<platform::TLabel*>& seeThrough = {})
{
    const QColor other(key.red() ^ 0x80, key.green() ^ 0x80, key.blue() ^ 0x80);
    const QImage overKey = platform::renderWindowContent(window, key);
    for (platform::TLabel* caption : seeThrough)
        caption->setBackgroundColor(other, platform::TLabel::Backing::SeeThrough);
    const QImage overOther = platform::renderWindowContent(window, other);
    for (platform::TLabel* caption : seeThrough)
        caption->setBackgroundColor(key, platform::TLabel::Backing::SeeThrough);

    const QRgb keyRgb = key.rgb();
    QStringList holes;
    for (int y = 0; y < overKey.height(); ++y) {
        for (int x = 0; x < overKey.width(); ++x) {
            if (overKey.pixel(x, y) != keyRgb || overOther.pixel(x, y) != keyRgb)
                continue;
            if (holes.size() < 8)
                holes
                    << QStringLiteral("(%1,%2) in %3").arg(x).arg(y).arg(controlAt(window, {x, y}));
            else
                return holes << QStringLiteral("...");
        }
    }
    return holes;
}

void settle()
{
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

// The look the bar wears: its own design, or one of the skins we ship.
struct Look {
    const char* skin; // none: the built-in look and hour colours
};

class NoHoles : public PanelFixture, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        if (const char* skin = GetParam().skin) {
            skinFolder = QStringLiteral(TRELLANE_SKINS_DIR "/") + QLatin1String(skin);
            file("skin.dat", skinFolder.toUtf8() + "\r\n");
        }
        // A folder, a file and a missing path: tiles with icons, captions and the frame.
        file("links.dat", (data.path() + QStringLiteral("\r\n") + path("option.cfg") +
                           QStringLiteral("\r\n/no/such/file\r\n"))
                              .toUtf8());
        start();
        form->show();
        form->setTop(0);
        settle();
    }

    // The colour of each hour for this look.
    std::vector<QColor> hourColours()
    {
        std::vector<QColor> colours;
        for (int hour = 0; hour < 24; ++hour)
            colours.push_back(platform::colorFromTColor(panel::hourlyColour(data.path(), hour)));
        return colours;
    }

    QString skinFolder;
};

TEST_P(NoHoles, BarShowsNoHoleAtAnyHour)
{
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(form->TileCount, 0);
    const std::vector<QColor> colours = hourColours();
    for (int hour = 0; hour < 24; ++hour) {
        form->setColor(colours[hour]);
        settle();
        for (int level : {0, 100, 255}) {
            form->ProgressCyl2->setPosition(level);
            const QStringList holes = holesIn(form.get(), colours[hour]);
            EXPECT_TRUE(holes.isEmpty()) << "hour " << hour << ", level " << level << ", key "
                                         << colours[hour].name().toStdString() << ": "
                                         << holes.join(QStringLiteral("; ")).toStdString();
        }
    }
}

TEST_P(NoHoles, SettingsAndSkinWindowsShowNoHoleAtAnyHour)
{
    dialogs::TForm3 settings(*form);
    dialogs::TForm4 skins(*form);
    skins.show();
    settings.show();
    settle();
    const QList<platform::TLabel*> settingsCaptions = {
        settings.Label1, settings.Label2,  settings.Label3, settings.Label4,
        settings.Label5, settings.Label6,  settings.Label7, settings.Label8,
        settings.Label9, settings.Label10, settings.Label11};
    const std::vector<QColor> colours = hourColours();
    for (int hour = 0; hour < 24; ++hour) {
        form->setColor(colours[hour]);
        platform::guarded([&] {
            settings.FormActivate(&settings);
            skins.Button3Click(skins.Button3);
            skins.FormActivate(&skins);
        });
        settle();
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        const QStringList settingsHoles = holesIn(&settings, colours[hour], settingsCaptions);
        EXPECT_TRUE(settingsHoles.isEmpty())
            << "settings window, hour " << hour << ", key " << colours[hour].name().toStdString()
            << ": " << settingsHoles.join(QStringLiteral("; ")).toStdString();
        const QStringList skinHoles = holesIn(&skins, colours[hour]);
        EXPECT_TRUE(skinHoles.isEmpty())
            << "skin window, hour " << hour << ", key " << colours[hour].name().toStdString()
            << ": " << skinHoles.join(QStringLiteral("; ")).toStdString();
    }
    settings.hide();
    skins.hide();
}

INSTANTIATE_TEST_SUITE_P(Looks, NoHoles,
                         ::testing::Values(Look{nullptr}, Look{"Graphite"}, Look{"Ocean"},
                                           Look{"Amber"}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.skin ? info.param.skin : "BuiltIn");
                         });

} // namespace
