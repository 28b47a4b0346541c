// Small discs for the navigation engine's tests, written with the project's
// own writers: index.bdmv, MovieObject.bdmv, playlists, and stream files that
// carry an IG menu on PID 0x1400 (the multiplexer's).  Clip information is
// not needed by the engine and is left out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "menu/menu_model.h"
#include "navigation/command.h"
#include "navigation/index_file.h"
#include "navigation/movie_object_file.h"
#include "player/disc_player.h"
#include "playlist/playlist_file.h"

namespace lumora::test {

// Commands, with immediate operands.
TCommand jumpObject(std::uint32_t object);
TCommand jumpTitle(std::uint32_t title);
TCommand callObject(std::uint32_t object);
TCommand callTitle(std::uint32_t title);
TCommand resumeCommand();
TCommand playPL(std::uint32_t playlist);
TCommand playPLatPI(std::uint32_t playlist, std::uint32_t item);
TCommand playPLatMK(std::uint32_t playlist, std::uint32_t mark);
TCommand linkMK(std::uint32_t mark);
TCommand terminatePL();
TCommand popUpMenuOff();
TCommand moveGpr(std::uint32_t gpr, std::uint32_t value);
TCommand goTo(std::uint32_t line);

struct ObjectFlags {
    bool suspend = false;  // resume intention "suspend"
    bool menuCallMasked = false;
    bool titleSearchMasked = false;
};

struct TestDisc {
    TINDX index;
    TMOBJ objects;
    std::map<std::uint32_t, TMPLS> playlists;
    // Clip name to the menu its stream file carries on PID 0x1400.
    std::map<std::string, TIGMenu> menus;

    // A movie object; its number.
    std::uint16_t addObject(TCommands commands, ObjectFlags flags = {});
    // An HDMV title on `object`; its title number.
    std::uint32_t addTitle(std::uint16_t object, std::uint8_t accessType = 0);
    void setFirstPlayback(std::uint16_t object);
    void setTopMenu(std::uint16_t object);

    // Writes dir/BDMV; returns its folder text (ending with "/").
    std::string write(const std::filesystem::path& dir);
};

// A playlist of PlayItems on `clip`, each `seconds` long, with an entry mark
// at the start of each; with `menu` the STN lists the clip's IG stream.
TMPLS testPlaylist(const std::string& clip, std::vector<std::uint32_t> seconds, bool menu);
// One page whose buttons 0, 1, ... (one BOG each, linked up and down) carry
// these commands; button 0 is the default selected one.
TIGMenu testMenu(bool popUp, const std::vector<TCommands>& buttons);

// A run of the engine over a written disc, its events as lines.
struct PlayRun {
    std::vector<std::string> lines;
    PlayerStop stop = PlayerStop::None;
    std::string text() const;  // the lines, each followed by "\n"
    bool has(const std::string& line) const;
    // The lines that begin with `prefix`.
    std::vector<std::string> starting(const std::string& prefix) const;
};
PlayRun playDisc(const std::string& folder, const std::string& keys, std::size_t maxSteps = 1000);
// The same over models held in memory (the GUI plays the models it shows).
PlayRun playModels(const TINDX& index, const TMOBJ& objects, const std::string& folder,
                   const std::string& keys, std::size_t maxSteps = 1000);

}  // namespace lumora::test
