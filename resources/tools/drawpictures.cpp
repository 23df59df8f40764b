// Draws every picture the program ships (the bar, its tile highlight and switch,
// the menu icons, the window backgrounds, the application icon) and the bundled
// skins, so that they can be tuned in code and redrawn instead of hand-edited.
//
//   drawpictures RESOURCES_DIR            writes RESOURCES_DIR/pictures, RESOURCES_DIR/skins and
//                                         the desktop icons in RESOURCES_DIR/desktop/icons
//   drawpictures --preview DIR RESOURCES_DIR   also writes composites of the bar to DIR
//
// The bar window's background is a colour key: a pixel that comes out exactly in
// the hour's background colour is see-through and lets the pointer through. So
// nothing visible we draw may be exactly one of those colours; after drawing,
// such pixels are moved by one step in one channel and the saved files are
// checked again.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

namespace {

// ---------------------------------------------------------------- key colours

// The program's own hour colours, and the colour it starts with.
const std::vector<QRgb> programKeys = {
    qRgb(0, 0, 0),      qRgb(41, 41, 41),    qRgb(67, 69, 90),   qRgb(82, 106, 143),
    qRgb(74, 182, 185), qRgb(43, 168, 96),   qRgb(150, 58, 35),  qRgb(203, 117, 12),
    qRgb(206, 186, 9),  qRgb(4, 210, 200),   qRgb(3, 113, 211),  qRgb(2, 50, 213),
    qRgb(0, 5, 108),    qRgb(55, 55, 55),    qRgb(0, 2, 47),     qRgb(192, 192, 192),
};

std::set<QRgb> keyColours; // every colour any bar may be keyed on: filled in main()

QRgb opaque(QRgb c) { return c | 0xff000000u; }

// Moves opaque pixels off the key colours; returns how many it moved.
int avoidKeys(QImage &image)
{
    int moved = 0;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb &c = line[x];
            // Fully see-through pixels show the key anyway. Partly see-through
            // ones are kept off it too, in case a picture is ever drawn
            // without its alpha.
            if (qAlpha(c) == 0)
                continue;
            while (keyColours.count(opaque(c))) {
                // One step of blue (or of red, at the top of blue) is invisible.
                const int b = qBlue(c);
                c = b < 255 ? qRgba(qRed(c), qGreen(c), b + 1, qAlpha(c)) : qRgba(qRed(c) - 1, qGreen(c), b, qAlpha(c));
                ++moved;
            }
        }
    }
    return moved;
}

int keyHits(const QImage &loaded)
{
    const QImage image = loaded.convertToFormat(QImage::Format_ARGB32);
    int hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) > 0 && keyColours.count(opaque(c)))
                ++hits;
        }
    return hits;
}

int failures = 0;

// Saves with the key colours avoided, then reads the file back to be sure.
void save(QImage image, const QString &path, bool withAlpha = true)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (!withAlpha) // menu icons are plain 24-bit pictures
        image = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    const int moved = avoidKeys(image);
    if (!withAlpha)
        image = image.convertToFormat(QImage::Format_RGB888);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    const int hits = keyHits(QImage(path));
    if (hits) {
        std::fprintf(stderr, "%s: %d pixels in a key colour\n", qPrintable(path), hits);
        ++failures;
    }
    std::printf("%-60s %3dx%-3d %s%s\n", qPrintable(path), image.width(), image.height(),
                withAlpha ? "RGBA" : "RGB ",
                moved ? qPrintable(QStringLiteral("  (%1 pixels moved off key colours)").arg(moved)) : "");
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor alpha(QColor c, int a)
{
    c.setAlpha(a);
    return c;
}

// ---------------------------------------------------------------- the bar

// Everything the bar pictures are placed by is in window coordinates: the bar
// window is 63 rows high and the plate covers rows 0..59, from column 8 to
// the last column of the right picture's box.
constexpr int plateTop = 0;
constexpr int plateBottom = 59; // last row; the middle and right boxes end here
constexpr int plateLeft = 8;

struct BarStyle {
    QString name;
    qreal radius;
    QGradientStops plate; // over rows 0..60
    int bandTop;          // first row of the lower band, where the captions sit
    QGradientStops band;  // over bandTop..59: even where captions stand
    QColor ledge;         // the row just above the band, catching the light
    QColor sheen;         // over the upper part, fading out at sheenBottom
    qreal sheenBottom;
    QColor innerTop, innerBottom;
    QColor outlineTop, outlineBottom;
    int brushed; // per-row jitter for a brushed finish; 0 for polished
};

// Renders a plate whose right outline column is `right`, in window coordinates
// (image row = window row + 2, so the pieces can be cut out with their offsets), with
// `scale` image pixels to a window pixel.
QImage renderPlate(const BarStyle& s, int right, int width, int scale)
{
    QImage image = blank(width * scale, 66 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.translate(0, 2);

    const QRectF outer(plateLeft + 0.5, plateTop + 0.5, right - plateLeft, plateBottom - plateTop);
    QPainterPath plate;
    plate.addRoundedRect(outer, s.radius, s.radius);

    QLinearGradient body(0, plateTop, 0, plateBottom + 1);
    body.setStops(s.plate);
    p.fillPath(plate, body);

    p.save();
    p.setClipPath(plate);
    if (s.brushed) {
        // Fixed seed: the pictures must come out the same on every run. The band stays even:
        // captions stand on it.
        unsigned seed = 12345;
        for (int y = plateTop; y < (s.bandTop > 0 ? s.bandTop - 3 : plateBottom + 1); ++y) {
            seed = seed * 1103515245u + 12345u;
            const int v = int((seed >> 16) % (2 * s.brushed + 1)) - s.brushed;
            p.fillRect(QRectF(0, y, width, 1), v > 0 ? QColor(255, 255, 255, v * 6) : QColor(0, 0, 0, -v * 6));
        }
    }
    if (s.bandTop > 0) {
        QLinearGradient band(0, s.bandTop, 0, plateBottom + 1);
        band.setStops(s.band);
        p.fillRect(QRectF(0, s.bandTop, width, plateBottom + 1 - s.bandTop), band);
        // The ledge fades in over a row on each side, all above the band: a one-row line
        // between two very different rows cannot survive the middle picture's squeeze, and
        // the captions' rows must stay even.
        p.fillRect(QRectF(0, s.bandTop - 3, width, 1), alpha(s.ledge, s.ledge.alpha() / 2));
        p.fillRect(QRectF(0, s.bandTop - 2, width, 1), s.ledge);
        p.fillRect(QRectF(0, s.bandTop - 1, width, 1), alpha(s.ledge, s.ledge.alpha() * 2 / 5));
    }
    if (s.sheen.alpha() > 0) {
        QPainterPath sheen;
        sheen.addRoundedRect(QRectF(outer.left() + 1.5, outer.top() + 1, outer.width() - 3, s.sheenBottom - outer.top() - 1),
                             s.radius - 1.5, s.radius - 1.5);
        QLinearGradient g(0, plateTop + 1, 0, s.sheenBottom);
        g.setColorAt(0, s.sheen);
        g.setColorAt(1, alpha(s.sheen, 0));
        p.fillPath(sheen, g);
    }
    p.restore();

    QPainterPath inner;
    inner.addRoundedRect(outer.adjusted(1, 1, -1, -1), s.radius - 1, s.radius - 1);
    QLinearGradient bevel(0, plateTop + 1, 0, plateBottom);
    bevel.setColorAt(0, s.innerTop);
    bevel.setColorAt(0.25, alpha(s.innerTop, 0));
    bevel.setColorAt(0.85, alpha(s.innerBottom, 0));
    bevel.setColorAt(1, s.innerBottom);
    p.strokePath(inner, QPen(QBrush(bevel), 1));

    QLinearGradient rim(0, plateTop, 0, plateBottom + 1);
    rim.setColorAt(0, s.outlineTop);
    rim.setColorAt(1, s.outlineBottom);
    p.strokePath(plate, QPen(QBrush(rim), 1));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Finds `from` rows which, squeezed smoothly into `to` rows starting at window
// row `first`, look like the window rows that `target` gives. Works on
// premultiplied channels so that see-through rows blend right.
std::vector<QRgb> squeezeSource(const std::function<QRgb(int)> &target, int from, int to, int first)
{
    struct Tap {
        int row;
        double weight;
    };
    std::vector<std::vector<Tap>> taps(to);
    for (int d = 0; d < to; ++d) {
        const double s = std::clamp((d + 0.5) * from / to - 0.5, 0.0, double(from - 1));
        const int k = int(std::floor(s));
        const double f = s - k;
        taps[d] = {{k, 1 - f}, {std::min(k + 1, from - 1), f}};
    }
    std::vector<double> solved[4]; // alpha, then premultiplied red, green, blue
    for (int channel = 0; channel < 4; ++channel) {
        auto value = [&](QRgb c) {
            const double a = qAlpha(c) / 255.0;
            const int v[] = {255, qRed(c), qGreen(c), qBlue(c)};
            return a * v[channel] / 255.0;
        };
        std::vector<double> want(to), m(from);
        for (int d = 0; d < to; ++d)
            want[d] = value(target(first + d));
        for (int k = 0; k < from; ++k) // start from the nearest row
            m[k] = want[std::clamp(int(std::lround((k + 0.5) * to / from - 0.5)), 0, to - 1)];
        // Projected gradient descent: small, and it keeps every value in range.
        for (int step = 0; step < 4000; ++step) {
            std::vector<double> grad(from, 0.0);
            for (int d = 0; d < to; ++d) {
                double got = 0;
                for (const Tap &t : taps[d])
                    got += t.weight * m[t.row];
                for (const Tap &t : taps[d])
                    grad[t.row] += t.weight * (got - want[d]);
            }
            for (int k = 0; k < from; ++k)
                m[k] = std::clamp(m[k] - 0.5 * grad[k], 0.0, channel ? solved[0][k] : 1.0);
        }
        solved[channel] = m;
    }
    std::vector<QRgb> result(from);
    for (int k = 0; k < from; ++k) {
        const double a = solved[0][k];
        auto unpremultiply = [&](int channel) {
            return a > 0 ? std::clamp(int(std::lround(solved[channel][k] / a * 255)), 0, 255) : 0;
        };
        result[k] = qRgba(unpremultiply(1), unpremultiply(2), unpremultiply(3), int(std::lround(a * 255)));
    }
    return result;
}

struct BarPictures {
    QImage left, middle, right;
};

// Cuts the three pictures out of one long plate, each with the offset its box
// gives it, so that the pieces meet without steps. At a scale of 2 the pictures
// are those for a screen of two pixels to the window's one ("name@2x.png"):
// twice as wide and high, every offset doubled.
BarPictures drawBar(const BarStyle& s, int scale = 1)
{
    const int width = 700;
    const int right = width - 20;
    const QImage plate = renderPlate(s, right, width, scale);
    // Columns and rows in image pixels, rows counted from window row 0.
    auto at = [&](int x, int windowRow) -> QRgb {
        const int y = windowRow + 2 * scale;
        return y >= 0 && y < plate.height() ? plate.pixel(x, y) : 0;
    };

    BarPictures out;
    // Left: drawn at its natural size from window (8, -1).
    out.left = QImage(238 * scale, 63 * scale, QImage::Format_ARGB32);
    for (int r = 0; r < out.left.height(); ++r)
        for (int c = 0; c < out.left.width(); ++c)
            out.left.setPixel(c, r, at(plateLeft * scale + c, r - scale));

    // Right: centred in a 46 x 61 box at window (121, -1), so picture column c
    // is window column 115 + c and row r is window row r - 2; the right end of
    // a link-less window is column 166.
    out.right = QImage(58 * scale, 63 * scale, QImage::Format_ARGB32);
    for (int r = 0; r < out.right.height(); ++r)
        for (int c = 0; c < out.right.width(); ++c)
            out.right.setPixel(c, r, at((right - 166 + 115) * scale + c, r - 2 * scale));

    // Middle: its 63 rows get squeezed into the 61 window rows -1..59, and a
    // smooth squeeze that is not a whole number blurs any one-pixel line that
    // lands between two picture rows, which would show as a step where the
    // pieces meet. So solve for the picture rows whose bilinear squeeze gives
    // back the plate's own rows as closely as possible.
    out.middle = QImage(22 * scale, 63 * scale, QImage::Format_ARGB32);
    const std::vector<QRgb> column =
        squeezeSource([&](int windowRow) { return at(width / 2 * scale, windowRow); }, 63 * scale,
                      61 * scale, -scale);
    for (int r = 0; r < out.middle.height(); ++r)
        for (int x = 0; x < out.middle.width(); ++x)
            out.middle.setPixel(x, r, column[r]);
    return out;
}

QGradientStops stops(std::initializer_list<std::pair<qreal, QColor>> list)
{
    QGradientStops s;
    for (const auto &[at, c] : list)
        s.append({at, c});
    return s;
}

// Link captions stand at window row 46, nine rows high at the sizes the looks use (rows 46..54,
// above the strip a hidden bar shows from row 55). The band they stand on starts a row above
// them and is even in one colour to a row below them, so that each caption reads against one
// background, whatever the hour's colour around the bar.
constexpr int kBandTop = 45;
constexpr int kCaptionRowsEnd = 56; // the first row past the even part

// Even over the captions' rows, then shading to `bottom` in the last rows of the plate.
QGradientStops evenBand(const QColor &even, const QColor &bottom)
{
    const qreal evenPart = qreal(kCaptionRowsEnd + 1 - kBandTop) / (plateBottom + 1 - kBandTop);
    return stops({{0.0, even}, {evenPart, even}, {1.0, bottom}});
}

// The program's own bar: polished silver with a darker lower band for the
// white link captions, while the upper plate keeps dark text readable.
BarStyle silverStyle()
{
    BarStyle s;
    s.name = QStringLiteral("Silver");
    s.radius = 13;
    s.plate = stops({{0.00, QColor(246, 247, 250)},
                     {0.05, QColor(232, 234, 239)},
                     {0.30, QColor(201, 205, 213)},
                     {0.48, QColor(180, 184, 194)},
                     {0.66, QColor(194, 198, 206)},
                     {0.80, QColor(178, 182, 192)},
                     {1.00, QColor(160, 164, 174)}});
    s.bandTop = kBandTop;
    s.band = evenBand(QColor(66, 71, 84), QColor(50, 54, 65));
    s.ledge = QColor(236, 238, 243);
    s.sheen = QColor(255, 255, 255, 120);
    s.sheenBottom = 22;
    s.innerTop = QColor(255, 255, 255, 230);
    s.innerBottom = QColor(150, 156, 170, 200);
    s.outlineTop = QColor(118, 123, 134);
    s.outlineBottom = QColor(36, 39, 46);
    s.brushed = 0;
    return s;
}

// ---------------------------------------------------------------- skins

struct Skin {
    BarStyle bar;
    QString title;
    int iconTop;
    int step;
    int fontSize;
    QColor caption;
    QString font;
    std::vector<QColor> hours; // 24
};

Skin graphiteSkin()
{
    Skin k;
    BarStyle &s = k.bar;
    s.name = QStringLiteral("Graphite");
    s.radius = 7;
    s.plate = stops({{0.00, QColor(208, 211, 216)},
                     {0.06, QColor(178, 181, 187)},
                     {0.40, QColor(154, 157, 164)},
                     {0.80, QColor(146, 149, 156)},
                     {1.00, QColor(132, 135, 142)}});
    s.bandTop = kBandTop;
    s.band = evenBand(QColor(42, 44, 49), QColor(31, 33, 37));
    s.ledge = QColor(178, 181, 187);
    s.sheen = QColor(255, 255, 255, 40);
    s.sheenBottom = 30;
    s.innerTop = QColor(235, 237, 240, 210);
    s.innerBottom = QColor(96, 99, 106, 220);
    s.outlineTop = QColor(60, 62, 67);
    s.outlineBottom = QColor(12, 13, 15);
    s.brushed = 2;
    k.title = QStringLiteral("Graphite");
    k.iconTop = 11;
    k.step = 54;
    k.fontSize = 7;
    k.caption = QColor(236, 238, 242);
    k.font = QStringLiteral("FreeSans");
    k.hours = {{8, 10, 17},     {10, 12, 21},    {12, 14, 25},   {15, 17, 31},   {32, 26, 46},
               {78, 52, 72},    {142, 86, 70},   {176, 124, 88}, {122, 141, 161}, {111, 151, 186},
               {97, 151, 197},  {89, 147, 201},  {85, 143, 205}, {90, 141, 199},  {95, 137, 189},
               {105, 131, 173}, {129, 121, 151}, {171, 105, 71}, {151, 71, 65},   {97, 55, 97},
               {59, 41, 85},    {37, 31, 61},    {23, 21, 41},   {14, 15, 27}};
    return k;
}

Skin oceanSkin()
{
    Skin k;
    BarStyle &s = k.bar;
    s.name = QStringLiteral("Ocean");
    s.radius = 20;
    s.plate = stops({{0.00, QColor(214, 238, 252)},
                     {0.42, QColor(146, 200, 236)},
                     {0.44, QColor(104, 170, 222)},
                     {0.78, QColor(84, 152, 212)},
                     {1.00, QColor(62, 128, 196)}});
    s.bandTop = kBandTop;
    s.band = evenBand(QColor(20, 66, 130), QColor(12, 48, 104));
    s.ledge = QColor(150, 204, 240);
    s.sheen = QColor(255, 255, 255, 150);
    s.sheenBottom = 25;
    s.innerTop = QColor(255, 255, 255, 240);
    s.innerBottom = QColor(90, 160, 230, 220);
    s.outlineTop = QColor(44, 104, 170);
    s.outlineBottom = QColor(8, 36, 82);
    s.brushed = 0;
    k.title = QStringLiteral("Ocean");
    k.iconTop = 12;
    k.step = 56;
    k.fontSize = 7;
    k.caption = QColor(255, 255, 255);
    k.font = QStringLiteral("FreeSans");
    k.hours = {{3, 13, 31},     {3, 15, 37},     {4, 17, 43},    {5, 21, 51},     {21, 31, 71},
               {71, 61, 111},   {191, 121, 101}, {237, 171, 121}, {121, 197, 221}, {81, 191, 231},
               {41, 177, 227},  {21, 165, 223},  {11, 157, 221}, {17, 161, 215},  {31, 167, 201},
               {51, 171, 185},  {91, 161, 171},  {231, 141, 81}, {201, 91, 91},   {121, 61, 131},
               {61, 41, 111},   {25, 31, 81},    {9, 23, 61},    {5, 17, 45}};
    return k;
}

Skin amberSkin()
{
    Skin k;
    BarStyle &s = k.bar;
    s.name = QStringLiteral("Amber");
    s.radius = 11;
    s.plate = stops({{0.00, QColor(255, 240, 200)},
                     {0.08, QColor(250, 218, 150)},
                     {0.45, QColor(236, 178, 84)},
                     {0.75, QColor(226, 160, 62)},
                     {1.00, QColor(206, 134, 40)}});
    s.bandTop = kBandTop;
    s.band = evenBand(QColor(100, 52, 14), QColor(78, 38, 10));
    s.ledge = QColor(255, 226, 160);
    s.sheen = QColor(255, 255, 240, 110);
    s.sheenBottom = 22;
    s.innerTop = QColor(255, 252, 236, 240);
    s.innerBottom = QColor(168, 100, 36, 220);
    s.outlineTop = QColor(168, 108, 36);
    s.outlineBottom = QColor(58, 28, 6);
    s.brushed = 0;
    k.title = QStringLiteral("Amber");
    k.iconTop = 11;
    k.step = 52;
    k.fontSize = 7;
    k.caption = QColor(255, 228, 168);
    k.font = QStringLiteral("MS Serif");
    k.hours = {{21, 11, 5},     {19, 11, 7},     {17, 11, 9},     {23, 13, 15},    {41, 21, 31},
               {93, 47, 49},    {171, 87, 53},   {221, 141, 71},  {241, 191, 121}, {237, 207, 151},
               {227, 215, 177}, {201, 215, 211}, {191, 213, 223}, {197, 211, 215}, {207, 207, 197},
               {223, 197, 161}, {237, 171, 101}, {233, 129, 41},  {197, 81, 37},   {141, 51, 61},
               {91, 33, 65},    {53, 23, 47},    {35, 17, 25},    {27, 13, 11}};
    return k;
}

// 0x00BBGGRR, red in the lowest byte.
quint32 colorRef(const QColor &c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }

void writeLines(const QString &path, const QStringList &lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    for (const QString &line : lines)
        f.write(line.toUtf8() + "\r\n");
    std::printf("%s\n", qPrintable(path));
}

void writeSkin(const Skin &k, const QString &root)
{
    const QString dir = root + QLatin1Char('/') + k.bar.name;
    QDir().mkpath(dir);
    const BarPictures bar = drawBar(k.bar);
    save(bar.left, dir + QStringLiteral("/left.png"));
    save(bar.middle, dir + QStringLiteral("/main.png"));
    save(bar.right, dir + QStringLiteral("/right.png"));
    writeLines(dir + QStringLiteral("/layot.dat"),
               {k.title, QStringLiteral("true"), QString::number(k.iconTop), QString::number(k.step),
                QString::number(k.fontSize), QString::number(colorRef(k.caption)), k.font});
    QStringList hours;
    for (const QColor &c : k.hours)
        hours << QString::number(colorRef(c));
    writeLines(dir + QStringLiteral("/color.dat"), hours);
}

// ---------------------------------------------------------------- small pictures

// The frame stands at window row 1 in the bar's own look and at the skin's icon top less 9 in a
// skin (2 or 3 in ours); it keeps clear of the band from row 45, where the captions stand, so
// it ends at its row 41 and reaches a little behind the icon's lowest rows.
constexpr int kHighlightRows = 42;

QImage drawHighlight(int scale = 1)
{
    QImage image = blank(48 * scale, 48 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setClipRect(QRectF(0, 0, 48, kHighlightRows));
    const QRectF frame(2.5, 2.5, 43, 36.5);
    // A soft outer glow: wide faint strokes under the frame.
    for (int i = 3; i >= 1; --i) {
        QPainterPath glow;
        glow.addRoundedRect(frame, 9, 9);
        p.strokePath(glow, QPen(QColor(255, 236, 140, 26 + (3 - i) * 10), 1 + 2 * i));
    }
    QPainterPath box;
    box.addRoundedRect(frame, 9, 9);
    QRadialGradient fill(24, 21, 24);
    fill.setColorAt(0, QColor(255, 250, 215, 60));
    fill.setColorAt(0.6, QColor(255, 244, 180, 80));
    fill.setColorAt(1, QColor(255, 236, 150, 150));
    p.fillPath(box, fill);
    QLinearGradient rim(0, 2, 0, 40);
    rim.setColorAt(0, QColor(255, 252, 225, 255));
    rim.setColorAt(1, QColor(255, 226, 120, 235));
    p.strokePath(box, QPen(QBrush(rim), 1.4));
    QPainterPath inner;
    inner.addRoundedRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), 7.5, 7.5);
    p.strokePath(inner, QPen(QColor(255, 255, 240, 110), 1));
    return image;
}

QImage drawSwitch(bool on, int scale = 1)
{
    QImage image = blank(32 * scale, 32 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QColor light = on ? QColor(150, 236, 120) : QColor(255, 150, 130);
    const QColor dark = on ? QColor(30, 140, 40) : QColor(190, 30, 24);
    const QColor edge = on ? QColor(20, 86, 26) : QColor(110, 16, 12);
    QPainterPath tri;
    tri.moveTo(6.5, 9.5);
    tri.lineTo(25.5, 9.5);
    tri.lineTo(16, 24.5);
    tri.closeSubpath();
    // Rounded corners: stroke the outline with round joins in the edge colour,
    // then fill the same shape inset by the same stroke.
    p.setPen(QPen(edge, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tri);
    QLinearGradient g(0, 9, 0, 25);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(QPen(QBrush(g), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(tri);
    QPainterPath gloss;
    gloss.moveTo(8.5, 10.7);
    gloss.lineTo(23.5, 10.7);
    gloss.lineTo(20.6, 15.2);
    gloss.quadTo(16, 13.6, 11.4, 15.2);
    gloss.closeSubpath();
    QLinearGradient gg(0, 10.5, 0, 15.5);
    gg.setColorAt(0, QColor(255, 255, 255, 200));
    gg.setColorAt(1, QColor(255, 255, 255, 30));
    p.setPen(Qt::NoPen);
    p.fillPath(gloss, gg);
    return image;
}

// The gradient behind every menu icon.
void menuBackground(QPainter &p, int size)
{
    QLinearGradient g(0, 0, size, 0);
    g.setColorAt(0, QColor(150, 184, 232));
    g.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(QRect(0, 0, size, size), g);
}

void drawRoundSign(QPainter &p, bool plus)
{
    QRadialGradient face(7, 6.5, 9);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(208, 211, 217));
    p.setPen(QPen(QColor(112, 117, 126), 1));
    p.setBrush(face);
    p.drawEllipse(QPointF(9, 9), 7, 7);
    p.setPen(Qt::NoPen);
    const QColor sign(92, 96, 104);
    p.fillRect(QRectF(5, 8, 8, 2), sign);
    if (plus)
        p.fillRect(QRectF(8, 5, 2, 8), sign);
}

QImage menuIcon(int size, const std::function<void(QPainter&)>& draw, int scale = 1)
{
    QImage image(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.scale(scale, scale);
    menuBackground(p, size);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

void drawPower(QPainter &p)
{
    const QColor red(196, 40, 30);
    QPen pen(red, 2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(QPen(QColor(255, 255, 255, 150), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(3.5, 4.0, 11, 11), 125 * 16, 290 * 16);
    p.drawLine(QPointF(9, 2.5), QPointF(9, 8.5));
    p.setPen(pen);
    p.drawArc(QRectF(3.5, 4.0, 11, 11), 125 * 16, 290 * 16);
    p.drawLine(QPointF(9, 2.5), QPointF(9, 8.5));
}

void drawGear(QPainter &p)
{
    QPainterPath gear;
    const int teeth = 8;
    const QPointF c(9, 9);
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = (i - 0.5) * M_PI * 2 / (teeth * 4);
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? 7.8 : 5.6;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        i ? gear.lineTo(pt) : gear.moveTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 2.3, 2.3);
    gear = gear.subtracted(hole);
    QLinearGradient g(0, 1, 0, 17);
    g.setColorAt(0, QColor(226, 229, 234));
    g.setColorAt(1, QColor(122, 127, 137));
    p.setPen(QPen(QColor(74, 78, 88), 1));
    p.setBrush(g);
    p.drawPath(gear);
}

void drawTickBox(QPainter &p)
{
    QLinearGradient face(0, 4, 0, 15);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(222, 226, 232));
    p.setPen(QPen(QColor(104, 110, 122), 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(3.5, 4.5, 11, 11), 1.5, 1.5);
    p.setPen(QPen(QColor(30, 140, 36), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF tick;
    tick << QPointF(5.8, 9.6) << QPointF(8.4, 12.4) << QPointF(14.6, 3.4);
    p.drawPolyline(tick);
}

// A sheet of paper with a turned-down corner, in a box of `s` pixels.
void drawDocument(QPainter &p, qreal s, const QColor &accent)
{
    const qreal u = s / 16.0;
    const qreal l = 2.5 * u, r = 13.5 * u, t = 1.5 * u, b = 14.5 * u, fold = 3.5 * u;
    QPainterPath sheet;
    sheet.moveTo(l, t);
    sheet.lineTo(r - fold, t);
    sheet.lineTo(r, t + fold);
    sheet.lineTo(r, b);
    sheet.lineTo(l, b);
    sheet.closeSubpath();
    QLinearGradient g(l, t, r, b);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(226, 230, 238));
    p.setPen(QPen(QColor(112, 118, 132), std::max(1.0, u * 0.9)));
    p.setBrush(g);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r - fold, t);
    corner.lineTo(r - fold, t + fold);
    corner.lineTo(r, t + fold);
    p.setBrush(QColor(206, 212, 222));
    p.drawPath(corner);
    p.setPen(Qt::NoPen);
    const qreal line = std::max(1.0, std::round(u));
    for (int i = 0; i < 4; ++i) {
        const qreal y = std::round((6 + i * 2) * u);
        const qreal w = (i == 3 ? 5 : 8) * u;
        p.fillRect(QRectF(std::round(4 * u), y, w, line), i == 0 ? accent : QColor(150, 160, 178));
    }
}

void drawFolder(QPainter &p, qreal s)
{
    const qreal u = s / 16.0;
    const QColor edge(168, 118, 18);
    QPainterPath back;
    back.moveTo(1.5 * u, 3.5 * u);
    back.lineTo(6 * u, 3.5 * u);
    back.lineTo(7.5 * u, 5 * u);
    back.lineTo(14.5 * u, 5 * u);
    back.lineTo(14.5 * u, 13.5 * u);
    back.lineTo(1.5 * u, 13.5 * u);
    back.closeSubpath();
    p.setPen(QPen(edge, std::max(1.0, 0.9 * u)));
    p.setBrush(QColor(236, 184, 60));
    p.drawPath(back);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(2.5 * u, 6 * u, 11 * u, 4 * u));
    QPainterPath front;
    front.moveTo(1.5 * u, 7.5 * u);
    front.lineTo(14.5 * u, 7.5 * u);
    front.lineTo(14.5 * u, 13.5 * u);
    front.lineTo(1.5 * u, 13.5 * u);
    front.closeSubpath();
    QLinearGradient g(0, 7 * u, 0, 14 * u);
    g.setColorAt(0, QColor(255, 230, 130));
    g.setColorAt(1, QColor(242, 190, 54));
    p.setPen(QPen(edge, std::max(1.0, 0.9 * u)));
    p.setBrush(g);
    p.drawPath(front);
    p.setPen(QPen(QColor(255, 246, 200), std::max(1.0, 0.8 * u)));
    p.drawLine(QPointF(2.5 * u, 8.6 * u), QPointF(13.5 * u, 8.6 * u));
}

// A generic program icon: a rounded tile with a gloss and a white spark.
QImage drawAppIcon(int size, const QColor &top, const QColor &bottom)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = size / 32.0;
    const QRectF tile(2 * u + 0.5, 2 * u + 0.5, 28 * u - 1, 28 * u - 1);
    QLinearGradient g(0, tile.top(), 0, tile.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(bottom.darker(150), 1));
    p.setBrush(g);
    p.drawRoundedRect(tile, 6 * u, 6 * u);
    QPainterPath gloss;
    gloss.addRoundedRect(tile.adjusted(1.5, 1.5, -1.5, -tile.height() * 0.5), 5 * u, 5 * u);
    QLinearGradient gg(0, tile.top(), 0, tile.center().y());
    gg.setColorAt(0, QColor(255, 255, 255, 130));
    gg.setColorAt(1, QColor(255, 255, 255, 20));
    p.setPen(Qt::NoPen);
    p.fillPath(gloss, gg);
    // Four-pointed spark.
    const QPointF c(16 * u, 16.5 * u);
    QPainterPath spark;
    const qreal R = 8.5 * u, rr = 2.2 * u;
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4 - M_PI / 2;
        const qreal r = i % 2 ? rr : R;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        i ? spark.lineTo(pt) : spark.moveTo(pt);
    }
    spark.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0, 50), 1.2 * u));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(spark.translated(0, 0.6 * u));
    p.setPen(Qt::NoPen);
    p.drawPath(spark);
    return image;
}

QImage drawSampleIcon(int size)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // A sheet with a picture on it: reads as "a document" at any size.
    const QRectF sheet(5.5, 2.5, 21, 27);
    QPainterPath shape;
    shape.moveTo(sheet.topLeft());
    shape.lineTo(sheet.right() - 6, sheet.top());
    shape.lineTo(sheet.right(), sheet.top() + 6);
    shape.lineTo(sheet.bottomRight());
    shape.lineTo(sheet.bottomLeft());
    shape.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0, 40), 1.5));
    p.drawPath(shape.translated(0.6, 0.8));
    QLinearGradient paper(0, sheet.top(), 0, sheet.bottom());
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(1, QColor(228, 233, 241));
    p.setPen(QPen(QColor(108, 116, 132), 1));
    p.setBrush(paper);
    p.drawPath(shape);
    QPainterPath fold;
    fold.moveTo(sheet.right() - 6, sheet.top());
    fold.lineTo(sheet.right() - 6, sheet.top() + 6);
    fold.lineTo(sheet.right(), sheet.top() + 6);
    p.setBrush(QColor(208, 215, 226));
    p.drawPath(fold);
    // The picture: sky, sun, hills.
    const QRectF view(9, 11, 14, 11);
    QLinearGradient sky(0, view.top(), 0, view.bottom());
    sky.setColorAt(0, QColor(92, 160, 230));
    sky.setColorAt(1, QColor(190, 224, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(view);
    p.setBrush(QColor(255, 206, 64));
    p.drawEllipse(QPointF(19.5, 14.2), 1.8, 1.8);
    QPainterPath hills;
    hills.moveTo(view.left(), view.bottom());
    hills.lineTo(view.left(), 19);
    hills.quadTo(12.5, 15.5, 16, 19);
    hills.quadTo(19.5, 16.5, view.right(), 18.5);
    hills.lineTo(view.bottomRight());
    hills.closeSubpath();
    QLinearGradient grass(0, 16, 0, view.bottom());
    grass.setColorAt(0, QColor(120, 196, 80));
    grass.setColorAt(1, QColor(52, 140, 52));
    p.setBrush(grass);
    p.drawPath(hills);
    p.setPen(QPen(QColor(108, 116, 132), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(view);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 160, 178));
    p.drawRect(QRectF(9, 24.5, 14, 1.2));
    p.drawRect(QRectF(9, 7, 8, 1.2));
    return image;
}

// The application's icon: a little bar with three links and the reveal switch, drawn on a grid
// of 64 units at any size. Outlines keep at least a pixel's width; below 32 pixels the captions
// under the links are left out, as they would only blur.
QImage drawProgramIcon(int size = 64)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    const qreal pixel = 64.0 / size;
    const auto outline = [pixel](qreal width) { return std::max(width, pixel); };
    const QRectF tile(3.5, 3.5, 57, 57);
    QLinearGradient bg(0, tile.top(), 0, tile.bottom());
    bg.setColorAt(0, QColor(72, 132, 204));
    bg.setColorAt(1, QColor(22, 58, 124));
    p.setPen(QPen(QColor(14, 40, 92), outline(1)));
    p.setBrush(bg);
    p.drawRoundedRect(tile, 12, 12);

    // The bar, silver, across the upper half.
    const QRectF bar(8.5, 12.5, 47, 22);
    QLinearGradient metal(0, bar.top(), 0, bar.bottom());
    metal.setColorAt(0, QColor(250, 251, 253));
    metal.setColorAt(0.45, QColor(200, 205, 214));
    metal.setColorAt(0.72, QColor(184, 189, 199));
    metal.setColorAt(0.73, QColor(96, 102, 116));
    metal.setColorAt(1, QColor(70, 75, 88));
    p.setPen(QPen(QColor(30, 34, 44), outline(1)));
    p.setBrush(metal);
    p.drawRoundedRect(bar, 6, 6);
    const QColor links[] = {QColor(238, 120, 40), QColor(70, 176, 70), QColor(60, 130, 220)};
    for (int i = 0; i < 3; ++i) {
        const QRectF icon(13.5 + i * 13, 16.5, 10, 10);
        QLinearGradient g(0, icon.top(), 0, icon.bottom());
        g.setColorAt(0, links[i].lighter(140));
        g.setColorAt(1, links[i]);
        p.setPen(QPen(links[i].darker(160), outline(1)));
        p.setBrush(g);
        p.drawRoundedRect(icon, 2.5, 2.5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    for (int i = 0; i < 3 && size >= 32; ++i)
        p.drawRect(QRectF(14.5 + i * 13, 31, 8, 1.3));

    // The reveal switch, large, below.
    QPainterPath tri;
    tri.moveTo(20, 41);
    tri.lineTo(44, 41);
    tri.lineTo(32, 55);
    tri.closeSubpath();
    QLinearGradient g(0, 41, 0, 55);
    g.setColorAt(0, QColor(170, 244, 130));
    g.setColorAt(1, QColor(36, 150, 46));
    p.setPen(QPen(QColor(14, 74, 22), outline(2.4), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tri);
    p.setPen(QPen(QBrush(g), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(tri);

    // A gloss over the top of the tile.
    QPainterPath gloss;
    gloss.addRoundedRect(tile.adjusted(1.5, 1.5, -1.5, -34), 10.5, 10.5);
    QLinearGradient gg(0, tile.top(), 0, tile.top() + 23);
    gg.setColorAt(0, QColor(255, 255, 255, 90));
    gg.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.fillPath(gloss, gg);
    return image;
}

// ---------------------------------------------------------------- windows

QImage drawSettingsBackground()
{
    QImage image(238, 271, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient across(0, 0, 238, 0);
    across.setColorAt(0, QColor(250, 251, 252));
    across.setColorAt(0.55, QColor(240, 242, 245));
    across.setColorAt(0.85, QColor(222, 225, 231));
    across.setColorAt(1, QColor(188, 193, 203));
    p.fillRect(image.rect(), across);
    QLinearGradient down(0, 0, 0, 271);
    down.setColorAt(0, QColor(255, 255, 255, 90));
    down.setColorAt(0.3, QColor(255, 255, 255, 0));
    down.setColorAt(1, QColor(120, 130, 150, 30));
    p.fillRect(image.rect(), down);
    p.fillRect(QRect(0, 0, 238, 1), QColor(255, 255, 255));
    p.fillRect(QRect(237, 0, 1, 271), QColor(160, 166, 178));
    return image;
}

// A sunken well around a control the skin window lays over the background.
void drawWell(QPainter &p, const QRect &r)
{
    const QRectF o = QRectF(r).adjusted(-1.5, -1.5, 1.5, 1.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawRoundedRect(o.adjusted(-1, -1, 1, 1), 3.5, 3.5);
    p.setPen(QPen(QColor(62, 68, 80, 220), 1));
    p.drawRoundedRect(o, 2.5, 2.5);
    p.fillRect(QRectF(r), QColor(246, 247, 249));
}

QImage drawSkinBackground(const BarStyle &s, const QImage &emblem)
{
    const QSize size(381, 176); // one row more than the window shows, as the picture stands one row up
    const int strip = 141; // the buttons' band starts here
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The bar's own plate, stretched over the upper part, and its band below.
    QLinearGradient metal(0, 0, 0, strip);
    metal.setStops(s.plate);
    p.fillRect(QRect(0, 0, size.width(), strip), metal);
    QLinearGradient sheen(0, 0, 0, 50);
    sheen.setColorAt(0, s.sheen);
    sheen.setColorAt(1, alpha(s.sheen, 0));
    p.fillRect(QRect(0, 0, size.width(), 50), sheen);
    QLinearGradient band(0, strip, 0, size.height());
    band.setStops(s.band);
    p.fillRect(QRect(0, strip, size.width(), size.height() - strip), band);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, strip - 2, size.width(), 1), alpha(s.ledge, s.ledge.alpha() / 2));
    p.fillRect(QRect(0, strip - 1, size.width(), 1), s.ledge);
    p.fillRect(QRect(0, strip, size.width(), 1), alpha(s.ledge, s.ledge.alpha() * 2 / 5));
    p.fillRect(QRect(0, 0, size.width(), 1), s.innerTop);
    p.fillRect(QRect(0, size.height() - 1, size.width(), 1), s.outlineBottom);
    p.setRenderHint(QPainter::Antialiasing);
    drawWell(p, QRect(5, 5, 261, 136));
    drawWell(p, QRect(275, 5, 101, 136));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(347, 146, 24, 24), emblem);
    return image;
}

// ---------------------------------------------------------------- preview

QImage previewHighlight, previewSwitch;
std::vector<QImage> previewIcons;

struct Look {
    QString font;
    int fontSize;
    QColor caption;
    int iconTop;
    int step;
};

// Lays the bar pictures out the way the bar window does, over `key`.
QImage composePlate(const BarPictures &bar, QRgb key, int links, int step = 50, bool areaSqueeze = false)
{
    QImage window(176 + step * links, 63, QImage::Format_ARGB32_Premultiplied);
    window.fill(key);
    QPainter p(&window);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.save();
    p.setClipRect(QRect(8, -1, 53, 65));
    p.drawImage(QPoint(8, -1), bar.left);
    p.restore();
    // Which smooth squeeze the program uses is not ours to know: check both.
    if (areaSqueeze)
        p.drawImage(QPoint(61, -1), bar.middle.transformed(QTransform::fromScale((60.0 + step * links) / 22, 61.0 / 63),
                                                           Qt::SmoothTransformation));
    else
        p.drawImage(QRect(61, -1, 60 + step * links, 61), bar.middle);
    const QRect rightBox(121 + step * links, -1, 46, 61);
    p.setClipRect(rightBox);
    p.drawImage(QPoint(rightBox.x() + (46 - 58) / 2, rightBox.y() + (61 - 63) / 2), bar.right);
    p.end();
    return window.convertToFormat(QImage::Format_ARGB32);
}

// Adds, roughly, what the program lays on the bar: scroll bar, level and its
// caption, the links with their captions, the switch.
QImage decorate(QImage window, int links, const Look &look, int hovered)
{
    const int step = look.step;
    QPainter p(&window);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 124, 132), 1));
    p.setBrush(QColor(232, 234, 238));
    p.drawRect(QRectF(30.5, 12.5, 70, 10));
    p.setBrush(QColor(150, 156, 168));
    p.setPen(QPen(QColor(96, 100, 110), 1));
    p.drawRoundedRect(QRectF(52.5, 13.5, 18, 8), 2, 2);
    QLinearGradient cyl(0, 25, 0, 37);
    cyl.setColorAt(0, QColor(120, 10, 10));
    cyl.setColorAt(0.35, QColor(255, 110, 100));
    cyl.setColorAt(1, QColor(110, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(cyl);
    p.drawRoundedRect(QRectF(35, 25, 63, 12), 4, 6);
    p.setBrush(QColor(60, 20, 20, 120));
    p.drawRoundedRect(QRectF(80, 25, 18, 12), 4, 6);
    QFont small(QStringLiteral("Liberation Serif"));
    small.setPointSizeF(6.75);
    p.setFont(small);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(QRect(40, 41, 80, 12), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Volume 75%"));

    static const char *names[] = {"documents", "pictures", "editor", "music"};
    QFont f(look.font);
    f.setPointSizeF(look.fontSize);
    p.setFont(f);
    for (int i = 0; i < links; ++i) {
        const int x = 117 + step * i;
        if (i == hovered)
            p.drawImage(QPoint(x - 8, look.iconTop - 8), previewHighlight);
        p.drawImage(QRect(x, look.iconTop, 32, 32), previewIcons[i % previewIcons.size()]);
        p.setPen(look.caption);
        p.drawText(QRect(x + 16 - step / 2, 46, step, 14), Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(names[i % 4]));
    }
    p.drawImage(QPoint(111 + step * links, 8), previewSwitch);
    p.end();
    return window;
}

// The largest channel difference across the joints of the pieces, so that a
// step where they meet shows up as a number as well as in the pictures.
int seam(const QImage &window)
{
    int worst = 0;
    for (int joint : {61, 121})
        for (int y = 0; y < 60; ++y) {
            const QRgb a = window.pixel(joint - 2, y), b = window.pixel(joint - 1, y), c = window.pixel(joint, y),
                       d = window.pixel(joint + 1, y);
            for (int shift : {0, 8, 16}) {
                auto ch = [&](QRgb v) { return int(v >> shift & 0xff); };
                // Only the jump at the joint beyond what its neighbours show.
                const int jump = std::abs(ch(c) - ch(b)) - std::max(std::abs(ch(b) - ch(a)), std::abs(ch(d) - ch(c)));
                worst = std::max(worst, jump);
            }
        }
    return worst;
}

QImage desktop(int w, int h)
{
    QImage d(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Evening sky over hills, with a checker to show holes.
            const qreal t = qreal(y) / h;
            QColor c = mix(QColor(40, 70, 140), QColor(250, 160, 90), t);
            if (y > h * 0.6 + 8 * std::sin(x / 23.0))
                c = QColor(40, 90, 50);
            if (((x / 6) + (y / 6)) % 2)
                c = c.lighter(112);
            d.setPixel(x, y, c.rgb());
        }
    return d;
}

// Replaces the key colour by a desktop, as the window system would.
QImage seeThrough(const QImage &window, QRgb key)
{
    QImage out = window;
    const QImage d = desktop(window.width(), window.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (opaque(out.pixel(x, y)) == opaque(key))
                out.setPixel(x, y, d.pixel(x, y));
    return out;
}

QImage stack(const std::vector<QImage> &rows, int gap, int scale)
{
    int w = 0, h = 0;
    for (const QImage &r : rows) {
        w = std::max(w, r.width());
        h += r.height() + gap;
    }
    QImage sheet(w + 2 * gap, h + gap, QImage::Format_ARGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter p(&sheet);
    int y = gap;
    for (const QImage &r : rows) {
        p.drawImage(gap, y, r);
        y += r.height() + gap;
    }
    p.end();
    return sheet.scaled(sheet.size() * scale);
}

void writePreview(const QString &dir, const QString &name, const BarPictures &bar, const std::vector<QRgb> &keys,
                  const Look &look)
{
    auto path = [&](const char *suffix) { return dir + QLatin1Char('/') + name + QLatin1String(suffix); };
    std::vector<QImage> rows;
    for (size_t i = 0; i < keys.size(); ++i)
        rows.push_back(decorate(composePlate(bar, keys[i], 3, look.step), 3, look, i == 1 ? 1 : -1));
    const QImage shown = seeThrough(decorate(composePlate(bar, keys[0], 3, look.step), 3, look, 2), keys[0]);
    rows.push_back(shown);
    // Hidden: only the lowest eight rows are on the screen.
    rows.push_back(shown.copy(0, 55, shown.width(), 8));
    const QImage empty = decorate(composePlate(bar, keys[0], 0), 0, look, -1);
    rows.push_back(empty);
    stack(rows, 6, 1).save(path(".png"));
    stack({rows[0], rows[1], rows[keys.size()]}, 4, 3).save(path("-x3.png"));
    const QImage plain = composePlate(bar, keys[0], 0), area = composePlate(bar, keys[0], 0, 50, true);
    stack({plain, area, empty}, 2, 5).save(path("-empty-x5.png"));
    std::printf("%s: joints differ by at most %d (bilinear squeeze), %d (area squeeze)\n", qPrintable(name),
                seam(plain), seam(area));
}

// Mock controls over the two window backgrounds, to judge them with content.
void writeWindowPreviews(const QString &dir, const QImage &settings, const QImage &skinWindow, const BarPictures &bar)
{
    QImage a = settings.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&a);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8);
    p.setFont(f);
    const char *lines[] = {"Start with the system", "Hide the bar", "Show captions", "Reveal on hover",
                           "Always on top", "Sound on start"};
    for (int i = 0; i < 6; ++i) {
        const QRectF box(12.5, 14.5 + i * 24, 12, 12);
        p.setPen(QPen(QColor(110, 116, 128), 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
        if (i % 2 == 0) {
            p.setPen(QPen(QColor(30, 30, 30), 1.6));
            p.drawPolyline(QPolygonF({QPointF(15, 20.5 + i * 24), QPointF(18, 23.5 + i * 24), QPointF(22.5, 16.5 + i * 24)}));
        }
        p.setPen(Qt::black);
        p.drawText(QPointF(32, 25 + i * 24), QString::fromLatin1(lines[i]));
    }
    p.setPen(QPen(QColor(110, 116, 128), 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(12.5, 170.5, 210, 22), 3, 3);
    p.setPen(Qt::black);
    p.drawText(QPointF(18, 185), QStringLiteral("Hour colours: automatic"));
    for (int i = 0; i < 2; ++i) {
        const QRectF b(60.5 + i * 85, 236.5, 75, 24);
        QLinearGradient g(0, b.top(), 0, b.bottom());
        g.setColorAt(0, QColor(252, 252, 253));
        g.setColorAt(1, QColor(218, 222, 228));
        p.setPen(QPen(QColor(120, 126, 138), 1));
        p.setBrush(g);
        p.drawRoundedRect(b, 3, 3);
        p.setPen(Qt::black);
        p.drawText(b, Qt::AlignCenter, i ? QStringLiteral("Cancel") : QStringLiteral("OK"));
    }
    p.end();

    QImage b = skinWindow.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    p.begin(&b);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(f);
    p.fillRect(QRect(5, 5, 261, 136), Qt::white);
    p.fillRect(QRect(6, 24, 259, 17), QColor(52, 116, 204));
    const char *names[] = {"Silver", "Graphite", "Ocean", "Amber"};
    for (int i = 0; i < 4; ++i) {
        p.setPen(i == 1 ? Qt::white : Qt::black);
        p.drawText(QPointF(10, 19 + i * 17), QString::fromLatin1(names[i]));
    }
    p.fillRect(QRect(275, 5, 101, 136), QColor(60, 60, 60));
    p.drawImage(QPoint(275, 5 + 30), bar.left, QRect(0, 0, 81, 63));
    p.drawImage(QPoint(275 + 81, 5 + 30), bar.middle, QRect(0, 0, 20, 63));
    p.drawImage(QPoint(300, 48), previewIcons[0]);
    for (int i = 0; i < 3; ++i) {
        const QRectF btn(120.5 + i * 87, 145.5, 80, 24);
        QLinearGradient g(0, btn.top(), 0, btn.bottom());
        g.setColorAt(0, QColor(252, 252, 253));
        g.setColorAt(1, QColor(218, 222, 228));
        p.setPen(QPen(QColor(96, 102, 114), 1));
        p.setBrush(g);
        p.drawRoundedRect(btn, 3, 3);
        p.setPen(Qt::black);
        const char *labels[] = {"Apply", "OK", "Cancel"};
        p.drawText(btn, Qt::AlignCenter, QString::fromLatin1(labels[i]));
    }
    p.end();
    stack({a}, 6, 2).save(dir + QStringLiteral("/settings-window.png"));
    stack({b}, 6, 2).save(dir + QStringLiteral("/skin-window.png"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString previewDir;
    if (args.size() == 3 && args[0] == QStringLiteral("--preview")) {
        previewDir = args[1];
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: drawpictures [--preview DIR] RESOURCES_DIR\n");
        return 2;
    }
    const QString root = args[0];
    const std::vector<Skin> skins = {graphiteSkin(), oceanSkin(), amberSkin()};

    for (QRgb c : programKeys)
        keyColours.insert(opaque(c));
    for (const Skin &k : skins)
        for (const QColor &c : k.hours)
            keyColours.insert(opaque(c.rgb()));

    const QString pictures = root + QStringLiteral("/pictures");
    QDir().mkpath(pictures);
    auto out = [&](const char *name) { return pictures + QLatin1Char('/') + QLatin1String(name); };

    const BarPictures bar = drawBar(silverStyle());
    const QImage highlight = drawHighlight();
    // The bar's pictures, its highlight, switches and menu glyphs also come drawn for a
    // screen of two pixels to one ("@2x"), which the program takes on such a screen.
    for (const int scale : {1, 2}) {
        auto named = [&](const char* name) {
            const QString file = scale == 1 ? QString::fromLatin1(name) + QStringLiteral(".png")
                                            : QString::fromLatin1(name) + QStringLiteral("@2x.png");
            return pictures + QLatin1Char('/') + file;
        };
        const BarPictures drawn = scale == 1 ? bar : drawBar(silverStyle(), scale);
        save(drawn.left, named("bar-left"));
        save(drawn.middle, named("bar-middle"));
        save(drawn.right, named("bar-right"));
        save(scale == 1 ? highlight : drawHighlight(scale), named("highlight"));
        save(drawSwitch(true, scale), named("switch-on"));
        save(drawSwitch(false, scale), named("switch-off"));
        save(menuIcon(
                 18, [](QPainter& p) { drawRoundSign(p, true); }, scale),
             named("menu-add"), false);
        save(menuIcon(
                 16, [](QPainter& p) { drawDocument(p, 16, QColor(60, 120, 210)); }, scale),
             named("menu-file"));
        save(menuIcon(
                 16, [](QPainter& p) { drawFolder(p, 16); }, scale),
             named("menu-folder"));
        save(menuIcon(18, drawPower, scale), named("menu-power"), false);
        save(menuIcon(18, drawGear, scale), named("menu-skin"), false);
        save(menuIcon(18, drawTickBox, scale), named("menu-settings"), false);
        save(menuIcon(
                 18, [](QPainter& p) { drawRoundSign(p, false); }, scale),
             named("menu-close"), false);
        save(menuIcon(
                 18, [](QPainter& p) { drawRoundSign(p, false); }, scale),
             named("menu-delete"), false);
    }
    save(drawSettingsBackground(), out("settings-background.png"));
    save(drawSkinBackground(silverStyle(), drawProgramIcon()), out("skin-background.png"));
    save(drawSampleIcon(32), out("sample-icon-32.png"));
    save(drawSampleIcon(48), out("sample-icon-48.png"));
    save(drawProgramIcon(), out("trellane.png"));
    // The icon in the sizes that desktops ask the hicolor theme for.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = root + QStringLiteral("/desktop/icons/%1x%1/apps").arg(size);
        QDir().mkpath(folder);
        save(drawProgramIcon(size), folder + QStringLiteral("/trellane.png"));
    }

    for (const Skin &k : skins)
        writeSkin(k, root + QStringLiteral("/skins"));

    if (!previewDir.isEmpty()) {
        QDir().mkpath(previewDir);
        previewHighlight = highlight;
        previewSwitch = drawSwitch(true);
        previewIcons.push_back(drawSampleIcon(32));
        QImage folder = blank(32, 32);
        QPainter p(&folder);
        p.setRenderHint(QPainter::Antialiasing);
        drawFolder(p, 32);
        p.end();
        previewIcons.push_back(folder);
        previewIcons.push_back(drawAppIcon(32, QColor(255, 160, 80), QColor(214, 70, 30)));
        writeWindowPreviews(previewDir, drawSettingsBackground(), drawSkinBackground(silverStyle(), drawProgramIcon()), bar);
        const std::vector<QRgb> &k = programKeys;
        writePreview(previewDir, QStringLiteral("silver"), bar, {k[0], k[3], k[4], k[7], k[10], k[15]},
                     {QStringLiteral("Liberation Serif"), 7, Qt::white, 11, 50});
        for (const Skin &skin : skins) {
            std::vector<QRgb> hours;
            for (int h : {0, 6, 12, 17, 20})
                hours.push_back(skin.hours[h].rgb());
            writePreview(previewDir, skin.bar.name.toLower(), drawBar(skin.bar), hours,
                         {skin.font, skin.fontSize, skin.caption, skin.iconTop, skin.step});
        }
    }
    if (failures)
        return 1;
    std::printf("no visible pixel in any of the %zu key colours\n", keyColours.size());
    return 0;
}
