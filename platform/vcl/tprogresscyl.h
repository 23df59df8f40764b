#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace platform {

// The cylinder-shaded level display: a bar lit like a glossy tube, filled from the minimum end
// up to the position, inside a black border and a lowered one-pixel bevel. It draws no text.
class TProgressCyl : public QWidget {
public:
    // How round the bar looks: flat colour, a soft shading, or the strongest shading with a
    // specular highlight.
    enum class CylinderEffect { None, Medium, Maximum };

    explicit TProgressCyl(QWidget* parent);

    int position() const { return m_position; }
    void setPosition(int position);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void setRange(int minimum, int maximum);

    // Horizontal bars fill from the left, vertical ones from the bottom.
    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);
    void setForeColor(const QColor& color);       // the filled part
    void setBackColor(const QColor& color);       // the empty part
    void setForeLineColor(const QColor& color);   // the edge of the filled part
    void setBackBorderColor(const QColor& color); // the border around both parts
    void setCylinderEffect(CylinderEffect effect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCylinder(QPainter& painter) const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    Qt::Orientation m_orientation = Qt::Horizontal;
    QColor m_foreColor = Qt::red;
    QColor m_backColor = Qt::white;
    QColor m_foreLineColor = Qt::black;
    QColor m_backBorderColor = Qt::black;
    CylinderEffect m_effect = CylinderEffect::Maximum;
};

} // namespace platform
