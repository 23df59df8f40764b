#include "platform/vcl/tform.h"

#include "platform/rtl/errorreport.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPainter>

namespace platform {

namespace {
// A sizeable frame adds 4 pixels on each side and a caption bar of 26 above.
constexpr int kFrameSide = 4;
constexpr int kFrameTop = 30;
} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window), m_color(palette().color(QPalette::Window))
{
}

void TForm::setColor(const QColor& color)
{
    m_color = color;
    update();
    scheduleShapeUpdate();
}

void TForm::setTransparentColorValue(const QColor& key)
{
    m_shape.setKey(key);
}

void TForm::useDialogTextColours()
{
    static const QColor slate(0x1d, 0x22, 0x2b);
    QPalette p = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, slate);
    setPalette(p);
}

void TForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_shape.paintBackground(painter, m_color);
}

void TForm::setDesignGeometry(int left, int top, int width, int height)
{
    resize(width - 2 * kFrameSide, height - kFrameTop - kFrameSide);
    move(left, top);
}

void TForm::ShowModal()
{
    if (m_loop)
        return;
    setWindowModality(Qt::ApplicationModal);
    guarded([this] { FormShow(this); });
    show();
    raise();
    activateWindow();
    guarded([this] { FormActivate(this); });
    QEventLoop loop;
    m_loop = &loop;
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
}

void TForm::Close()
{
    close();
}

void TForm::closeEvent(QCloseEvent* event)
{
    guarded([this] { FormClose(this); });
    event->accept();
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window is hidden from the screen but still shown: its run goes on until
    // the program hides it.
    if (m_loop && isHidden())
        m_loop->quit();
}

} // namespace platform
