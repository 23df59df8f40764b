#pragma once

#include <QLabel>

namespace platform {

// A caption that sizes itself to its text. Transparent labels let what lies behind them show;
// an opaque one fills its box with its own colour.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent, bool transparent = true);

    void setCaption(const QString& caption);
    void setFontAndSize(const QFont& font);
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
};

} // namespace platform
