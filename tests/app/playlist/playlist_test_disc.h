// The demo disc in a folder of its own, so every test of the PLAYLIST tab
// may change it, with its playlists read and written as files.
#pragma once

#include <QtGlobal>
#include <string>

#include "core/file_io.h"
#include "demo/demo_disc.h"
#include "playlist/playlist_file.h"
#include "support/test_support.h"

namespace lumora::apptest {

struct PlaylistDisc {
    explicit PlaylistDisc(const DemoOptions& options = {})
        : info(makeDemoDisc(dir / "disc", options)) {}
    std::string playlistPath(const std::string& entry) const {
        return info.folder + "PLAYLIST/" + entry + ".mpls";
    }
    void write(const std::string& entry, const TMPLS& playlist) const {
        writeFileSafely(playlistPath(entry), playlistBytes(playlist));
    }
    // The playlist as the file holds it (a warning when it does not read).
    TMPLS parsed(const std::string& entry) const {
        TMPLS playlist;
        const ReadOutcome outcome =
            parsePlaylist(test::readFile(playlistPath(entry)), entry + ".mpls", playlist);
        if (!outcome.good()) qWarning("%s", outcome.message.c_str());
        return playlist;
    }
    test::TempDir dir;
    DemoDiscInfo info;
};

}  // namespace lumora::apptest
