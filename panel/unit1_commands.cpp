// The commands of the bar: opening, marking, adding and deleting links, and the menu.
#include "panel/unit1.h"

#include "dialogs/unit2.h"
#include "dialogs/unit3.h"
#include "dialogs/unit4.h"
#include "platform/rtl/errors.h"
#include "platform/system/shell.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/ttimer.h"
#include "store/datadir.h"
#include "store/linksfile.h"

namespace panel {

void TForm1::Image2Click(QObject* sender)
{
    const int tile = static_cast<platform::TImage*>(sender)->tag;
    shell->open(LinkPaths.at(static_cast<std::size_t>(tile)));
}

void TForm1::Image2MouseMove(QObject* sender, Qt::KeyboardModifiers, int, int)
{
    const auto* tile = static_cast<platform::TImage*>(sender);
    restartHoldTime();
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
    store::appendLink(DataDir, path);
    MakeLinkTile(path);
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
    store::removeLink(DataDir, CurrentLink);
    shell->startDetached(store::dataFilePath(DataDir, QStringLiteral("Trellane")));
    close();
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
