#include "platform/vcl/tprogresscyl.h"

#include "platform/vcl/accessible.h"
#include "platform/vcl/keysafe.h"

#include <QAccessible>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// The lowered bevel's colours: shadow on the top and left, light on the bottom and right.
const QColor bevelShadow(128, 128, 128);
const QColor bevelLight(255, 255, 255);

// Points sampled across the cylinder for its gradient; enough for a smooth tube at any size.
constexpr int shadeSamples = 24;

struct Shading {
    double ambient;   // light that reaches even the far side
    double specular;  // strength of the highlight band
    double shininess; // narrowness of the highlight band
};

Shading shadingFor(TProgressCyl::CylinderEffect effect)
{
    switch (effect) {
    case TProgressCyl::CylinderEffect::None:
        return {1.0, 0.0, 1.0};
    case TProgressCyl::CylinderEffect::Medium:
        return {0.6, 0.35, 12.0};
    case TProgressCyl::CylinderEffect::Maximum:
        break;
    }
    return {0.3, 0.9, 24.0};
}

// The colour of the tube at `across` (0 at the edge nearest the light, 1 at the far edge):
// diffuse light of a cylinder lit from slightly above the viewer, plus a white highlight.
QColor shade(const QColor& base, double across, const Shading& shading)
{
    constexpr double lightTilt = 0.3; // radians from the viewer towards the near edge
    const double normal = 2.0 * across - 1.0;
    const double depth = std::sqrt(std::max(0.0, 1.0 - normal * normal));
    const double diffuse =
        std::max(0.0, -normal * std::sin(lightTilt) + depth * std::cos(lightTilt));
    const double light = shading.ambient + (1.0 - shading.ambient) * diffuse;
    const double highlight = shading.specular * std::pow(diffuse, shading.shininess);
    const auto channel = [&](int value) {
        const double lit = value * light + (255.0 - value * light) * highlight;
        return std::clamp(static_cast<int>(std::lround(lit)), 0, 255);
    };
    return QColor(channel(base.red()), channel(base.green()), channel(base.blue()));
}

QLinearGradient tube(const QColor& base, const QRectF& area, Qt::Orientation orientation,
                     const Shading& shading)
{
    // Across a horizontal bar runs from top to bottom, across a vertical one from left to right.
    QLinearGradient gradient = orientation == Qt::Horizontal
                                   ? QLinearGradient(area.topLeft(), area.bottomLeft())
                                   : QLinearGradient(area.topLeft(), area.topRight());
    for (int i = 0; i <= shadeSamples; ++i) {
        const double across = static_cast<double>(i) / shadeSamples;
        gradient.setColorAt(across, shade(base, across, shading));
    }
    return gradient;
}

} // namespace

TProgressCyl::TProgressCyl(QWidget* parent) : QWidget(parent)
{
    static const bool accessible = (installAccessibleInterfaces(), true);
    Q_UNUSED(accessible);
}

void TProgressCyl::setPosition(int position)
{
    const int old = std::exchange(m_position, std::clamp(position, m_minimum, m_maximum));
    update();
    if (m_position != old && isVisible()) {
        QAccessibleValueChangeEvent event(this, m_position);
        QAccessible::updateAccessibility(&event);
    }
}

void TProgressCyl::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    setPosition(m_position);
}

void TProgressCyl::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    update();
}

void TProgressCyl::setForeColor(const QColor& color)
{
    m_foreColor = color;
    update();
}

void TProgressCyl::setBackColor(const QColor& color)
{
    m_backColor = color;
    update();
}

void TProgressCyl::setForeLineColor(const QColor& color)
{
    m_foreLineColor = color;
    update();
}

void TProgressCyl::setBackBorderColor(const QColor& color)
{
    m_backBorderColor = color;
    update();
}

void TProgressCyl::setCylinderEffect(CylinderEffect effect)
{
    m_effect = effect;
    update();
}

void TProgressCyl::paintEvent(QPaintEvent*)
{
    if (width() < 4 || height() < 4)
        return;
    // Drawn aside first: its black border and the shades of its tubes must not take the
    // window's colour key, and the few hundred pixels are soon gone through.
    const qreal ratio = devicePixelRatioF();
    QImage drawn(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        paintCylinder(painter);
    }
    if (const std::optional<QColor> key = windowKey(this))
        drawn = awayFromKey(drawn, *key);
    QPainter(this).drawImage(QPoint(0, 0), drawn);
}

void TProgressCyl::paintCylinder(QPainter& painter) const
{
    const QRect outer = rect();

    painter.setPen(bevelShadow);
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(bevelLight);
    painter.drawLine(outer.bottomLeft() + QPoint(1, 0), outer.bottomRight());
    painter.drawLine(outer.topRight() + QPoint(0, 1), outer.bottomRight());

    const QRect border = outer.adjusted(1, 1, -1, -1);
    painter.setPen(m_backBorderColor);
    painter.drawRect(border.adjusted(0, 0, -1, -1));

    const QRect body = border.adjusted(1, 1, -1, -1);
    const Shading shading = shadingFor(m_effect);
    painter.fillRect(body, tube(m_backColor, body, m_orientation, shading));

    const bool horizontal = m_orientation == Qt::Horizontal;
    const int length = horizontal ? body.width() : body.height();
    const int span = m_maximum - m_minimum;
    const int filled =
        span > 0 ? static_cast<int>(static_cast<long long>(m_position - m_minimum) * length / span)
                 : 0;
    if (filled <= 0)
        return;
    const QRect fore = horizontal
                           ? QRect(body.left(), body.top(), filled, body.height())
                           : QRect(body.left(), body.bottom() - filled + 1, body.width(), filled);
    painter.fillRect(fore, tube(m_foreColor, body, m_orientation, shading));
    if (filled < length) {
        painter.setPen(m_foreLineColor);
        if (horizontal)
            painter.drawLine(fore.topRight(), fore.bottomRight());
        else
            painter.drawLine(fore.topLeft(), fore.topRight());
    }
}

} // namespace platform
