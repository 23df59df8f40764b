#pragma once

#include <QWidget>

namespace platform {

// The cylinder-shaded level display. (Placeholder until the painted control lands.)
class TProgressCyl : public QWidget {
public:
    explicit TProgressCyl(QWidget* parent);
    int position() const { return m_position; }
    void setPosition(int position);
    void setRange(int minimum, int maximum);

private:
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
};

} // namespace platform
