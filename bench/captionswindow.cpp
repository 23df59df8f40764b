// What text costs any bar: the bare window grown to the bar's size with 51 links, drawing the
// links' captions where the bar draws them, in the font the bar draws them in. Not a floor for
// the bar's budgets (those are set against the bare window); it shows how much of the bar's
// start-up and memory above the bare window any window that shows captions would have.
//
//   trellane_captions_window LINKS_FILE     one path a line, as links.dat holds them
#include "panel/design.h"
#include "panel/layoutsettings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

// The bar's places (headers only: the window links nothing of the program). A caption here is
// the first ten letters of the file's name, as long as the bar's, without its padding.
using panel::kCaptionTop;
using panel::kFirstCaptionLeft;
const int kTileStep = panel::LayoutSettings::defaults().TileStep;
constexpr int kCaptionLength = 10;

class CaptionsWindow : public QWidget {
public:
    explicit CaptionsWindow(QStringList captions)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_captions(std::move(captions))
    {
        setWindowTitle(QStringLiteral("captions"));
        // The bar's caption font as it stands in for the designed one: FreeSans at 7 points,
        // narrowed to 90 %, set glyph by glyph.
        QFont font(QStringLiteral("FreeSans"));
        font.setPointSize(7);
        font.setStretch(90);
        font.setKerning(false);
        font.setStyleStrategy(QFont::PreferNoShaping);
        setFont(font);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));
        painter.setPen(Qt::black);
        const int height = fontMetrics().height();
        for (int i = 0; i < m_captions.size(); ++i) {
            const QRect box(kFirstCaptionLeft + i * kTileStep, kCaptionTop, kTileStep, height);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, m_captions[i]);
        }
    }

private:
    QStringList m_captions;
};

QStringList captionsOf(const QString& linksFile)
{
    QStringList captions;
    QFile file(linksFile);
    if (!file.open(QIODevice::ReadOnly))
        return captions;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.trimmed());
        if (!path.isEmpty())
            captions << QFileInfo(path).fileName().left(kCaptionLength).toLower();
    }
    return captions;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList captions = captionsOf(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    CaptionsWindow window(captions);
    const int width = panel::kDesignWidth + kTileStep * static_cast<int>(captions.size());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : width;
    window.setGeometry((screenWidth - width) / 2, panel::HiddenTop, width, panel::kDesignHeight);
    window.show();
    return QApplication::exec();
}
