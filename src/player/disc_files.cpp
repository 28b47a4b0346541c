#include "player/disc_files.h"

#include <filesystem>

#include "core/file_io.h"
#include "core/report.h"
#include "menu/menu_reader.h"
#include "player/player_events.h"
#include "stream/stream_menu.h"

namespace lumora {

std::string playerMenuTempPath() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    return (folder / "Lumora_player_menu.tmp").string();
}

FolderDiscFiles::FolderDiscFiles(std::string folder, bool use83) {
    disc_.folder = std::move(folder);
    if (!disc_.folder.empty() && disc_.folder.back() != '/') disc_.folder += '/';
    disc_.use83 = use83;
}

PlaylistFile FolderDiscFiles::playlist(std::uint32_t number) {
    const auto found = playlists_.find(number);
    if (found != playlists_.end()) return found->second;
    return playlists_[number] = readPlaylist(number);
}

ClipMenu FolderDiscFiles::menu(const std::string& clip, std::uint16_t pid) {
    const auto key = std::make_pair(clip, pid);
    const auto found = menus_.find(key);
    if (found != menus_.end()) return found->second;
    return menus_[key] = readMenu(clip, pid);
}

PlaylistFile FolderDiscFiles::readPlaylist(std::uint32_t number) const {
    const std::string name = fileNumber(number) + std::string(disc_.names().playlistExt);
    PlaylistFile file;
    if (number > 99999) {
        file.problem = "playlist " + std::to_string(number) + " cannot be named by a file";
        return file;
    }
    Bytes bytes;
    try {
        bytes = readFileBytes(disc_.playlistPath(fileNumber(number)));
    } catch (const FileError&) {
        file.problem = "playlist " + name + " is not on the disc";
        return file;
    }
    auto playlist = std::make_shared<TMPLS>();
    const ReadOutcome outcome = parsePlaylist(bytes, name, *playlist);
    if (!outcome.good()) {
        file.problem = outcome.message;
        return file;
    }
    file.playlist = std::move(playlist);
    return file;
}

ClipMenu FolderDiscFiles::readMenu(const std::string& clip, std::uint16_t pid) const {
    const std::string name = clip + std::string(disc_.names().streamExt);
    const std::string path = disc_.streamPath(clip);
    ClipMenu result;
    if (!fileExists(path)) {
        result.problem = "no menu: stream file " + name + " is not on the disc";
        return result;
    }
    // The demultiplexer logs every PES packet and the reader its segments:
    // the run reports only what it makes of them.
    SilentSink sink;
    Reporter quiet(sink);
    auto menu = std::make_shared<TIGMenu>();
    try {
        const StreamMenuResult loaded =
            loadMenuFromStream(path, pid, *menu, quiet, playerMenuTempPath());
        if (loaded.outcome.status == ReadStatus::BadFormat) {
            result.problem = "no menu: " + name + " carries no IG stream on PID " + pidText(pid);
            return result;
        }
    } catch (const FileError& error) {
        result.problem = "no menu: " + std::string(error.what());
        return result;
    }
    if (menu->ics.pages.empty()) {
        result.problem =
            "no menu: the IG stream " + pidText(pid) + " of " + name + " holds no page";
        return result;
    }
    result.menu = std::move(menu);
    return result;
}

}  // namespace lumora
