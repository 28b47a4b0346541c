// The "Play disc" view: the disc of the BDMV tab driven from First Playback
// by the navigation engine, as a player drives it.  It shows the menu page of
// the playing clip (the menu renderer's page view), the playing title, movie
// object, playlist, PlayItem, mark and time, and the menu with its selected
// button; it offers the navigation keys, "End of playlist", "Top menu",
// "Pop-up" and a title search; every event of the run goes into the trace
// below the page and into the message log.  "Stop" ends the run and returns
// to the editor.
//
// The run plays copies of the index and movie objects as the editor holds
// them (edits included); playlists and menus are read from the folder.  Time
// is the window's clock (tests put a manual one in), and one single-shot
// timer fires what falls due on it.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/menu/menu_play_clock.h"
#include "player/disc_player.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace lumora::app {

class MenuPageView;

class DiscPlayerView : public QWidget, public PlayerListener {
    Q_OBJECT
public:
    explicit DiscPlayerView(QWidget* parent = nullptr);
    ~DiscPlayerView() override;

    // What a run plays and where it reports.
    struct Setup {
        TINDX index;
        TMOBJ objects;
        std::string folder;  // the BDMV folder text
        bool use83 = false;
        PlayerSettings settings;
        PlayerOptions options;
        Registers* registers = nullptr;
        Reporter* reporter = nullptr;
        // Each event's line for the message log.
        std::function<void(const std::string&)> logLine;
    };

    // Starts a run from First Playback (ending one that goes on).
    void play(Setup setup);
    // Ends the run without telling anyone (the window closing).
    void endRun();
    bool playing() const { return player_ != nullptr; }
    DiscPlayer* player() const { return player_.get(); }
    // The clock runs go on (tests: a manual clock); set it before play().
    void setClock(MenuClock& clock) { clock_.setClock(clock); }
    // Presses a key as its button does.
    void press(const PlayerKey& key);
    // The clock has moved on: what is due now happens (the timer's timeout).
    void fireDue();
    // The trace's lines.
    QStringList traceLines() const;

    MenuPageView* pageView;
    QPlainTextEdit* trace;
    QLabel* lTitle;
    QLabel* lPlaylist;
    QLabel* lTime;
    QLabel* lMenu;
    QLabel* lState;
    QPushButton* bUp;
    QPushButton* bDown;
    QPushButton* bLeft;
    QPushButton* bRight;
    QPushButton* bEnter;
    QPushButton* bEndOfPlaylist;
    QPushButton* bTopMenu;
    QPushButton* bPopUp;
    QSpinBox* ieTitle;
    QPushButton* bTitleSearch;
    QPushButton* bStop;

signals:
    // "Stop": back to the editor.
    void stopped();
    // The run changed registers: the register panel shows them again.
    void registersChanged();
    // A button's sound `soundId` of sound.bdmv plays.
    void soundRequested(int soundId);

private:
    // ---- PlayerListener ----
    void playerEvent(const PlayerEvent& event) override;
    void menuReplaced() override;
    void pageChanged(const PixelRect& area) override;
    void refreshView() override;
    void timersChanged() override;
    void playSound(std::uint8_t soundId) override;
    void cursorChanged(MenuCursor cursor) override;

    QWidget* buildKeys();
    QWidget* buildState();
    void stopClicked();
    // After a key or a timer: the views follow the run, and a "Stop" that
    // came while the run waited (its events kept running) takes effect.
    void afterOperation();
    void pageKey(int key);
    void armTimer();
    void showState();
    void enableKeys();

    Setup setup_;
    std::unique_ptr<FolderDiscFiles> files_;
    std::unique_ptr<DiscPlayer> player_;
    std::optional<std::uint32_t> title_;
    bool stopWanted_ = false;
    WindowMenuClock windowClock_;
    SwitchedMenuClock clock_;
    QTimer* due_;
    QTimer* tick_;
};

}  // namespace lumora::app
