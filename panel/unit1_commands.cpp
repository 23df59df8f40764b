// The commands of the bar: opening, marking, adding and deleting links, and the menu.
#include "panel/unit1.h"

#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "platform/rtl/errorreport.h"
#include "platform/rtl/errors.h"
#include "platform/system/shell.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/ttimer.h"
#include "store/datadir.h"
#include "store/linksfile.h"

#include <QFile>

namespace panel {

void TForm1::Image2Click(QObject* sender)
{
    const int tile = static_cast<platform::TImage*>(sender)->tag;
    // The desktop may find no application for it, also after this handler has ended.
    shell->open(LinkPaths.at(static_cast<std::size_t>(tile)),
                [](const QString& message) { platform::reportError(message); });
}

void TForm1::Image2MouseMove(QObject* sender, Qt::KeyboardModifiers, int, int)
{
    restartHoldTime();
    markTile(static_cast<platform::TImage*>(sender));
}

// A menu can open on a tile that the pointer never moved over: it rested there while an
// earlier menu was dismissed. The tile under the menu is the one its command acts on.
void TForm1::Image2ContextPopup(QObject* sender)
{
    markTile(static_cast<platform::TImage*>(sender));
}

void TForm1::markTile(const platform::TImage* tile)
{
    Image11->move(tile->x() - kHighlightOffset, Image11->y());
    CurrentLink = tile->tag;
}

void TForm1::SpeedButton1Click(QObject*)
{
    QString path;
    if (AddFromFolder)
        path = dialogs::PendingFolder;
    else if (executeOpenDialog())
        path = m_chosenFile;
    AddFromFolder = false;
    if (path.isEmpty())
        return;
    ensureRoomForTile(); // before the file grows by a line that no tile would show
    const QByteArray line = QFile::encodeName(path);
    store::appendLink(DataDir, line);
    MakeLinkTile(line);
}

bool TForm1::executeOpenDialog()
{
    if (!OD1.Execute())
        return false;
    m_chosenFile = OD1.FileName();
    return true;
}

void TForm1::N5Click(QObject*)
{
    AddFromFolder = true;
    folderChooser().ShowModal();
}

void TForm1::N3Click(QObject*)
{
    const platform::StringList links = store::removeLink(
        DataDir, CurrentLink, LinkPaths.at(static_cast<std::size_t>(CurrentLink)));
    const QString failure = shell->startDetached(
        QFile::encodeName(store::dataFilePath(DataDir, QStringLiteral("Trellane"))));
    if (failure.isEmpty()) {
        close();
        return;
    }
    // No new bar takes over: this one stays, and shows the list as it now is.
    rebuildTiles(links.lines());
    throw platform::Exception(failure);
}

void TForm1::N2Click(QObject*)
{
    close();
}

void TForm1::N6Click(QObject*)
{
    settingsWindow().ShowModal();
    Timer1->setEnabled(false);
}

void TForm1::N7Click(QObject*)
{
    skinWindow().ShowModal();
}

// The windows cost start-up time and memory, and most runs never open them.
template <typename Window>
static Window& windowOf(Window*& pointer, std::unique_ptr<Window>& owner, TForm1& form1)
{
    if (!pointer) {
        owner = std::make_unique<Window>(form1);
        pointer = owner.get();
    }
    return *pointer;
}

dialogs::TForm2& TForm1::folderChooser()
{
    return windowOf(Form2, m_form2, *this);
}

dialogs::TForm3& TForm1::settingsWindow()
{
    return windowOf(Form3, m_form3, *this);
}

dialogs::TForm4& TForm1::skinWindow()
{
    return windowOf(Form4, m_form4, *this);
}

} // namespace panel
