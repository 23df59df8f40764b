#pragma once

#include <QWidget>

namespace platform {

// A caption that sizes itself to its text. Transparent labels let what lies behind them show;
// an opaque one fills its box with its own colour. A label that is not on the screen sizes
// itself when it is shown: measuring text loads the fonts, which a window that is not yet
// shown need not wait for. Text and box are drawn one step away from the window's colour key
// (keysafe.h), except a box that takes the window's colour on purpose to be see-through.
// Letters over the key, in such a box or over the window's own background, take no blend of
// it (keytext.h).
//
// The label draws its text itself, as the class library's label does, rather than being a
// QLabel: a QLabel announces every new text to the accessibility bridge, and costs a good
// deal more memory for each of a bar's fifty captions. This one announces changes only once
// it is shown; assistive technology reads its text through its own accessible interface.
class TLabel : public QWidget {
public:
    explicit TLabel(QWidget* parent, bool transparent = true);

    // Whether a box in the window's colour key shows the desktop, as the window's own
    // background does, or is drawn.
    enum class Backing { Drawn, SeeThrough };

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setCaption(const QString& caption);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    void setFontAndSize(const QFont& font);
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color, Backing backing = Backing::Drawn);

    void setVisible(bool visible) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitText();
    void nameInstalledFont();
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_fitPending = false;
    bool m_opaque = false;
    Backing m_backing = Backing::Drawn;
};

} // namespace platform
