#pragma once

#include "platform/rtl/filestate.h"
#include "platform/vcl/tform.h"

#include <QColor>
#include <QString>

class QFrame;
class QPushButton;

namespace panel {
class TForm1;
}

namespace platform {
class TEdit;
class TImage;
class TLabel;
class TTrackBar;
} // namespace platform

namespace dialogs {

// The settings window: the bar's opacity, hold time and response time. Every change takes
// effect on the bar at once and is written to option.cfg at once; there is no OK step.
class TForm3 : public platform::TForm {
public:
    explicit TForm3(panel::TForm1& form1);

    // Design controls, bottom to top.
    QFrame* Bevel2;
    platform::TImage* Image1;
    platform::TLabel* Label1;
    platform::TLabel* Label2;
    platform::TLabel* Label3;
    platform::TLabel* Label4;
    platform::TLabel* Label5;
    platform::TLabel* Label6;
    platform::TLabel* Label7;
    platform::TLabel* Label8;
    platform::TLabel* Label9;
    platform::TLabel* Label10;
    platform::TLabel* Label11;
    QFrame* Bevel1;
    platform::TTrackBar* Proz1;
    QPushButton* Save1;
    platform::TEdit* Edit1;
    platform::TTrackBar* vrem1;
    platform::TEdit* Edit2;

    void FormShow(QObject* sender) override;
    void FormActivate(QObject* sender) override;
    void FormClose(QObject* sender) override;
    void Proz1Change(QObject* sender);
    void Edit1Change(QObject* sender);
    void vrem1Change(QObject* sender);
    void Edit2Change(QObject* sender);
    void Save1Click(QObject* sender);

    // Shows what option.cfg holds now where it changed on disk since the window last read or
    // wrote it (another program, an editor), so that no later save writes back old values.
    void takeUpFileChange();

private:
    // The control whose change is being saved: it keeps what the user gave it.
    enum class Field { None, Opacity, HoldTime, ResponseTime };

    void createDesign();
    void colourCaptions();
    void save(Field changed);
    void takeUpFileChange(Field keep);
    QString holdTimeToWrite() const;

    panel::TForm1& Form1;
    platform::FileState m_fileSeen; // option.cfg as the window last read or wrote it
    bool m_takingUp = false;
};

} // namespace dialogs
