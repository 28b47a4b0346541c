// What a navigation run does, one event at a time: the entries of the index
// that start, the movie objects and the commands they run, the playlists and
// their PlayItems and marks, the menus shown and their buttons, the keys, the
// register changes, and the reason the run stopped.  The command line prints
// each event as one line; the GUI writes the lines into its log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lumora {

enum class PlayerEventKind {
    FirstPlayback,  // the index's First Playback starts
    TopMenu,        // the index's Top Menu starts
    Title,          // title `number` starts
    Object,         // movie object `number` starts
    Command,        // a command is performed
    Playlist,       // a playlist plays from PlayItem `item` (mark `mark`), or moved on to them
    Menu,           // the IG menu of the playing clip shows page `item`
    Key,            // a key was pressed
    Button,         // button `number` of page `item` is the selected one
    PlaylistEnd,    // the playing playlist reached its end
    Psr,            // PSR `number` changed from `oldValue` to `newValue`
    Ignored,        // a key did nothing, for the reason in `text`
    Suspend,        // movie object `number` was suspended by a call
    Resume,         // movie object `number` goes on where it was suspended
    MenuOff,        // the pop-up menu was taken off the screen
    Note,           // something the player did without a command of its own
    Stop,           // the run is over, for the reason in `text`
};

// Why a run stopped.
enum class PlayerStop {
    None,            // still running
    KeysUsedUp,      // the script has no key left
    StepLimit,       // a program ran too many commands without waiting
    BdjTitle,        // a BD-J title starts: the engine runs HDMV only
    NoMoreCommands,  // the movie object ended and nothing else plays
    DiscFault,       // the disc names something it does not have
};

struct PlayerEvent {
    PlayerEventKind kind = PlayerEventKind::Note;
    std::uint32_t number = 0;           // title, movie object, playlist, PSR, button id
    std::uint32_t item = 0;             // PlayItem (Playlist), page index (Menu, Button)
    std::optional<std::uint32_t> mark;  // the last mark at or before the position
    std::uint32_t oldValue = 0;
    std::uint32_t newValue = 0;
    std::size_t line = 0;      // the command's line
    std::uint32_t opcode = 0;  // the command's opcode word
    bool button = false;       // a button's command (number is the button id)
    std::string clip;          // the clip whose stream file carries the menu
    std::uint16_t pid = 0;     // the menu's IG PID
    std::string text;          // command text, key name, reason, note
    PlayerStop stop = PlayerStop::None;
};

// "00001": playlist and clip numbers as the disc's file names give them.
std::string fileNumber(std::uint32_t number);
// "0x1400".
std::string pidText(std::uint16_t pid);
// The event's line: "first-playback", "title 1", "object 2",
// "command 2 0001 Play PL 0", "command button:0001 0000 Jump Title 1",
// "playlist 00000 item 0 mark 0", "menu 00001 0x1400 page 0", "key enter",
// "button 0 0001", "playlist-end 00001", "psr 6 00000001 00000000",
// "ignored topmenu: ...", "suspend 2", "resume 2", "menu-off 00001 0x1400",
// "note ...", "stop keys used up".
std::string playerEventLine(const PlayerEvent& event);
// The kind's name: the first word of the line ("playlist-end").
std::string playerEventName(PlayerEventKind kind);

}  // namespace lumora
