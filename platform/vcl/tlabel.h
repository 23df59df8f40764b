#pragma once

#include <QLabel>

namespace platform {

// A caption that sizes itself to its text. Transparent labels let what lies behind them show;
// an opaque one fills its box with its own colour. A label that is not on the screen sizes
// itself when it is shown: measuring text loads the fonts, which a window that is not yet
// shown need not wait for. Text and box are drawn one step away from the window's colour key
// (keysafe.h), except a box that takes the window's colour on purpose to be see-through.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent, bool transparent = true);

    // Whether a box in the window's colour key shows the desktop, as the window's own
    // background does, or is drawn.
    enum class Backing { Drawn, SeeThrough };

    void setCaption(const QString& caption);
    void setFontAndSize(const QFont& font);
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color, Backing backing = Backing::Drawn);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitText();
    bool m_fitPending = false;
    bool m_opaque = false;
    Backing m_backing = Backing::Drawn;
};

} // namespace platform
