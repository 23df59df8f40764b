/*
 * ShowModal() runs a nested event loop that m_loop points to, and hideEvent() quits it, so hiding
 * the window by any route ends the modal call. The form's handlers run through guarded().
 */
#include "platform/tform.h"

#include "platform/errorreport.h"

#include <QCloseEvent>
#include <QEventLoop>

namespace platform {

namespace {
// A sizeable frame adds 4 pixels on each side and a caption bar of 26 above.
constexpr int kFrameSide = 4;
// The 26 of the caption bar plus the 4 of the frame's upper side.
constexpr int kFrameTop = 30;
} // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {}

void TForm::setDesignGeometry(int left, int top, int width, int height)
{
    // A design size of 408 by 334 leaves a client area of 400 by 300.
    resize(width - 2 * kFrameSide, height - kFrameTop - kFrameSide);
    move(left, top);
}

void TForm::ShowModal()
{
    // A call while the window is already modal returns at once instead of nesting a second loop.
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
    // FormActivate() may already have hidden the window, before m_loop was set. No hide event
    // would then be left to end the loop.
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
    // Accepting lets Qt hide the window, which leads on to hideEvent().
    event->accept();
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_loop)
        m_loop->quit();
}

} // namespace platform
