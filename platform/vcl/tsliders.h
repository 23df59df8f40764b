#pragma once

#include "platform/vcl/changehandler.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

namespace platform {

// A slider control whose Position setter clamps to the range and raises onChange on a real
// change, as the class library's scroll bar and track bar do.
template <typename Slider>
class ChangeNotifyingSlider : public Slider {
public:
    explicit ChangeNotifyingSlider(QWidget* parent) : Slider(parent)
    {
        QObject::connect(this, &QAbstractSlider::valueChanged, this,
                         [this] { onChange.runFromUser(this); });
    }

    int position() const { return this->value(); }
    void setPosition(int position)
    {
        const int old = this->value();
        {
            const QSignalBlocker quiet(this);
            this->setValue(position);
        }
        if (this->value() != old) {
            this->update();
            onChange.runFromCode(this);
        }
    }

    ChangeHandler onChange;
};

// The scroll bar. Qt's page step is the page click (LargeChange); the page size, which sizes
// the thumb and ends its travel early, is its own property.
class TScrollBar : public ChangeNotifyingSlider<QScrollBar> {
public:
    explicit TScrollBar(QWidget* parent);

    int pageSize() const { return m_pageSize; }
    void setPageSize(int pageSize);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect subControl(QStyle::SubControl which) const;

    int m_pageSize = 0;
    int m_grabOffset = 0; // where the thumb was taken, from its start
};

// The track bar; a vertical one has its minimum at the top, as on the platform it stands for.
class TTrackBar : public ChangeNotifyingSlider<QSlider> {
public:
    explicit TTrackBar(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal);
};

} // namespace platform
