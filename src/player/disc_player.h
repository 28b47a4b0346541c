// The disc navigation engine: drives a whole disc as a player drives it.  It
// starts First Playback from index.bdmv, runs movie objects in the command
// interpreter and performs what the interpreter alone only shows: jumps and
// calls of objects and titles, Resume of a suspended object (with the
// registers a player saves and restores), playlists played from their start,
// a PlayItem or a mark, Link and Terminate from button commands.  The IG menu
// of the playing PlayItem is taken from its clip's stream file (the IG stream
// PSR 0 chooses among the STN's IG entries) and operated through the menu
// simulator, whose button commands run in the same interpreter on the same
// registers.  Always-on menus show when their PlayItem starts, pop-up menus
// on the pop-up key.  A playlist ends by a key or when its duration has
// passed on the engine's clock, and its movie object goes on with its next
// command.  Top Menu and title search keys obey the masks of the index, the
// movie object, the playlist, the PlayItem and the menu page.  A BD-J title
// is reported and ends the run; so does a program that runs too many
// commands without waiting for a key or for time.
//
// Everything the run does is told to the listener as PlayerEvents, a
// register change included.  Time comes from a MenuClock: a script passes it
// with its wait:MS keys (playScript), the window fires what is due with
// runDue().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/report.h"
#include "menu/menu_clock.h"
#include "menu/menu_simulator.h"
#include "navigation/index_file.h"
#include "navigation/movie_object_file.h"
#include "playback/interpreter.h"
#include "playback/registers.h"
#include "player/disc_files.h"
#include "player/player_events.h"
#include "player/player_keys.h"

namespace lumora {

// The views around the engine.  The menu notices are those of the menu on
// the screen (its page image, its timers, its sounds).
class PlayerListener : public MenuViewHost {
public:
    virtual void playerEvent(const PlayerEvent& event) = 0;
    // Another menu (or none) is on the screen, or the one there came or went.
    virtual void menuReplaced() {}
};

struct PlayerOptions {
    // Commands a program may perform without waiting for a key or for time.
    std::size_t maxSteps = Interpreter::kDefaultStepLimit;
    // Menus play their in- and out-effects (which take their time on the
    // clock) and animate their buttons.
    bool effects = false;
    bool animation = false;
    // Button sounds reach the listener's playSound for sounds below this
    // count (the entries of sound.bdmv); 0 plays none.
    std::size_t soundCount = 0;
    // How menus are drawn: the interface colours, and the background the
    // page stands on (the built-in picture when none is chosen).
    MenuColours colours;
    std::optional<BackgroundChoice> background;
};

// Where the playing playlist stands.
struct PlayerPosition {
    bool playing = false;
    std::uint32_t playlist = 0;
    std::size_t item = 0;
    std::size_t itemCount = 0;
    std::optional<std::size_t> mark;
    std::uint32_t clipTime = 0;       // 45 kHz on the PlayItem's clip (PSR 8)
    std::uint64_t playlistTicks = 0;  // 45 kHz from the playlist's start
    std::uint64_t durationTicks = 0;  // the PlayItems' lengths together
    bool still = false;
};

class DiscPlayer final : public NavigationHost, private InterpreterHost, private MenuViewHost {
public:
    // Nothing is owned; everything outlives the engine.  `settings` gives
    // the values the backup registers return to after a Resume.
    DiscPlayer(const TINDX& index, const TMOBJ& objects, DiscFiles& files, Registers& registers,
               const PlayerSettings& settings, Reporter& reporter, MenuClock& clock,
               PlayerListener& listener, PlayerOptions options = {});
    ~DiscPlayer() override;
    DiscPlayer(const DiscPlayer&) = delete;
    DiscPlayer& operator=(const DiscPlayer&) = delete;

    // First Playback, and whatever follows until the disc waits for a key
    // or for time.
    void start();
    // A key of the remote control.  Ignored (and nothing reported) while the
    // engine is busy, as during an effect that lets the window's events run.
    void press(const PlayerKey& key);
    // Does what is due on the clock now (the window's timer).
    void runDue();
    // Milliseconds until something falls due (a PlayItem, mark or playlist
    // ends, a menu timer fires); nothing when only a key can move the disc.
    std::optional<std::int64_t> msUntilNextEvent() const;
    // The script is over: the last event says why the run stops here.
    void finish();

    bool stopped() const { return stop_ != PlayerStop::None; }
    PlayerStop stopReason() const { return stop_; }
    bool busy() const { return busy_ > 0; }

    PlayerPosition position() const;
    // The movie object that runs or waits for its playlist.
    std::optional<std::uint16_t> currentObject() const;
    // The menu on the screen; null when none is shown.
    MenuSimulator* menuOnScreen();
    const MenuSimulator* menuOnScreen() const;
    // Clip and PID of the playing clip's menu (on the screen, or a pop-up
    // waiting for its key); "" and 0 when none plays.
    std::string menuClip() const;
    std::uint16_t menuPid() const;

    // ---- NavigationHost ----
    bool perform(const NavigationCommand& command) override;

private:
    struct ObjectRun {
        std::uint16_t object = 0;
        std::size_t line = 0;  // the next command
    };
    struct Playback {
        std::uint32_t number = 0;
        std::shared_ptr<const TMPLS> playlist;
        std::size_t item = 0;
        std::uint64_t ticks = 0;  // position in the PlayItem (from IN) at sinceMs
        std::int64_t sinceMs = 0;
        bool still = false;
        std::optional<std::size_t> mark;  // as last reported
    };
    struct Suspended {
        ObjectRun object;
        std::optional<Playback> playback;
    };
    struct Menu {
        std::string clip;
        std::uint16_t pid = 0;
        std::shared_ptr<TIGMenu> menu;
        std::unique_ptr<MenuSimulator> simulator;
        bool popUp = false;
        bool onScreen = false;
    };
    // What a command or key asked for, done once the run that asked is over.
    // The Top Menu key is a call of title 0 (the Top Menu), a title search
    // a jump to the title.
    struct Pending {
        NavigationKind kind = NavigationKind::JumpObject;
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        std::size_t line = 0;  // the command's line in its movie object
        bool fromObject = false;
    };
    class Busy;

    // ---- Events ----
    void announce(PlayerEvent event);
    void flushRegisters();
    void note(std::string text);
    void ignored(const PlayerKey& key, const std::string& reason);
    void stopRun(PlayerStop reason, std::string text);
    void reportButton();

    // ---- The loop ----
    void settle();
    void carryOut(const Pending& pending);
    void runObject();
    // Runs a simulator operation (which may run button commands); false
    // when a program ran into the step limit, which stops the run.
    bool simulatorCall(const std::function<void()>& call);
    void stepLimit();
    void advanceTime(std::int64_t milliseconds);
    void dueNow();

    // ---- Objects and titles ----
    void beginObject(std::uint16_t object);
    void startEntry(const TTitleEntry& entry, std::uint32_t titleNumber);
    void jumpObject(std::uint32_t object);
    void jumpTitle(std::uint32_t title, bool call);
    const TTitleEntry* titleEntry(std::uint32_t title) const;
    void suspend(const Pending& pending);
    void resume();

    // ---- Playback ----
    void startPlayback(const Pending& pending);
    void playFrom(std::uint32_t number, std::shared_ptr<const TMPLS> playlist, std::size_t item,
                  std::uint64_t ticks, bool resuming);
    void linkTo(const Pending& pending);
    // PlayItem `item` plays from `ticks` after its IN time; its menu shows.
    void setItem(std::size_t item, std::uint64_t ticks, bool resuming);
    // PSR 8 and PSR 5 for the position now; the last mark reached.
    std::optional<std::size_t> positionRegisters();
    bool advancePlayback();
    void endPlaylist();
    void stopPlayback();
    void setStill(bool on);
    std::uint64_t positionTicks(const Playback& playback) const;
    std::optional<std::int64_t> msUntilBoundary() const;
    void reportPosition();
    void fault(const std::string& problem);

    // ---- Menus ----
    void showItemMenu(bool resuming);
    void putMenuOnScreen(std::size_t page, std::optional<std::uint32_t> button);
    void selectFallbackButton();
    void takeMenuOffScreen();
    void closeMenu();
    void togglePopUp(const PlayerKey& key);
    void menuKey(const PlayerKey& key);
    std::optional<std::string> maskedBy(int bit) const;

    // ---- Keys ----
    void handleKey(const PlayerKey& key);
    void topMenuKey(const PlayerKey& key);
    void titleKey(const PlayerKey& key);

    // ---- InterpreterHost ----
    void showText(std::string_view text) override;
    void commandExecuting(std::size_t line, const TCommand& command) override;
    bool mayPerformCommand() override;

    // ---- MenuViewHost (the simulator's), passed on to the listener ----
    void pageChanged(const PixelRect& area) override { listener_.pageChanged(area); }
    void refreshView() override { listener_.refreshView(); }
    void effectPreviewChanged() override {}
    void playSound(std::uint8_t soundId) override { listener_.playSound(soundId); }
    void timersChanged() override { listener_.timersChanged(); }
    void buttonChosen(std::uint16_t slot) override { button_ = slot; }
    void pageShown(std::size_t page) override;
    void cursorChanged(MenuCursor cursor) override { listener_.cursorChanged(cursor); }

    const TINDX& index_;
    const TMOBJ& objects_;
    DiscFiles& files_;
    Registers& registers_;
    Reporter& reporter_;
    MenuClock& clock_;
    PlayerListener& listener_;
    PlayerOptions options_;
    Interpreter interpreter_;
    std::array<std::uint32_t, kPsrCount> reported_{};
    std::array<std::uint32_t, kPsrCount> startValues_{};

    std::optional<ObjectRun> object_;
    std::optional<Playback> playback_;
    std::optional<Suspended> suspended_;
    std::optional<Menu> menu_;
    std::optional<Pending> pending_;
    bool objectRunning_ = false;
    std::uint16_t button_ = 0;
    bool hidePopUp_ = false;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> reportedButton_;
    // Commands left before the step limit; renewed by every key and time.
    std::size_t budget_ = 0;
    bool budgetSpent_ = false;
    PlayerStop stop_ = PlayerStop::None;
    int busy_ = 0;
};

// A scripted run on a clock that moves only when told (wait:MS, the time-out
// key, the activated animations): the registers start from `settings`;
// First Playback, then each key once the disc waits for one, and the last
// event saying why the run stopped.  Nothing waits in real time.
PlayerStop playScript(const TINDX& index, const TMOBJ& objects, DiscFiles& files,
                      const std::vector<PlayerKey>& keys, PlayerListener& listener,
                      const PlayerOptions& options = {}, const PlayerSettings& settings = {});

}  // namespace lumora
