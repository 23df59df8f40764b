#pragma once

#include "platform/vcl/colorkey.h"

#include <QColor>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace platform {

// A window that can be shown modally the way the class library does it: the show handler
// runs, the window appears, the activation handler runs, and a nested event loop runs (the
// timers of other windows keep ticking) until the window is hidden again. Closing it by any
// means runs the close handler; the window is hidden, never destroyed.
class TForm : public QWidget {
public:
    explicit TForm(QWidget* parent = nullptr);

    // Returns when the window has been hidden again.
    void ShowModal();
    // Closes the window as its frame's close button does.
    void Close();

    bool isShowingModal() const { return m_loop != nullptr; }

    // The window's colour, painted behind the controls rather than put in the palette, which
    // the controls would inherit and draw their outlines from.
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    // Pixels of exactly this colour are see-through, for drawing and for the pointer alike;
    // the controls' colours are kept one step off it.
    QColor TransparentColorValue() const { return m_shape.key(); }
    void setTransparentColorValue(const QColor& key);

protected:
    virtual void FormShow(QObject* sender) { Q_UNUSED(sender); }
    virtual void FormActivate(QObject* sender) { Q_UNUSED(sender); }
    virtual void FormClose(QObject* sender) { Q_UNUSED(sender); }

    // Client size and screen position as designed; the size given includes the frame.
    void setDesignGeometry(int left, int top, int width, int height);

    // Text in a dark slate rather than black: these windows take the bar's hourly colour as
    // their colour key, black at midnight, which would cut black text out of them.
    void useDialogTextColours();
    // The see-through shape follows what the window shows; call after a visible change.
    void scheduleShapeUpdate() { m_shape.schedule(); }

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QEventLoop> m_loop;
    QColor m_color;
    QPalette m_designPalette; // as the window was designed, before it was kept off its key
    ColorKeyShape m_shape{*this};
};

} // namespace platform
