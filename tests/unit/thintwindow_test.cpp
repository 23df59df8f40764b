// Hints: shown when Qt asks for a control's tooltip, gone as soon as the pointer leaves the
// control, a button is pressed there, the control goes or its window moves.
#include "platform/vcl/thintwindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Hints : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 300, 60);
        tile->setGeometry(10, 10, 40, 40);
        other->setGeometry(60, 10, 40, 40);
        platform::setHint(tile, QStringLiteral("<b>notes</b>  .txt"));
        window.show();
    }
    // What Qt sends when the pointer has rested on a control; whether a hint took it.
    bool rest(QWidget* control)
    {
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
        event.ignore();
        QApplication::sendEvent(control, &event);
        return event.isAccepted();
    }
    QString shown() { return platform::shownHint(&window); }

    QWidget window;
    QWidget* tile = new QWidget(&window);
    QWidget* other = new QWidget(&window);
};

TEST_F(Hints, AHintShowsItsTextAsItIsAndTakesNoInput)
{
    EXPECT_TRUE(rest(tile));
    EXPECT_EQ(shown(), QStringLiteral("<b>notes</b>  .txt"));
    const QWidgetList tops = QApplication::topLevelWidgets();
    const auto hint = std::find_if(tops.begin(), tops.end(), [](QWidget* w) {
        return w->isVisible() && w->windowType() == Qt::ToolTip;
    });
    ASSERT_NE(hint, tops.end());
    EXPECT_TRUE((*hint)->windowFlags().testFlag(Qt::WindowTransparentForInput));
    // A control without a hint leaves the event to Qt.
    EXPECT_FALSE(rest(other));
}

TEST_F(Hints, AHintGoesWhenThePointerOrTheBarMoves)
{
    const struct {
        const char* what;
        std::function<void()> action;
    } cases[] = {
        {"the pointer leaves the control",
         [&] {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(tile, &leave);
         }},
        {"a button is pressed",
         [&] {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5),
                               tile->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                               Qt::NoModifier);
             QApplication::sendEvent(tile, &press);
         }},
        {"the window moves", [&] { window.move(window.pos() + QPoint(0, -55)); }},
        {"the window is told to hide it", [&] { platform::hideHint(&window); }},
        {"the control is hidden", [&] { tile->hide(); }},
        {"the hint changes", [&] { platform::setHint(tile, QStringLiteral("other")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tile->show();
        ASSERT_TRUE(rest(tile));
        ASSERT_FALSE(shown().isEmpty());
        c.action();
        EXPECT_EQ(shown(), QString());
    }
    // A control that goes takes its hint along.
    ASSERT_TRUE(rest(tile));
    delete tile;
    EXPECT_EQ(shown(), QString());
}

TEST_F(Hints, AnotherControlsLeaveKeepsTheHint)
{
    platform::setHint(other, QStringLiteral("b"));
    ASSERT_TRUE(rest(tile));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(other, &leave);
    EXPECT_FALSE(shown().isEmpty());
}

} // namespace
