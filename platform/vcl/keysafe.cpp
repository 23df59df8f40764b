/*
 * Keeps drawn colours off a window's colour key by moving a matching colour one step in each
 * channel. The key is held as a property of the top-level window, so a control finds it from any
 * widget inside through windowKey. Matches compare red, green and blue only, so a half-transparent
 * pixel of the key's colour counts too.
 */
#include "platform/vcl/keysafe.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr char kKeyProperty[] = "trellaneColorKey";

// The result always differs from the channel and stays within 0 to 255: 0 becomes 1, 255 becomes
// 254, and 127 and 128 change places.
int stepToMiddle(int channel)
{
    return channel < 128 ? channel + 1 : channel - 1;
}

QRgb stepAway(QRgb rgb)
{
    return qRgb(stepToMiddle(qRed(rgb)), stepToMiddle(qGreen(rgb)), stepToMiddle(qBlue(rgb)));
}

bool isStraight(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

} // namespace

QColor awayFromKey(const QColor& colour, const QColor& key)
{
    if (colour.rgb() != key.rgb())
        return colour;
    QColor away = QColor::fromRgb(stepAway(colour.rgb()));
    away.setAlpha(colour.alpha());
    return away;
}

QColor awayFromKey(const QColor& colour, const std::optional<QColor>& key)
{
    return key ? awayFromKey(colour, *key) : colour;
}

QImage awayFromKey(const QImage& picture, const QColor& key)
{
    if (picture.isNull())
        return picture;
    const QRgb keyRgb = key.rgb() & RGB_MASK;
    QImage pixels = picture;
    if (!isStraight(pixels.format()) && pixels.format() != QImage::Format_ARGB32_Premultiplied)
        pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool straight = isStraight(pixels.format());
    const auto colourOf = [straight](QRgb pixel) {
        return (straight ? pixel : qUnpremultiply(pixel)) & RGB_MASK;
    };
    // The search reads through constScanLine, which does not detach, so a picture without the
    // key's colour costs no copy unless its format had to be converted.
    bool found = false;
    for (int y = 0; y < pixels.height() && !found; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(row[x]) != 0 && colourOf(row[x]) == keyRgb) {
                found = true;
                break;
            }
        }
    }
    // The caller's own picture goes back, not the converted one, so it keeps its format.
    if (!found)
        return picture;
    const QRgb away = stepAway(keyRgb) & RGB_MASK;
    for (int y = 0; y < pixels.height(); ++y) {
        // scanLine detaches the pixels from the data shared with the caller's picture, which stays
        // unchanged.
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            if (alpha == 0 || colourOf(row[x]) != keyRgb)
                continue;
            const QRgb replaced = away | (QRgb(alpha) << 24);
            row[x] = straight ? replaced : qPremultiply(replaced);
        }
    }
    return pixels;
}

std::optional<QColor> windowKey(const QWidget* widget)
{
    const QVariant key = widget->window()->property(kKeyProperty);
    if (!key.isValid())
        return std::nullopt;
    return key.value<QColor>();
}

void setWindowKey(QWidget* window, const QColor& key)
{
    const QVariant old = window->property(kKeyProperty);
    if (old.isValid() && old.value<QColor>() == key)
        return;
    window->setProperty(kKeyProperty, key);
    window->update(); // what each control draws depends on the key
}

const QImage& KeySafePicture::get(const QImage& picture, const std::optional<QColor>& key)
{
    // An image's cacheKey changes when its contents do, so no pixels are compared here.
    if (picture.cacheKey() != m_source.cacheKey() || key != m_key) {
        m_source = picture;
        m_key = key;
        m_safe = key ? awayFromKey(picture, *key) : picture;
    }
    return m_safe;
}

} // namespace platform
