#include "large_disc.h"

#include <cstdio>
#include <filesystem>

#include "core/file_io.h"
#include "demo/demo_disc.h"
#include "navigation/movie_object_file.h"
#include "playlist/playlist_file.h"

namespace lumora::bench {
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kPlayPlaylist = 0x22800000;

std::string entryName(int i) {
    char name[8];
    std::snprintf(name, sizeof name, "%05d", i);
    return name;
}

// The file and its copy in BACKUP.
void writeBoth(const std::string& folder, const std::string& relative, ByteView bytes) {
    writeFileSafely(folder + relative, bytes);
    writeFileSafely(folder + "BACKUP/" + relative, bytes);
}

}  // namespace

// Clip n is a copy of the feature's clip 00000 with its stream; playlist n
// (from 00003 on) plays clip n, as the trailer plays 00000; movie object 5
// plays every one of them.
LargeDisc::LargeDisc(const std::string& name)
    : root_((fs::temp_directory_path() / ("lumora-bench-" + name)).string()) {
    fs::remove_all(root_);
    folder_ = makeDemoDisc(root_).folder;
    TMPLS playlist;
    parsePlaylist(readFileBytes(folder_ + "PLAYLIST/00002.mpls"), "00002.mpls", playlist);
    TMOBJ objects;
    parseMovieObjects(readFileBytes(folder_ + "MovieObject.bdmv"), "MovieObject.bdmv", objects);
    const Bytes clip = readFileBytes(folder_ + "CLIPINF/00000.clpi");
    for (int i = 2; i < kLargeDiscEntries; ++i) {
        const std::string entry = entryName(i);
        writeBoth(folder_, "CLIPINF/" + entry + ".clpi", clip);
        fs::copy_file(folder_ + "STREAM/00000.m2ts", folder_ + "STREAM/" + entry + ".m2ts");
        if (i < 3) continue;
        playlist.playList.playItems[0].clipName = entry;
        writeBoth(folder_, "PLAYLIST/" + entry + ".mpls", playlistBytes(playlist));
        objects.objects[5].commands.push_back({kPlayPlaylist, static_cast<std::uint32_t>(i), 0});
    }
    commandsChanged(objects, kLargeDiscEntries - 3);
    writeBoth(folder_, "MovieObject.bdmv", movieObjectBytes(objects));
}

LargeDisc::~LargeDisc() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::shared_ptr<const LargeDisc> largeDisc(const std::string& name) {
    return std::make_shared<const LargeDisc>(name);
}

}  // namespace lumora::bench
