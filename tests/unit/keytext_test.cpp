// Text over a window's colour key: no letter's pixel blends with the key where the key lies
// beneath it, and letters over pictures keep their smooth edges.

#include "platform/vcl/colorkey.h"
#include "platform/vcl/keysafe.h"
#include "platform/vcl/keytext.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tlabel.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

const QColor kKey(0x23, 0x3a, 0x96); // an hour's colour
const QColor kPicture(200, 200, 200);

struct Window {
    Window()
    {
        window.resize(120, 30);
        picture = new platform::TImage(&window);
        picture->setGeometry(0, 0, 60, 30);
        QImage plain(60, 30, QImage::Format_ARGB32);
        plain.fill(kPicture);
        picture->setPicture(plain);
        platform::setWindowKey(&window, kKey);
    }
    // A short caption of wide letters at `left`.
    platform::TLabel* caption(int left, bool transparent = true)
    {
        auto* label = new platform::TLabel(&window, transparent);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        label->setFontAndSize(font);
        label->setCaption(QStringLiteral("Wm"));
        label->setTextColor(Qt::white);
        label->move(left, 5);
        return label;
    }
    QWidget window;
    platform::TImage* picture;
};

// Colours in the rendered window within the box.
std::set<QRgb> coloursIn(const QImage& content, const QRect& box)
{
    std::set<QRgb> found;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            found.insert(content.pixel(x, y));
    return found;
}

TEST(KeyTextTest, KeyIsFoundBeneathTextOnlyWhereNoPictureLies)
{
    Window w;
    platform::TLabel* overPicture = w.caption(5);
    platform::TLabel* overKey = w.caption(75);
    platform::TLabel* across = w.caption(45);
    w.window.show();
    ASSERT_LT(overPicture->geometry().right(), 60);
    ASSERT_LT(across->geometry().right(), overKey->x());
    platform::renderWindowContent(&w.window, kKey);
    EXPECT_TRUE(platform::keyBeneathText(overPicture).isEmpty());
    EXPECT_EQ(platform::keyBeneathText(overKey), QRegion(overKey->rect()));
    EXPECT_EQ(
        platform::keyBeneathText(across),
        QRegion(QRect(60 - across->x(), 0, across->geometry().right() + 1 - 60, across->height())));
    // Another background than the key leaves what was found.
    platform::renderWindowContent(&w.window, Qt::red);
    EXPECT_EQ(platform::keyBeneathText(overKey), QRegion(overKey->rect()));
}

TEST(KeyTextTest, LettersOverTheKeyTakeNoBlendOfIt)
{
    Window w;
    platform::TLabel* overPicture = w.caption(5);
    platform::TLabel* across = w.caption(45);
    platform::TLabel* overKey = w.caption(75);
    w.window.show();
    const QImage content = platform::renderWindowContent(&w.window, kKey);
    const std::set<QRgb> sharp{kKey.rgb(), QColor(Qt::white).rgb()};

    // Over the key: the letters' colour or the key, nothing in between.
    EXPECT_EQ(coloursIn(content, overKey->geometry()), sharp);
    const QRect keyPart(60, across->y(), across->geometry().right() + 1 - 60, across->height());
    EXPECT_EQ(coloursIn(content, keyPart), sharp);
    // Over the picture the letters keep their smooth edges.
    EXPECT_GT(coloursIn(content, overPicture->geometry()).size(), 4u);
    EXPECT_GT(coloursIn(content, across->geometry().intersected(QRect(0, 0, 60, 30))).size(), 4u);
}

TEST(KeyTextTest, SeeThroughBoxOfTheKeysColourCarriesSharpLetters)
{
    Window w;
    platform::TLabel* label = w.caption(5, /*transparent=*/false);
    label->setBackgroundColor(kKey, platform::TLabel::Backing::SeeThrough);
    w.window.show();
    const QImage content = platform::renderWindowContent(&w.window, kKey);
    EXPECT_EQ(coloursIn(content, label->geometry()),
              (std::set<QRgb>{kKey.rgb(), QColor(Qt::white).rgb()}));
}

} // namespace
