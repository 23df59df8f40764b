#pragma once

#include <QLabel>

namespace platform {

// A caption that sizes itself to its text. Transparent labels let what lies behind them show;
// an opaque one fills its box with its own colour. A label that is not on the screen sizes
// itself when it is shown: measuring text loads the fonts, which a window that is not yet
// shown need not wait for.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent, bool transparent = true);

    void setCaption(const QString& caption);
    void setFontAndSize(const QFont& font);
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitText();
    bool m_fitPending = false;
};

} // namespace platform
