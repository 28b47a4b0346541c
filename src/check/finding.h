// What the disc check reports: one finding per fault, with the rule that found
// it, the file and the place in it, a message naming the field and its value,
// and the fix where there is one.
//
// Findings hold raw places (indexes, ids); the texts of the CLI line and the
// GUI grid are made here so both show the same cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "playlist/stn_edit.h"

namespace lumora {

enum class Severity { Error, Warning, Note };

// "error", "warning", "note".
std::string_view severityText(Severity severity);

// "video", "audio", "PG", "IG", "secondary video", "secondary audio", "PiP PG".
std::string_view stnListText(StnList list);

// Where in its file a finding is.  `first`, `second` and `third` mean what
// the kind says; indexes are 0-based as the grids number their rows, STN
// streams 1-based as players number them.
enum class PlaceKind {
    File,                // the file as a whole
    Block,               // a named block or field: `name` ("ClipInfo()", "header")
    FirstPlayback,       // index.bdmv
    TopMenu,             // index.bdmv
    Title,               // first: title number (1-based)
    MovieObject,         // first: object
    Command,             // first: object, second: command line
    PlayItem,            // first: PlayItem
    Angle,               // first: PlayItem, second: angle (1.. for the further angles)
    StnStream,           // first: PlayItem, second: stream number (1-based), list
    SubPlayItem,         // first: SubPath, second: SubPlayItem
    ClipEntry,           // first: SubPath, second: SubPlayItem, third: clip entry (1..)
    Mark,                // first: mark
    ProgramStream,       // first: stream row of ProgramInfo (0-based over every sequence)
    EpMap,               // first: PID entry, second: entry, coarse or fine by `name`
    AtcDelta,            // first: entry
    Page,                // first: page (index in the page list)
    Bog,                 // first: page, second: BOG
    Button,              // first: page, second: button id
    ButtonCommand,       // first: page, second: button id, third: command line
    Effect,              // first: page, second: effect, `name` "in-effect" or "out-effect"
    SoundEntry,          // first: entry
    AccessiblePlaylist,  // first: row of the accessible playlists
};

struct FindingPlace {
    PlaceKind kind = PlaceKind::File;
    std::size_t first = 0;
    std::size_t second = 0;
    std::size_t third = 0;
    StnList list = StnList::Video;
    std::uint16_t pid = 0;  // EpMap: the PID of the entry
    std::string name;

    static FindingPlace file() { return {}; }
    static FindingPlace block(std::string name);
    static FindingPlace firstPlayback();
    static FindingPlace topMenu();
    static FindingPlace title(std::size_t number);
    static FindingPlace movieObject(std::size_t object);
    static FindingPlace command(std::size_t object, std::size_t line);
    static FindingPlace playItem(std::size_t item);
    static FindingPlace angle(std::size_t item, std::size_t angle);
    static FindingPlace stnStream(std::size_t item, StnList list, std::size_t number);
    static FindingPlace subPlayItem(std::size_t subPath, std::size_t item);
    static FindingPlace clipEntry(std::size_t subPath, std::size_t item, std::size_t entry);
    static FindingPlace mark(std::size_t mark);
    static FindingPlace programStream(std::size_t row);
    static FindingPlace epCoarse(std::size_t pidEntry, std::uint16_t pid, std::size_t entry);
    static FindingPlace epFine(std::size_t pidEntry, std::uint16_t pid, std::size_t entry);
    static FindingPlace atcDelta(std::size_t entry);
    static FindingPlace page(std::size_t page);
    static FindingPlace bog(std::size_t page, std::size_t bog);
    static FindingPlace button(std::size_t page, std::uint16_t id);
    static FindingPlace buttonCommand(std::size_t page, std::uint16_t id, std::size_t line);
    static FindingPlace effect(std::size_t page, bool in, std::size_t effect);
    static FindingPlace soundEntry(std::size_t entry);
    static FindingPlace accessiblePlaylist(std::size_t row);

    bool operator==(const FindingPlace&) const = default;
};

// The kind as the command line's JSON names it: "file", "title", "command",
// "play_item", "stn_stream", "button", ...
std::string_view placeKindName(PlaceKind kind);

// "Title 3", "Object 0001, Command line 0003", "PlayItem 1, angle 1",
// "PlayItem 0, audio stream 2", "SubPath 0, SubPlayItem 0", "Mark 4",
// "Page 0, button 0003", "EP map PID 1011, coarse entry 3", ...; "" for the
// file as a whole.
std::string placeText(const FindingPlace& place);

struct Finding {
    Severity severity = Severity::Error;
    std::string rule;  // stable, kebab-case: "title-object-missing"
    std::string file;  // relative to the BDMV folder: "PLAYLIST/00001.mpls"
    FindingPlace place;
    std::string message;  // names the field and its value
    std::string fix;      // "" when there is no single fix
    bool operator==(const Finding&) const = default;
};

// The message followed by " Fix: " and the fix, when there is one.
std::string findingText(const Finding& finding);
// The cells of a finding as the grid shows them and the command line prints
// them: severity, rule, file, place, message (with the fix).
std::vector<std::string> findingCells(const Finding& finding);
// SEVERITY<TAB>RULE<TAB>FILE<TAB>PLACE<TAB>MESSAGE; tabs and line breaks
// inside a cell become blanks so a finding is always one line of five cells.
std::string findingLine(const Finding& finding);

struct FindingCounts {
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t notes = 0;
};
FindingCounts countFindings(const std::vector<Finding>& findings);
// "1 error, 2 warnings, 0 notes".
std::string countText(const FindingCounts& counts);

}  // namespace lumora
