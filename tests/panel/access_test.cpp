/*
 * Checks what a screen reader gets from the bar through Qt's accessibility interfaces: roles,
 * names, values, states and actions. Each test starts a bar from a link list, asks for the
 * interfaces of its widgets, and either compares what they report or acts through them and looks
 * at the effect on the bar or on the shell record of the fixture.
 */
#include "panelfixture.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tprogresscyl.h"
#include "platform/vcl/tsliders.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

class Access : public PanelFixture {};

// Qt keeps and owns the interface, so callers must not delete it. A null is recorded as a failure
// but still returned, because a fatal ASSERT cannot be used in a function that returns a value.
QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(interface, nullptr);
    return interface;
}

TEST_F(Access, TilesAreButtonsNamedAfterTheirLinksThatOpenThemWhenPressed)
{
    panel::TForm1& bar = startWithLinks("/tmp/Quarterly reports 2026\r\n/x/<i>a & b\r\n");
    const std::pair<QString, QString> expected[] = {
        {QStringLiteral("Quarterly reports 2026"), QStringLiteral("/tmp/Quarterly reports 2026")},
        {QStringLiteral("<i>a & b"), QStringLiteral("/x/<i>a & b")},
    };
    for (int i = 0; i < 2; ++i) {
        bar.TileImages[i]->show(); // as the bar shows them once down
        QAccessibleInterface* tile = accessible(bar.TileImages[i]);
        EXPECT_EQ(tile->role(), QAccessible::Button);
        EXPECT_EQ(tile->text(QAccessible::Name), expected[i].first);
        EXPECT_EQ(tile->text(QAccessible::Description), expected[i].second); // no markup
        EXPECT_TRUE(tile->state().focusable);
        EXPECT_TRUE(tile->state().hasPopup);
        ASSERT_NE(tile->actionInterface(), nullptr);
        EXPECT_EQ(tile->actionInterface()->actionNames(),
                  QStringList({QAccessibleActionInterface::pressAction(),
                               QAccessibleActionInterface::showMenuAction()}));
    }
    // The press must open the whole path although the tile is named by its last part only. The
    // record is compared as a list of one entry, so opening the first tile as well, or the second
    // one twice, would fail.
    accessible(bar.TileImages[1])
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shell.opened, QStringList(QStringLiteral("/x/<i>a & b")));
    // The bar's own pictures stay without words.
    EXPECT_EQ(accessible(bar.Image1)->role(), QAccessible::Client);
}

TEST_F(Access, TheSwitchIsNamedAfterWhatItDoes)
{
    panel::TForm1& bar = startWithLinks("");
    QAccessibleInterface* on = accessible(bar.Image22);
    EXPECT_EQ(on->role(), QAccessible::Button);
    EXPECT_EQ(on->text(QAccessible::Name), QStringLiteral("Выключить"));
    // The press has to leave CheckBox1 unchecked, and Image3 then offers the opposite word.
    on->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(bar.CheckBox1->isChecked());
    EXPECT_EQ(accessible(bar.Image3)->text(QAccessible::Name), QStringLiteral("Включить"));
}

TEST_F(Access, TheSliderAndTheLevelDisplayGiveTheVolume)
{
    panel::TForm1& bar = startWithLinks("");
    bar.ScrollBar1->setPosition(180);
    // Set apart from the slider's 180, so that the 180 read from the level at the end cannot be
    // this 120 left over.
    bar.ProgressCyl2->setPosition(120);
    QAccessibleInterface* slider = accessible(bar.ScrollBar1);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Громкость"));
    EXPECT_EQ(slider->text(QAccessible::Description), QString()); // not the name again
    ASSERT_NE(slider->valueInterface(), nullptr);
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 180);
    EXPECT_EQ(slider->valueInterface()->maximumValue().toInt(), 255);
    slider->valueInterface()->setCurrentValue(200); // as the user's own move
    EXPECT_EQ(bar.ScrollBar1->position(), 200);

    QAccessibleInterface* level = accessible(bar.ProgressCyl2);
    EXPECT_EQ(level->role(), QAccessible::ProgressBar);
    ASSERT_NE(level->valueInterface(), nullptr);
    EXPECT_EQ(level->valueInterface()->currentValue().toInt(), 180); // set by the slider's change
    EXPECT_TRUE(level->state().readOnly);
}

TEST_F(Access, AnOpenMenuIsAChildOfTheApplicationWhileItIsOpen)
{
    panel::TForm1& bar = startWithLinks("/tmp\r\n");
    QMenu* menu = bar.popupMenu(1);
    QAccessibleInterface* application = accessible(qApp);
    // Counted before the menu opens, since the application may have other children. The old count
    // is then the index of the newcomer: with 2 children before, the menu is child 2 and the total
    // is 3.
    const int closed = application->childCount();
    menu->popup(QPoint(100, 100));
    ASSERT_EQ(application->childCount(), closed + 1);
    QAccessibleInterface* shown = application->child(closed);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->object(), menu);
    EXPECT_EQ(application->indexOfChild(shown), closed);
    EXPECT_EQ(shown->parent(), application);
    QStringList items;
    for (int i = 0; i < shown->childCount(); ++i)
        items << shown->child(i)->text(QAccessible::Name);
    EXPECT_EQ(items, QStringList({QStringLiteral("Добавить"), QStringLiteral("Выключить"),
                                  QStringLiteral("Оформление"), QStringLiteral("Настройки"),
                                  QStringLiteral("Закрыть")}));
    menu->hide();
    EXPECT_EQ(application->childCount(), closed);
}

} // namespace
