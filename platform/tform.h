#pragma once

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

protected:
    virtual void FormShow(QObject* sender) { Q_UNUSED(sender); }
    virtual void FormActivate(QObject* sender) { Q_UNUSED(sender); }
    virtual void FormClose(QObject* sender) { Q_UNUSED(sender); }

    // Client size and screen position as designed; the size given includes the frame.
    void setDesignGeometry(int left, int top, int width, int height);

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QEventLoop> m_loop;
};

} // namespace platform
