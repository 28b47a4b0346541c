#include "player/disc_player.h"

#include <algorithm>
#include <limits>

#include "core/text.h"
#include "navigation/command_codec.h"

namespace lumora {
namespace {

constexpr std::uint64_t kTicksPerMs = 45;
constexpr std::uint64_t kTicksPerSecond = 45000;

// User operations of a UO mask table: bit n of its first word ("UOn").
constexpr int kUoMenuCall = 31;
constexpr int kUoTitleSearch = 30;
constexpr int kUoMoveUp = 17;
constexpr int kUoMoveDown = 16;
constexpr int kUoMoveLeft = 15;
constexpr int kUoMoveRight = 14;
constexpr int kUoActivate = 12;
constexpr int kUoPopUpOn = 7;
constexpr int kUoPopUpOff = 6;

// The title numbers PSR 4 holds for the two entries of the index that are
// no titles.
constexpr std::uint32_t kFirstPlaybackTitle = 0xFFFF;
constexpr std::uint32_t kTopMenuTitle = 0;

// A call saves PSR 4..8 in PSR 36..40 and PSR 10..12 in PSR 42..44; Resume
// puts them back.
constexpr std::uint32_t kBackupDistance = 32;
constexpr std::uint32_t kSavedRegisters[] = {4, 5, 6, 7, 8, 10, 11, 12};
constexpr std::uint32_t kPsrTime = 8;

constexpr std::uint32_t kFlagBit = 0x80000000u;
constexpr std::uint8_t kEndlessStill = 2;
constexpr std::uint8_t kTimedStill = 1;
// A clock that never lets time reach its target cannot hold a run for ever.
constexpr int kMaxTimeSteps = 1000000;

std::uint64_t itemLength(const TPlayItem& item) {
    return item.outTime > item.inTime ? item.outTime - item.inTime : 0;
}

// Where a PlayItem hands over to the next: its end, after the still a
// timed still mode holds there.
std::uint64_t itemEnd(const TPlayItem& item) {
    const std::uint64_t still =
        item.stillMode == kTimedStill ? std::uint64_t{item.stillTime} * kTicksPerSecond : 0;
    return itemLength(item) + still;
}

// A mark's place in the PlayItem, from its IN time.
std::uint64_t markTicks(const TMark& mark, const TPlayItem& item) {
    if (mark.time <= item.inTime) return 0;
    return std::min<std::uint64_t>(mark.time - item.inTime, itemLength(item));
}

bool reached(const TMark& mark, std::size_t item, std::uint32_t clipTime) {
    return mark.playItemId < item || (mark.playItemId == item && mark.time <= clipTime);
}

bool laterThan(const TMark& a, const TMark& b) {
    return a.playItemId > b.playItemId || (a.playItemId == b.playItemId && a.time >= b.time);
}

PlayerEvent eventOf(PlayerEventKind kind) {
    PlayerEvent event;
    event.kind = kind;
    return event;
}

std::string titleName(std::uint32_t title) {
    if (title == kFirstPlaybackTitle) return "First Playback";
    if (title == kTopMenuTitle) return "Top Menu";
    return "title " + std::to_string(title);
}

struct UserOperation {
    int bit;
    const char* name;
};

UserOperation menuOperation(PlayerKeyKind kind) {
    switch (kind) {
        case PlayerKeyKind::Up:
            return {kUoMoveUp, "moving up"};
        case PlayerKeyKind::Down:
            return {kUoMoveDown, "moving down"};
        case PlayerKeyKind::Left:
            return {kUoMoveLeft, "moving left"};
        case PlayerKeyKind::Right:
            return {kUoMoveRight, "moving right"};
        default:
            return {kUoActivate, "activating a button"};
    }
}

}  // namespace

class DiscPlayer::Busy {
public:
    explicit Busy(int& count) : count_(count) { ++count_; }
    ~Busy() { --count_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int& count_;
};

DiscPlayer::DiscPlayer(const TINDX& index, const TMOBJ& objects, DiscFiles& files,
                       Registers& registers, const PlayerSettings& settings, Reporter& reporter,
                       MenuClock& clock, PlayerListener& listener, PlayerOptions options)
    : index_(index),
      objects_(objects),
      files_(files),
      registers_(registers),
      reporter_(reporter),
      clock_(clock),
      listener_(listener),
      options_(options),
      interpreter_(registers, reporter, *this) {
    if (options_.maxSteps == 0) options_.maxSteps = std::numeric_limits<std::size_t>::max();
    // The engine counts the commands of all runs together (mayPerformCommand).
    interpreter_.setStepLimit(0);
    interpreter_.setNavigationHost(this);
    Registers fresh;
    fresh.ResetRegs(settings);
    startValues_ = fresh.psrs();
    reported_ = registers_.psrs();
    budget_ = options_.maxSteps;
}

DiscPlayer::~DiscPlayer() {
    interpreter_.setMenuHost(nullptr);
}

// ---- Events ----

void DiscPlayer::announce(PlayerEvent event) {
    flushRegisters();
    listener_.playerEvent(event);
}

void DiscPlayer::flushRegisters() {
    for (std::uint32_t number = 0; number < kPsrCount; ++number) {
        const std::uint32_t value = registers_.psr(number);
        if (value == reported_[number]) continue;
        PlayerEvent event;
        event.kind = PlayerEventKind::Psr;
        event.number = number;
        event.oldValue = reported_[number];
        event.newValue = value;
        reported_[number] = value;
        listener_.playerEvent(event);
    }
}

void DiscPlayer::note(std::string text) {
    PlayerEvent event;
    event.kind = PlayerEventKind::Note;
    event.text = std::move(text);
    announce(std::move(event));
}

void DiscPlayer::ignored(const PlayerKey& key, const std::string& reason) {
    PlayerEvent event;
    event.kind = PlayerEventKind::Ignored;
    event.text = playerKeyName(key) + ": " + reason;
    announce(std::move(event));
}

void DiscPlayer::stopRun(PlayerStop reason, std::string text) {
    if (stopped()) return;
    stop_ = reason;
    pending_.reset();
    PlayerEvent event;
    event.kind = PlayerEventKind::Stop;
    event.stop = reason;
    event.text = std::move(text);
    announce(std::move(event));
}

void DiscPlayer::fault(const std::string& problem) {
    stopRun(PlayerStop::DiscFault, problem);
}

void DiscPlayer::reportButton() {
    const MenuSimulator* simulator = menuOnScreen();
    if (simulator == nullptr) return;
    const std::uint32_t page = registers_.psr(kPsrMenuPage);
    const std::uint32_t button = registers_.psr(kPsrSelectedButton);
    if (!simulator->hasButton(page, button)) return;
    const auto shown = std::make_pair(page, button);
    if (reportedButton_ == shown) return;
    reportedButton_ = shown;
    PlayerEvent event;
    event.kind = PlayerEventKind::Button;
    event.number = button;
    event.item = page;
    announce(std::move(event));
}

// ---- Starting, keys and time ----

void DiscPlayer::start() {
    if (busy() || stopped()) return;
    Busy busy(busy_);
    budget_ = options_.maxSteps;
    announce(eventOf(PlayerEventKind::FirstPlayback));
    startEntry(index_.indexes.firstPlayback, kFirstPlaybackTitle);
    settle();
}

void DiscPlayer::press(const PlayerKey& key) {
    if (busy() || stopped()) return;
    Busy busy(busy_);
    budget_ = options_.maxSteps;
    PlayerEvent event;
    event.kind = PlayerEventKind::Key;
    event.text = playerKeyName(key);
    announce(std::move(event));
    handleKey(key);
    settle();
}

void DiscPlayer::runDue() {
    if (busy() || stopped()) return;
    Busy busy(busy_);
    dueNow();
}

void DiscPlayer::advanceTime(std::int64_t milliseconds) {
    const std::int64_t target = clock_.nowMs() + std::max<std::int64_t>(milliseconds, 0);
    for (int step = 0; step < kMaxTimeSteps && !stopped(); ++step) {
        const std::optional<std::int64_t> next = msUntilNextEvent();
        const std::int64_t now = clock_.nowMs();
        if (!next || now + *next > target) break;
        if (*next > 0) clock_.waitMs(*next);
        dueNow();
    }
    if (stopped()) return;
    const std::int64_t now = clock_.nowMs();
    if (now < target) clock_.waitMs(target - now);
    dueNow();
}

void DiscPlayer::dueNow() {
    // Waiting for time is what an endless program never does.
    budget_ = options_.maxSteps;
    if (MenuSimulator* simulator = menuOnScreen())
        simulatorCall([simulator] { simulator->runDueTimers(); });
    settle();
}

std::optional<std::int64_t> DiscPlayer::msUntilNextEvent() const {
    if (stopped()) return std::nullopt;
    std::optional<std::int64_t> next = msUntilBoundary();
    if (const MenuSimulator* simulator = menuOnScreen()) {
        const std::optional<std::int64_t> timer = simulator->msUntilNextTimer();
        if (timer && (!next || *timer < *next)) next = timer;
    }
    return next;
}

void DiscPlayer::finish() {
    if (busy() || stopped()) return;
    Busy busy(busy_);
    if (object_ || playback_) {
        stopRun(PlayerStop::KeysUsedUp, "keys used up");
    } else {
        stopRun(PlayerStop::NoMoreCommands, "no more commands");
    }
}

void DiscPlayer::handleKey(const PlayerKey& key) {
    switch (key.kind) {
        case PlayerKeyKind::Up:
        case PlayerKeyKind::Down:
        case PlayerKeyKind::Left:
        case PlayerKeyKind::Right:
        case PlayerKeyKind::Enter:
            menuKey(key);
            break;
        case PlayerKeyKind::TimeOut: {
            const MenuSimulator* simulator = menuOnScreen();
            const std::optional<std::uint32_t> interval =
                simulator != nullptr ? simulator->userTimeOutInterval() : std::nullopt;
            if (interval) {
                advanceTime(*interval);
            } else {
                ignored(key, simulator != nullptr ? "the menu has no user time-out"
                                                  : "no menu is on the screen");
            }
            break;
        }
        case PlayerKeyKind::End:
            if (playback_) {
                endPlaylist();
            } else {
                ignored(key, "no playlist is playing");
            }
            break;
        case PlayerKeyKind::TopMenu:
            topMenuKey(key);
            break;
        case PlayerKeyKind::PopUp:
            togglePopUp(key);
            break;
        case PlayerKeyKind::Title:
            titleKey(key);
            break;
        case PlayerKeyKind::Wait:
            advanceTime(key.number);
            break;
    }
}

void DiscPlayer::menuKey(const PlayerKey& key) {
    MenuSimulator* simulator = menuOnScreen();
    if (simulator == nullptr) {
        ignored(key, "no menu is on the screen");
        return;
    }
    const UserOperation operation = menuOperation(key.kind);
    if (const auto by = maskedBy(operation.bit)) {
        ignored(key, std::string(operation.name) + " is masked by " + *by);
        return;
    }
    simulatorCall([simulator, kind = key.kind] {
        switch (kind) {
            case PlayerKeyKind::Up:
                simulator->navigate(MenuDirection::Up);
                break;
            case PlayerKeyKind::Down:
                simulator->navigate(MenuDirection::Down);
                break;
            case PlayerKeyKind::Left:
                simulator->navigate(MenuDirection::Left);
                break;
            case PlayerKeyKind::Right:
                simulator->navigate(MenuDirection::Right);
                break;
            default:
                simulator->activate();
                break;
        }
    });
    reportButton();
}

void DiscPlayer::topMenuKey(const PlayerKey& key) {
    const TTitleEntry& topMenu = index_.indexes.topMenu;
    if (topMenu.isHdmv() && topMenu.objectId == kNoObject) {
        ignored(key, "the disc has no Top Menu");
        return;
    }
    if (object_ && objects_.objects[object_->object].menuCallMask == 1) {
        ignored(key, "menu call is masked by movie object " + std::to_string(object_->object));
        return;
    }
    if (const auto by = maskedBy(kUoMenuCall)) {
        ignored(key, "menu call is masked by " + *by);
        return;
    }
    pending_ = Pending{NavigationKind::CallTitle, kTopMenuTitle, 0, 0, false};
}

void DiscPlayer::titleKey(const PlayerKey& key) {
    const std::uint32_t title = key.number;
    const auto& titles = index_.indexes.titles;
    if (title == 0 || title > titles.size()) {
        ignored(key, "index.bdmv has no title " + std::to_string(title));
        return;
    }
    // Players refuse a title whose access type has bit 0 set; bit 1 only
    // hides its number while it plays.
    const std::uint8_t access = titles[title - 1].accessType;
    if ((access & 1) != 0) {
        ignored(key, "title " + std::to_string(title) +
                         " is not reached by title search (its access type is " +
                         std::to_string(access) + ")");
        return;
    }
    if (object_ && objects_.objects[object_->object].titleSearchMask == 1) {
        ignored(key, "title search is masked by movie object " + std::to_string(object_->object));
        return;
    }
    if (const auto by = maskedBy(kUoTitleSearch)) {
        ignored(key, "title search is masked by " + *by);
        return;
    }
    pending_ = Pending{NavigationKind::JumpTitle, title, 0, 0, false};
}

std::optional<std::string> DiscPlayer::maskedBy(int bit) const {
    const std::uint32_t flag = 1u << bit;
    if (playback_) {
        const TMPLS& playlist = *playback_->playlist;
        const std::string name = "playlist " + fileNumber(playback_->number);
        if ((playlist.uoMask1 & flag) != 0) return name;
        if ((playlist.playList.playItems[playback_->item].uoMask1 & flag) != 0)
            return "PlayItem " + std::to_string(playback_->item) + " of " + name;
    }
    if (const MenuSimulator* simulator = menuOnScreen()) {
        const std::size_t page = simulator->page();
        const auto& pages = menu_->menu->ics.pages;
        if (page < pages.size() && (pages[page].uoMask1 & flag) != 0)
            return "page " + std::to_string(page) + " of the menu";
    }
    return std::nullopt;
}

// ---- The loop ----

void DiscPlayer::settle() {
    while (!stopped()) {
        if (pending_) {
            const Pending pending = *pending_;
            pending_.reset();
            carryOut(pending);
        } else if (hidePopUp_) {
            hidePopUp_ = false;
            takeMenuOffScreen();
        } else if (playback_) {
            if (!advancePlayback()) break;
        } else if (object_) {
            runObject();
        } else {
            break;
        }
    }
    if (!stopped()) {
        reportPosition();
        reportButton();
    }
    flushRegisters();
}

bool DiscPlayer::simulatorCall(const std::function<void()>& call) {
    budgetSpent_ = false;
    call();
    if (!budgetSpent_) return true;
    stepLimit();
    return false;
}

void DiscPlayer::stepLimit() {
    stopRun(PlayerStop::StepLimit, "step limit: " + std::to_string(options_.maxSteps) +
                                       " commands without waiting for a key or for time");
}

void DiscPlayer::runObject() {
    const std::uint16_t number = object_->object;
    const TCommands& commands = objects_.objects[number].commands;
    if (object_->line >= commands.size()) {
        note("movie object " + std::to_string(number) + " has no more commands");
        object_.reset();
        return;
    }
    interpreter_.setMenuHost(nullptr);
    interpreter_.setProgramLine(static_cast<int>(object_->line));
    objectRunning_ = true;
    budgetSpent_ = false;
    const RunEnd end = interpreter_.ExecComm(commands, CommandContext::MovieObject);
    objectRunning_ = false;
    if (end == RunEnd::StepLimit || budgetSpent_) {
        stepLimit();
        return;
    }
    if (pending_) return;
    // Break, or the last line passed without a jump.
    note("movie object " + std::to_string(number) + " has no more commands");
    object_.reset();
}

bool DiscPlayer::perform(const NavigationCommand& command) {
    const bool fromObject = command.context == CommandContext::MovieObject;
    switch (command.kind) {
        case NavigationKind::Resume:
            if (!suspended_) {
                note("Resume: no movie object is suspended; the program goes on");
                return false;
            }
            break;
        case NavigationKind::PlayPL:
        case NavigationKind::PlayPLatPI:
        case NavigationKind::PlayPLatMK:
            if (!fromObject) {
                note("a button command does not play a playlist; the program goes on");
                return false;
            }
            break;
        case NavigationKind::TerminatePL:
        case NavigationKind::LinkPI:
        case NavigationKind::LinkMK:
            if (fromObject || !playback_) {
                note(fromObject ? "Terminate PL, Link PI and Link MK belong to button commands; "
                                  "the program goes on"
                                : "no playlist is playing; the program goes on");
                return false;
            }
            break;
        case NavigationKind::PopUpMenuOff:
            if (menu_ && menu_->popUp && menu_->onScreen) {
                hidePopUp_ = true;
            } else {
                note("PopUpMenu Off: no pop-up menu is on the screen");
            }
            return false;
        case NavigationKind::StillOn:
        case NavigationKind::StillOff:
            setStill(command.kind == NavigationKind::StillOn);
            return false;
        case NavigationKind::SetButtonPage:
            // No menu is on the screen: the registers say which page and
            // button the next menu starts from.
            if ((command.a & kFlagBit) != 0)
                registers_.setPsr(kPsrSelectedButton, command.a & 0xFFFF);
            if ((command.b & kFlagBit) != 0) registers_.setPsr(kPsrMenuPage, command.b & 0xFF);
            return false;
        default:
            break;
    }
    pending_ = Pending{command.kind, command.a, command.b, command.line, fromObject};
    return true;
}

void DiscPlayer::carryOut(const Pending& pending) {
    switch (pending.kind) {
        case NavigationKind::JumpObject:
            jumpObject(pending.a);
            break;
        case NavigationKind::JumpTitle:
            jumpTitle(pending.a, false);
            break;
        case NavigationKind::CallObject:
            suspend(pending);
            jumpObject(pending.a);
            break;
        case NavigationKind::CallTitle:
            suspend(pending);
            jumpTitle(pending.a, true);
            break;
        case NavigationKind::Resume:
            resume();
            break;
        case NavigationKind::PlayPL:
        case NavigationKind::PlayPLatPI:
        case NavigationKind::PlayPLatMK:
            startPlayback(pending);
            break;
        case NavigationKind::TerminatePL:
            if (playback_) endPlaylist();
            break;
        case NavigationKind::LinkPI:
        case NavigationKind::LinkMK:
            linkTo(pending);
            break;
        default:
            break;
    }
}

// ---- Objects and titles ----

void DiscPlayer::beginObject(std::uint16_t object) {
    stopPlayback();
    object_ = ObjectRun{object, 0};
    PlayerEvent event;
    event.kind = PlayerEventKind::Object;
    event.number = object;
    announce(std::move(event));
}

void DiscPlayer::startEntry(const TTitleEntry& entry, std::uint32_t title) {
    registers_.setPsr(kPsrTitle, title);
    if (!entry.isHdmv()) {
        stopPlayback();
        object_.reset();
        stopRun(PlayerStop::BdjTitle,
                "BD-J " + titleName(title) + " (BD-J object " + entry.bdjName + ")");
        return;
    }
    if (entry.objectId == kNoObject) {
        stopPlayback();
        object_.reset();
        note(titleName(title) + " has no movie object");
        return;
    }
    if (entry.objectId >= objects_.objects.size()) {
        fault(titleName(title) + " names movie object " + std::to_string(entry.objectId) +
              ", which MovieObject.bdmv does not hold");
        return;
    }
    beginObject(entry.objectId);
}

void DiscPlayer::jumpObject(std::uint32_t object) {
    if (object >= objects_.objects.size()) {
        fault("movie object " + std::to_string(object) + " is not in MovieObject.bdmv (" +
              std::to_string(objects_.objects.size()) + " objects)");
        return;
    }
    beginObject(static_cast<std::uint16_t>(object));
}

const TTitleEntry* DiscPlayer::titleEntry(std::uint32_t title) const {
    if (title == kFirstPlaybackTitle) return &index_.indexes.firstPlayback;
    if (title == kTopMenuTitle) return &index_.indexes.topMenu;
    const auto& titles = index_.indexes.titles;
    if (title > titles.size()) return nullptr;
    return &titles[title - 1];
}

void DiscPlayer::jumpTitle(std::uint32_t title, bool call) {
    const TTitleEntry* entry = titleEntry(title);
    if (entry == nullptr) {
        fault("title " + std::to_string(title) + " is not in index.bdmv (" +
              std::to_string(index_.indexes.titles.size()) + " titles)");
        return;
    }
    // A jump leaves the suspended object behind for good.
    if (!call) suspended_.reset();
    PlayerEvent event;
    event.kind = title == kFirstPlaybackTitle ? PlayerEventKind::FirstPlayback
                 : title == kTopMenuTitle     ? PlayerEventKind::TopMenu
                                              : PlayerEventKind::Title;
    event.number = title;
    announce(std::move(event));
    startEntry(*entry, title);
}

void DiscPlayer::suspend(const Pending& pending) {
    if (!object_) return;
    const std::uint16_t number = object_->object;
    if (objects_.objects[number].resumeIntention != 1) {
        suspended_.reset();
        note("movie object " + std::to_string(number) +
             " is not suspended: its resume intention is discard");
        return;
    }
    Suspended suspended;
    suspended.object = {number, pending.fromObject ? pending.line + 1 : object_->line};
    if (playback_) {
        reportPosition();
        Playback at = *playback_;
        at.ticks = positionTicks(*playback_);
        suspended.playback = at;
    }
    for (const std::uint32_t psr : kSavedRegisters)
        registers_.setPsr(psr + kBackupDistance, registers_.psr(psr));
    suspended_ = suspended;
    PlayerEvent event;
    event.kind = PlayerEventKind::Suspend;
    event.number = number;
    announce(std::move(event));
}

void DiscPlayer::resume() {
    const Suspended suspended = *suspended_;
    suspended_.reset();
    for (const std::uint32_t psr : kSavedRegisters) {
        registers_.setPsr(psr, registers_.psr(psr + kBackupDistance));
        registers_.setPsr(psr + kBackupDistance, startValues_[psr + kBackupDistance]);
    }
    stopPlayback();
    object_ = suspended.object;
    PlayerEvent event;
    event.kind = PlayerEventKind::Resume;
    event.number = suspended.object.object;
    announce(std::move(event));
    if (suspended.playback) {
        const Playback& at = *suspended.playback;
        playFrom(at.number, at.playlist, at.item, at.ticks, true);
    }
}

// ---- Playback ----

void DiscPlayer::startPlayback(const Pending& pending) {
    object_->line = pending.line + 1;
    const PlaylistFile file = files_.playlist(pending.a);
    if (!file.playlist) {
        fault(file.problem);
        return;
    }
    const TMPLS& playlist = *file.playlist;
    const std::string name = "playlist " + fileNumber(pending.a);
    const auto& items = playlist.playList.playItems;
    if (items.empty()) {
        fault(name + " has no PlayItem");
        return;
    }
    std::size_t item = 0;
    std::uint64_t ticks = 0;
    if (pending.kind == NavigationKind::PlayPLatPI) {
        if (pending.b >= items.size()) {
            fault(name + " has no PlayItem " + std::to_string(pending.b));
            return;
        }
        item = pending.b;
    } else if (pending.kind == NavigationKind::PlayPLatMK) {
        const auto& marks = playlist.marks.marks;
        if (pending.b >= marks.size() || marks[pending.b].playItemId >= items.size()) {
            fault(name + " has no mark " + std::to_string(pending.b) + " on a PlayItem of its own");
            return;
        }
        const TMark& mark = marks[pending.b];
        item = mark.playItemId;
        ticks = markTicks(mark, items[item]);
    }
    playFrom(pending.a, file.playlist, item, ticks, false);
}

void DiscPlayer::playFrom(std::uint32_t number, std::shared_ptr<const TMPLS> playlist,
                          std::size_t item, std::uint64_t ticks, bool resuming) {
    stopPlayback();
    Playback playback;
    playback.number = number;
    playback.playlist = std::move(playlist);
    playback_ = playback;
    registers_.setPsr(kPsrPlayList, number);
    setItem(item, ticks, resuming);
}

void DiscPlayer::setItem(std::size_t item, std::uint64_t ticks, bool resuming) {
    Playback& playback = *playback_;
    playback.item = item;
    playback.ticks = ticks;
    playback.sinceMs = clock_.nowMs();
    registers_.setPsr(kPsrPlayItem, static_cast<std::uint32_t>(item));
    playback.mark = positionRegisters();
    PlayerEvent event;
    event.kind = PlayerEventKind::Playlist;
    event.number = playback.number;
    event.item = static_cast<std::uint32_t>(item);
    if (playback.mark) event.mark = static_cast<std::uint32_t>(*playback.mark);
    announce(std::move(event));
    showItemMenu(resuming);
}

void DiscPlayer::linkTo(const Pending& pending) {
    const TMPLS& playlist = *playback_->playlist;
    const auto& items = playlist.playList.playItems;
    if (pending.kind == NavigationKind::LinkPI) {
        if (pending.a >= items.size()) {
            note("Link PI: playlist " + fileNumber(playback_->number) + " has no PlayItem " +
                 std::to_string(pending.a));
            return;
        }
        setItem(pending.a, 0, false);
        return;
    }
    const auto& marks = playlist.marks.marks;
    if (pending.a >= marks.size() || marks[pending.a].playItemId >= items.size()) {
        note("Link MK: playlist " + fileNumber(playback_->number) + " has no mark " +
             std::to_string(pending.a));
        return;
    }
    const TMark& mark = marks[pending.a];
    setItem(mark.playItemId, markTicks(mark, items[mark.playItemId]), false);
}

std::uint64_t DiscPlayer::positionTicks(const Playback& playback) const {
    if (playback.still) return playback.ticks;
    const std::int64_t elapsed = std::max<std::int64_t>(clock_.nowMs() - playback.sinceMs, 0);
    return playback.ticks + static_cast<std::uint64_t>(elapsed) * kTicksPerMs;
}

bool DiscPlayer::advancePlayback() {
    Playback& playback = *playback_;
    const auto& items = playback.playlist->playList.playItems;
    const TPlayItem& item = items[playback.item];
    if (playback.still || item.stillMode == kEndlessStill) return false;
    const std::uint64_t position = positionTicks(playback);
    const std::uint64_t end = itemEnd(item);
    if (position < end) return false;
    const std::uint64_t beyond = position - end;
    if (playback.item + 1 < items.size()) {
        setItem(playback.item + 1, beyond, false);
    } else {
        endPlaylist();
    }
    return true;
}

void DiscPlayer::endPlaylist() {
    PlayerEvent event;
    event.kind = PlayerEventKind::PlaylistEnd;
    event.number = playback_->number;
    reportPosition();
    announce(std::move(event));
    stopPlayback();
}

void DiscPlayer::stopPlayback() {
    playback_.reset();
    closeMenu();
}

void DiscPlayer::setStill(bool on) {
    if (!playback_) {
        note(std::string(on ? "Still On" : "Still Off") + ": no playlist is playing");
        return;
    }
    playback_->ticks = positionTicks(*playback_);
    playback_->sinceMs = clock_.nowMs();
    playback_->still = on;
}

std::optional<std::int64_t> DiscPlayer::msUntilBoundary() const {
    if (!playback_ || playback_->still) return std::nullopt;
    const Playback& playback = *playback_;
    const TPlayItem& item = playback.playlist->playList.playItems[playback.item];
    const std::uint64_t position = positionTicks(playback);
    std::optional<std::uint64_t> boundary;
    if (item.stillMode != kEndlessStill) boundary = itemEnd(item);
    for (const TMark& mark : playback.playlist->marks.marks) {
        if (mark.playItemId != playback.item || mark.time <= item.inTime) continue;
        const std::uint64_t at = markTicks(mark, item);
        if (at > position && (!boundary || at < *boundary)) boundary = at;
    }
    if (!boundary) return std::nullopt;
    if (*boundary <= position) return 0;
    return static_cast<std::int64_t>((*boundary - position + kTicksPerMs - 1) / kTicksPerMs);
}

std::optional<std::size_t> DiscPlayer::positionRegisters() {
    const Playback& playback = *playback_;
    const TMPLS& playlist = *playback.playlist;
    const TPlayItem& item = playlist.playList.playItems[playback.item];
    const std::uint64_t position = std::min(positionTicks(playback), itemLength(item));
    const auto clipTime = static_cast<std::uint32_t>(item.inTime + position);
    registers_.setPsr(kPsrTime, clipTime);
    // The last mark reached, and the chapter: the entry marks reached.
    std::optional<std::size_t> last;
    std::uint32_t chapter = 0;
    const auto& marks = playlist.marks.marks;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (!reached(marks[i], playback.item, clipTime)) continue;
        if (marks[i].type == kEntryMark) ++chapter;
        if (!last || laterThan(marks[i], marks[*last])) last = i;
    }
    registers_.setPsr(kPsrChapter, chapter > 0 ? chapter : 0xFFFF);
    return last;
}

void DiscPlayer::reportPosition() {
    if (!playback_) return;
    const std::optional<std::size_t> mark = positionRegisters();
    if (mark == playback_->mark) return;
    playback_->mark = mark;
    PlayerEvent event;
    event.kind = PlayerEventKind::Playlist;
    event.number = playback_->number;
    event.item = static_cast<std::uint32_t>(playback_->item);
    if (mark) event.mark = static_cast<std::uint32_t>(*mark);
    announce(std::move(event));
}

PlayerPosition DiscPlayer::position() const {
    PlayerPosition position;
    if (!playback_) return position;
    const Playback& playback = *playback_;
    const auto& items = playback.playlist->playList.playItems;
    const TPlayItem& item = items[playback.item];
    const std::uint64_t ticks = std::min(positionTicks(playback), itemLength(item));
    position.playing = true;
    position.playlist = playback.number;
    position.item = playback.item;
    position.itemCount = items.size();
    position.mark = playback.mark;
    position.clipTime = static_cast<std::uint32_t>(item.inTime + ticks);
    position.still = playback.still;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i < playback.item) position.playlistTicks += itemLength(items[i]);
        position.durationTicks += itemLength(items[i]);
    }
    position.playlistTicks += ticks;
    return position;
}

std::optional<std::uint16_t> DiscPlayer::currentObject() const {
    if (!object_) return std::nullopt;
    return object_->object;
}

// ---- Menus ----

MenuSimulator* DiscPlayer::menuOnScreen() {
    return menu_ && menu_->onScreen ? menu_->simulator.get() : nullptr;
}

const MenuSimulator* DiscPlayer::menuOnScreen() const {
    return menu_ && menu_->onScreen ? menu_->simulator.get() : nullptr;
}

std::string DiscPlayer::menuClip() const {
    return menu_ ? menu_->clip : std::string();
}

std::uint16_t DiscPlayer::menuPid() const {
    return menu_ ? menu_->pid : 0;
}

void DiscPlayer::showItemMenu(bool resuming) {
    const TMPLS& playlist = *playback_->playlist;
    const TPlayItem& item = playlist.playList.playItems[playback_->item];
    if (item.stn.ig.empty()) {
        closeMenu();
        return;
    }
    // PSR 0 chooses among the IG streams; a number the STN does not have
    // falls back to the first, as a player's stream selection does.
    std::uint32_t number = registers_.psr(kPsrIgStream);
    if (number < 1 || number > item.stn.ig.size()) {
        number = 1;
        registers_.setPsr(kPsrIgStream, number);
    }
    const TSTNStream& stream = item.stn.ig[number - 1];
    std::string clip = item.clipName;
    std::uint16_t pid = stream.mainPid;
    if (stream.entryType == kEntrySubPath) {
        const auto& paths = playlist.playList.subPaths;
        if (stream.subPathId >= paths.size() ||
            stream.subClipEntryId >= paths[stream.subPathId].subPlayItems.size()) {
            closeMenu();
            note("no menu: IG stream " + std::to_string(number) + " names SubPath " +
                 std::to_string(stream.subPathId) + ", which playlist " +
                 fileNumber(playback_->number) + " does not hold");
            return;
        }
        clip = paths[stream.subPathId].subPlayItems[stream.subClipEntryId].clipName;
        pid = stream.subPid;
    }
    // A PlayItem that shows the menu of the one before keeps it as it is.
    if (menu_ && menu_->clip == clip && menu_->pid == pid) return;
    closeMenu();
    ClipMenu loaded = files_.menu(clip, pid);
    if (!loaded.menu) {
        note(loaded.problem);
        return;
    }
    Menu menu;
    menu.clip = clip;
    menu.pid = pid;
    menu.menu = std::move(loaded.menu);
    menu.popUp = (menu.menu->ics.modelFlags & kUserInterfaceModel) != 0;
    MenuViewHost& view = *this;
    menu.simulator = std::make_unique<MenuSimulator>(*menu.menu, registers_, interpreter_,
                                                     reporter_, clock_, view);
    RenderOptions& render = menu.simulator->options();
    render.showInEffects = options_.effects;
    render.showOutEffects = options_.effects;
    render.animate = options_.animation;
    render.preload = false;
    render.pageBackupFollows = false;
    render.playSound = options_.soundCount > 0;
    render.soundCount = options_.soundCount;
    menu.simulator->renderer().colours() = options_.colours;
    if (options_.background) menu.simulator->renderer().setBackground(*options_.background);
    menu_ = std::move(menu);
    listener_.menuReplaced();
    if (menu_->popUp) return;
    const std::uint32_t pages = static_cast<std::uint32_t>(menu_->menu->ics.pages.size());
    const std::uint32_t page = registers_.psr(kPsrMenuPage);
    if (resuming && page < pages) {
        putMenuOnScreen(page, registers_.psr(kPsrSelectedButton));
    } else {
        putMenuOnScreen(0, std::nullopt);
    }
}

void DiscPlayer::putMenuOnScreen(std::size_t page, std::optional<std::uint32_t> button) {
    Menu& menu = *menu_;
    MenuSimulator& simulator = *menu.simulator;
    menu.onScreen = true;
    reportedButton_.reset();
    simulator.selectPage(page);
    PlayerEvent event;
    event.kind = PlayerEventKind::Menu;
    event.clip = menu.clip;
    event.pid = menu.pid;
    event.item = static_cast<std::uint32_t>(page);
    announce(std::move(event));
    listener_.menuReplaced();
    if (!simulatorCall([&simulator] { simulator.start(); }) || pending_) return;
    const std::uint32_t current = registers_.psr(kPsrMenuPage);
    const std::uint32_t selected = registers_.psr(kPsrSelectedButton);
    // A resumed menu comes back with the button it had.
    if (button && current == page && *button != selected && simulator.hasButton(current, *button)) {
        registers_.setPsr(kPsrSelectedButton, *button);
        if (simulator.hasButton(current, selected)) simulator.drawButton(current, selected);
        simulator.drawSelectedButton(current, *button);
    } else {
        selectFallbackButton();
    }
    reportButton();
}

void DiscPlayer::selectFallbackButton() {
    MenuSimulator& simulator = *menu_->simulator;
    const std::uint32_t page = registers_.psr(kPsrMenuPage);
    if (simulator.hasButton(page, registers_.psr(kPsrSelectedButton))) return;
    const auto& pages = menu_->menu->ics.pages;
    if (page >= pages.size()) return;
    // No default selected button and PSR 10 names none of the page: the
    // first button a BOG shows is selected.
    for (const TBOG& bog : pages[page].bogs) {
        if (bog.defaultValidButton == kIgNone || !simulator.hasButton(page, bog.defaultValidButton))
            continue;
        registers_.setPsr(kPsrSelectedButton, bog.defaultValidButton);
        simulator.drawSelectedButton(page, bog.defaultValidButton);
        return;
    }
}

void DiscPlayer::takeMenuOffScreen() {
    if (!menu_ || !menu_->onScreen) return;
    menu_->onScreen = false;
    reportedButton_.reset();
    PlayerEvent event;
    event.kind = PlayerEventKind::MenuOff;
    event.clip = menu_->clip;
    event.pid = menu_->pid;
    announce(std::move(event));
    listener_.menuReplaced();
}

void DiscPlayer::closeMenu() {
    if (!menu_) return;
    interpreter_.setMenuHost(nullptr);
    menu_.reset();
    reportedButton_.reset();
    hidePopUp_ = false;
    listener_.menuReplaced();
}

void DiscPlayer::togglePopUp(const PlayerKey& key) {
    if (!menu_) {
        ignored(key, "no menu plays");
        return;
    }
    if (!menu_->popUp) {
        ignored(key, "the menu of clip " + menu_->clip + " is always on");
        return;
    }
    const bool on = !menu_->onScreen;
    if (const auto by = maskedBy(on ? kUoPopUpOn : kUoPopUpOff)) {
        ignored(key, std::string(on ? "pop-up on" : "pop-up off") + " is masked by " + *by);
        return;
    }
    if (on) {
        putMenuOnScreen(0, std::nullopt);
    } else {
        takeMenuOffScreen();
    }
}

void DiscPlayer::pageShown(std::size_t page) {
    if (!menu_) return;
    PlayerEvent event;
    event.kind = PlayerEventKind::Menu;
    event.clip = menu_->clip;
    event.pid = menu_->pid;
    event.item = static_cast<std::uint32_t>(page);
    announce(std::move(event));
    listener_.pageShown(page);
}

// ---- InterpreterHost ----

void DiscPlayer::showText(std::string_view text) {
    note(std::string(text));
}

void DiscPlayer::commandExecuting(std::size_t line, const TCommand& command) {
    if (budget_ > 0) --budget_;
    PlayerEvent event;
    event.kind = PlayerEventKind::Command;
    event.button = !objectRunning_;
    event.number = objectRunning_ ? object_->object : button_;
    event.line = line;
    event.opcode = command.opcode;
    event.text =
        commandText(command, objectRunning_ ? CommandContext::MovieObject : CommandContext::Button);
    announce(std::move(event));
}

bool DiscPlayer::mayPerformCommand() {
    if (budget_ > 0) return true;
    budgetSpent_ = true;
    return false;
}

PlayerStop playScript(const TINDX& index, const TMOBJ& objects, DiscFiles& files,
                      const std::vector<PlayerKey>& keys, PlayerListener& listener,
                      const PlayerOptions& options, const PlayerSettings& settings) {
    // The interpreter's and the menu's status lines have no one to show them.
    SilentSink sink;
    Reporter reporter(sink);
    reporter.setActivationDelay(0);
    Registers registers;
    registers.ResetRegs(settings);
    ManualMenuClock clock;
    DiscPlayer player(index, objects, files, registers, settings, reporter, clock, listener,
                      options);
    player.start();
    for (const PlayerKey& key : keys) {
        if (player.stopped()) break;
        player.press(key);
    }
    player.finish();
    return player.stopReason();
}

}  // namespace lumora
