#include "panel/droppedlinks.h"

#include "platform/rtl/errors.h"
#include "store/linksfile.h"

#include <QString>

#include <algorithm>

namespace panel {

namespace {

[[noreturn]] void refuse(QByteArrayView item)
{
    throw platform::Exception(
        QStringLiteral("Only local files and folders can be added as links, not \"%1\"")
            .arg(QString::fromUtf8(item)));
}

// file:///path, file://localhost/path or file:/path; a URL naming another host is no file
// of this computer.
QByteArray localPath(QByteArrayView url, const PathKindOf& kindOf)
{
    const auto lower = [](QByteArrayView text) { return text.toByteArray().toLower(); };
    constexpr QByteArrayView scheme = "file:";
    if (!url.startsWith(scheme) && lower(url.first(std::min(url.size(), scheme.size()))) != scheme)
        refuse(url);
    QByteArrayView rest = url.sliced(scheme.size());
    if (rest.startsWith("//")) {
        rest = rest.sliced(2);
        const qsizetype slash = rest.indexOf('/');
        const QByteArrayView host = slash < 0 ? rest : rest.first(slash);
        if (!host.isEmpty() && lower(host) != "localhost")
            refuse(url);
        rest = slash < 0 ? QByteArrayView() : rest.sliced(slash);
    }
    // A query or a fragment is no part of the file's name, in which '?' and '#' come
    // percent-encoded.
    for (const char end : {'?', '#'}) {
        if (const qsizetype at = rest.indexOf(end); at >= 0)
            rest = rest.first(at);
    }
    if (!rest.startsWith('/'))
        refuse(url);
    QByteArray path = QByteArray::fromPercentEncoding(rest.toByteArray());
    // A folder may come with a slash at its end; the link names the folder itself.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    store::checkStorable(path);
    if (kindOf(path) == platform::PathKind::Other)
        refuse(url);
    return path;
}

} // namespace

QList<QByteArray> droppedLinkPaths(QByteArrayView uriList, const PathKindOf& kindOf)
{
    QList<QByteArray> paths;
    for (QByteArrayView line : uriList.toByteArray().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        paths.append(localPath(line, kindOf));
    }
    return paths;
}

std::optional<Qt::DropAction> dropActionFor(Qt::DropActions offered)
{
    if (offered.testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    if (offered.testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    return std::nullopt;
}

} // namespace panel
