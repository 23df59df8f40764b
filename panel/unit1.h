#pragma once

#include "panel/design.h"
#include "panel/keyboardframe.h"
#include "panel/layoutsettings.h"
#include "panel/linkcaption.h"
#include "platform/vcl/colorkey.h"
#include "platform/vcl/topendialog.h"
#include "store/optionsfile.h"
#include "volume/volumedevice.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace platform {
class FileIcons;
class PointerMotionWatch;
class Shell;
class TCheckBox;
class TImage;
class TLabel;
class TProgressCyl;
class TScrollBar;
class TTimer;
} // namespace platform

namespace volume {
class TVolumeControl;
}

namespace dialogs {
class TForm2;
class TForm3;
class TForm4;
} // namespace dialogs

namespace panel {

// The bar. Its handlers keep the names of its design; each does a few steps and leaves the
// arithmetic to small functions (geometry, slides, captions, hourly colour).
class TForm1 : public QWidget {
public:
    // The sound devices are the system's unless a test brings its own.
    explicit TForm1(
        std::unique_ptr<volume::VolumeDevices> soundDevices = volume::createSystemVolumeDevices());
    ~TForm1() override;

    // The other windows. Each is made the first time it is needed and then kept (hidden
    // between openings, as it keeps its state); a test may put its own here beforehand.
    dialogs::TForm2* Form2 = nullptr;
    dialogs::TForm3* Form3 = nullptr;
    dialogs::TForm4* Form4 = nullptr;
    dialogs::TForm2& folderChooser();
    dialogs::TForm3& settingsWindow();
    dialogs::TForm4& skinWindow();
    // Where links are opened and the program restarted; tests put a recorder here.
    platform::Shell* shell;

    // Design controls, in creation order.
    platform::TImage* Image13;
    platform::TImage* Image12;
    platform::TImage* Image1;
    platform::TImage* Image11;
    platform::TProgressCyl* ProgressCyl2;
    platform::TImage* Image22;
    platform::TLabel* Label2;
    platform::TImage* Image3;
    platform::TScrollBar* ScrollBar1;
    platform::TCheckBox* CheckBox1;
    platform::TTimer* Timer1;
    platform::TTimer* Timer2;
    platform::TTimer* Timer3;
    volume::TVolumeControl* VolumeControl1 = nullptr;
    platform::TOpenDialog OD1{this};
    // Made when first opened; popupMenu(1) and popupMenu(2) make them if need be.
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* popupMenu(int which);
    QAction* N4;
    QAction* N1;
    QAction* N5;
    QAction* X1;
    QAction* N7;
    QAction* N6;
    QAction* N2;
    QAction* N3;

    // Program-wide state of the panel.
    QString DataDir;
    LayoutSettings layoutSettings;
    store::StartupOptions Options{};
    int TileCount = 0;
    // The paths as links.dat holds them: bytes in the system's encoding, not always valid text.
    std::array<QByteArray, kMaxTiles> LinkPaths;
    std::array<platform::TImage*, kMaxTiles> TileImages{};
    std::array<platform::TLabel*, kMaxTiles> TileLabels{};
    PadSide padSide = PadSide::Front;
    int CurrentLink = 0;
    bool AddFromFolder = false;

    // Start-up, tiles.
    void FormCreate(QObject* sender);
    void CenterPanel();
    void MakeLinkTile(const QByteArray& path);
    // Replaces all tiles with one per line (as many as fit), leaving the bar exactly as a
    // start-up with these lines in links.dat would.
    void rebuildTiles(const QList<QByteArray>& lines);

    // Live reload. Each takes up what its file now holds where that differs from what the
    // bar shows, applied as start-up applies it. A file that cannot be read throws before
    // anything changed, so the bar keeps what it showed; a bar that is down stays down.
    void reloadOptions();
    void reloadSkin(); // the colour, pictures and layout of the skin, tiles laid out anew
    void reloadLinks();

    // Reveal and hide.
    void Timer2Timer(QObject* sender);
    void FormShow(QObject* sender);
    void Image1MouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void Timer1Timer(QObject* sender);
    void CheckBox1Click(QObject* sender);
    void Image3Click(QObject* sender);
    void Image22Click(QObject* sender);
    void X1Click(QObject* sender);

    // Link commands.
    void Image2Click(QObject* sender);
    void Image2MouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void Image2ContextPopup(QObject* sender);
    void SpeedButton1Click(QObject* sender);
    void N5Click(QObject* sender);
    void N3Click(QObject* sender);
    void N2Click(QObject* sender);
    void N6Click(QObject* sender);
    void N7Click(QObject* sender);

    // Links dropped on the bar, tiles dragged along it, the wheel on a bar wider than the
    // screen.
    void FormDragOver(QObject* sender, QPoint at);
    // Returns whether links were added.
    bool FormDragDrop(QObject* sender, const QByteArray& uriList);
    void Image2StartDrag(QObject* sender);
    void Image2DragMove(QObject* sender, QPoint globalPos);
    void Image2EndDrag(QObject* sender, std::optional<QPoint> releasedAt);
    void FormMouseWheel(QObject* sender, QPoint at, int wheelDelta);

    // Skin and hourly colour, volume.
    void Timer3Timer(QObject* sender);
    void ScrollBar1Change(QObject* sender);

    // The window's properties as the rest of the program uses them: its place is counted from
    // the primary monitor's top-left corner.
    int Left() const;
    int Top() const;
    void setTop(int top);
    QColor Color() const { return m_color; }
    // The background colour, which is also the see-through colour key.
    void setColor(const QColor& color);
    bool AlphaBlend() const { return m_alphaBlend; }
    int AlphaBlendValue() const { return m_alphaBlendValue; }
    // Opacity rule of the settings: 255 and above is opaque, else the low byte.
    void applyOpacity(std::int32_t opacity);

    // Rebuilds the see-through shape now; done by itself after every visible change.
    void updateShape();

    void setVisible(bool visible) override;

    // Called up from elsewhere (another start, the bar's shortcut): the bar comes to the front
    // and down and holds the keyboard until Escape, or until the user turns to another window;
    // meanwhile the hold time does not take it up (unit1_keyboard.cpp).
    void callUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void createDesign();
    void createMenus();
    void buildMenus();
    void applySkin();
    void applyOptions();
    void loadLinks();
    void restartHoldTime();
    void placeAt(int left, int top);
    void pollHotZone();
    void wakeHotZonePoll();
    void updateTimerIdling();
    bool executeOpenDialog();
    void refreshLevelDisplay();
    void setAlphaBlend(bool on, int value);

    void loadPendingIcons();
    void removeTiles();
    void markTile(const platform::TImage* tile);
    void holdWhileOpen(QMenu* menu);
    void ensureRoomForTile(qsizetype more = 1) const;
    void showCaption(platform::TLabel* label);
    void showWaitingCaptions();
    bool iconReachesTheStrip() const;
    bool overTheBar(QPoint at) const;
    void placeTilesDuringMove(int from, int to);
    void moveTile(int from, int to);
    void reorderTiles(int from, int to);
    QList<QByteArray> shownLinks() const;
    void relayTiles(const QList<QByteArray>& lines, const std::function<void()>& restyle = {});
    void describeDesign();
    void describeTile(platform::TImage* tile, const QString& name, const QByteArray& path);
    QWidget* framePlace(int place) const;
    void frameAt(int place);
    void activateFramePlace();
    void letGoOfKeyboard();
    void keyboardFocusMoved(QWindow* now);
    void windowOfOursClosed();

    // The skin that the bar wears in full: its folder, and whether that was a complete skin
    // (else the bar wears its own design). None while a skin step has failed part way.
    struct ShownSkin {
        QString folder;
        bool complete = false;
        bool operator==(const ShownSkin&) const = default;
    };

    std::array<std::unique_ptr<QMenu>, 2> m_menus;
    std::unique_ptr<dialogs::TForm2> m_form2;
    std::unique_ptr<dialogs::TForm3> m_form3;
    std::unique_ptr<dialogs::TForm4> m_form4;
    std::unique_ptr<platform::FileIcons> m_icons;
    QList<int> m_pendingIcons; // tiles whose icon is looked up once the bar is on screen
    QList<platform::TLabel*> m_waitingCaptions; // shown once the bar is on the screen
    bool m_captionsShown = false;
    std::unique_ptr<platform::PointerMotionWatch> m_pointerWatch;
    bool m_pointerInHotZone = false;
    bool m_holdRanBeforeMenu = false;
    QColor m_color;
    bool m_alphaBlend = false;
    int m_alphaBlendValue = 255;
    platform::ColorKeyShape m_shape{*this};
    QString m_chosenFile;
    struct TileDrag {
        const QObject* tile; // compared, never used: the tiles may be made anew meanwhile
        int from;
        int to;
    };
    std::optional<TileDrag> m_tileDrag;
    std::optional<QPoint> m_dragOverAt; // of a drag from elsewhere, until it is answered
    int m_wheelRest = 0;                // of a wheel turned by less than a step
    bool m_shiftedByWheel = false;
    std::optional<ShownSkin> m_shownSkin;
    bool m_placeHeld = false; // while the tiles are laid out again, the bar stays put
    std::optional<KeyboardHold> m_keyboard;
};

} // namespace panel
