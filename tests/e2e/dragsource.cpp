// A drag source as a file manager is one: a window titled "dragsource" at the place given,
// which, when pressed, drags its command line's URLs (as text/uri-list, each argument's bytes
// as they are, lines ended by CR LF) and offers to copy or to link them. It prints a line
// whenever the target under the pointer answers with another action ("copy", "link" or
// "ignore"), so a test knows when a release there is a drop, and exits once the drag is over
// and the target has said that it is done with the data (or after a minute).
//
//     dragsource X Y URL...
//
// An argument @FILE stands for the URL that FILE holds: the system limits one argument to
// 128 KiB.
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

const char* actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "copy";
    case Qt::LinkAction:
        return "link";
    case Qt::MoveAction:
        return "move";
    default:
        return "ignore";
    }
}

// Hands over the list's bytes as they are: QMimeData::setData would parse a text/uri-list
// into URLs and give back their UTF-8 form, a name that is no UTF-8 turned into U+FFFD.
class RawUriList : public QMimeData {
public:
    explicit RawUriList(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override
    {
        return format == QLatin1String("text/uri-list") ? QVariant(m_bytes) : QVariant();
    }

private:
    QByteArray m_bytes;
};

class Source : public QWidget {
public:
    explicit Source(QByteArray uriList) : m_uriList(std::move(uriList)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        drag->setMimeData(new RawUriList(m_uriList));
        // The target fetches the data after the drop, from this program: it must not end yet.
        QObject::connect(drag, &QObject::destroyed, qApp, &QApplication::quit);
        QTimer::singleShot(60000, qApp, &QApplication::quit);
        QObject::connect(drag, &QDrag::actionChanged, drag, [](Qt::DropAction action) {
            std::printf("%s\n", actionName(action));
            std::fflush(stdout);
        });
        drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    }

private:
    QByteArray m_uriList;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: dragsource X Y URL...\n");
        return 2;
    }
    QByteArray uriList;
    for (int i = 3; i < argc; ++i) {
        QByteArray url(argv[i]);
        if (url.startsWith('@')) {
            QFile file(QString::fromLocal8Bit(url.mid(1)));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "dragsource: cannot read %s\n", argv[i] + 1);
                return 2;
            }
            url = file.readAll();
        }
        uriList += url + "\r\n";
    }
    Source source(uriList);
    source.setWindowTitle(QStringLiteral("dragsource"));
    source.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), 200, 120);
    QPalette palette = source.palette();
    palette.setColor(QPalette::Window, QColor(200, 60, 60));
    source.setPalette(palette);
    source.setAutoFillBackground(true);
    source.show();
    return app.exec();
}
