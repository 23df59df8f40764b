#include "platform/vcl/tform.h"

#include "platform/rtl/errorreport.h"
#include "platform/vcl/keysafe.h"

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
    : QWidget(parent, Qt::Window), m_color(palette().color(QPalette::Window)),
      m_designPalette(palette())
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
    // The controls draw from the palette: none of its colours may be the key.
    QPalette away = m_designPalette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (r != QPalette::NoRole)
                away.setColor(g, r, awayFromKey(away.color(g, r), key));
        }
    }
    setPalette(away);
}

void TForm::useDialogTextColours()
{
    static const QColor slate(0x1d, 0x22, 0x2b);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        m_designPalette.setColor(role, slate);
    setPalette(m_designPalette);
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
