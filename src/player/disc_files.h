// Where the navigation engine finds the files of a disc beyond the index and
// the movie objects: the playlists it plays and the IG menus of their clips.
// Both are read once and kept for the run.  A file that is missing or cannot
// be read gives a problem text instead, which the engine reports.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/folder.h"
#include "menu/menu_model.h"
#include "playlist/playlist_file.h"

namespace lumora {

struct PlaylistFile {
    std::shared_ptr<const TMPLS> playlist;  // null when it cannot be read
    std::string problem;
};

struct ClipMenu {
    std::shared_ptr<TIGMenu> menu;  // null when there is none to show
    std::string problem;
};

class DiscFiles {
public:
    virtual ~DiscFiles() = default;
    // Playlist NNNNN of the PLAYLIST folder.
    virtual PlaylistFile playlist(std::uint32_t number) = 0;
    // The IG stream `pid` of clip `clip`'s stream file, read as a menu.
    virtual ClipMenu menu(const std::string& clip, std::uint16_t pid) = 0;
};

// The files of a BDMV folder.  Menus are taken out of the stream files with
// the demultiplexer into "Lumora_player_menu.tmp" in the temporary folder;
// the menu reader keeps that file open, so a later menu may replace it.
class FolderDiscFiles final : public DiscFiles {
public:
    // `folder` is the BDMV folder text (ending with "/").
    explicit FolderDiscFiles(std::string folder, bool use83 = false);

    PlaylistFile playlist(std::uint32_t number) override;
    ClipMenu menu(const std::string& clip, std::uint16_t pid) override;

    const DiscFolder& disc() const { return disc_; }

private:
    PlaylistFile readPlaylist(std::uint32_t number) const;
    ClipMenu readMenu(const std::string& clip, std::uint16_t pid) const;

    DiscFolder disc_;
    std::map<std::uint32_t, PlaylistFile> playlists_;
    std::map<std::pair<std::string, std::uint16_t>, ClipMenu> menus_;
};

// The system temporary folder + "/Lumora_player_menu.tmp".
std::string playerMenuTempPath();

}  // namespace lumora
