#pragma once

#include "platform/vcl/tform.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QFrame;
class QPushButton;

namespace panel {
class TForm1;
}

namespace platform {
class TImage;
class TLabel;
class TListBox;
} // namespace platform

namespace dialogs {

// The skin window: lists the skin catalogue, previews the active skin and any complete skin
// the user selects, adds folders to the catalogue and makes a row the active skin. It edits
// skins.dat and skin.dat only; the bar takes a new skin from them by itself.
class TForm4 : public platform::TForm {
public:
    explicit TForm4(panel::TForm1& form1);

    // Design controls, bottom to top.
    QFrame* Bevel1;
    platform::TImage* Image3;
    platform::TImage* Image1;
    platform::TImage* Image2;
    platform::TLabel* Label1;
    platform::TLabel* Label2;
    platform::TListBox* ListBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    // The folder chosen most recently in the folder dialog during this run; the dialog
    // starts there.
    QString LastSkinFolder;

    // Asks for a folder: the prompt, then the folder to start at (empty for the root). Gives
    // the chosen folder's full path, or nothing when the user cancels. Tests answer here
    // instead of the system's folder dialog.
    using FolderDialog =
        std::function<std::optional<QString>(const QString& prompt, const QString& start)>;
    FolderDialog selectDirectory;

    void Button3Click(QObject* sender); // reload
    void ListBox1Click(QObject* sender);
    void Button2Click(QObject* sender); // "Добавить"
    void Button1Click(QObject* sender); // "Сохранить"
    void FormActivate(QObject* sender) override;

protected:
    void FormShow(QObject* sender) override;

private:
    void createDesign();
    void preview(const QString& folder);

    panel::TForm1& Form1;
};

} // namespace dialogs
