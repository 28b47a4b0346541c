#include "demo_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_io.h"
#include "demo/demo_disc.h"
#include "menu/menu_reader.h"
#include "stream/mux.h"

namespace lumora::test {
namespace fs = std::filesystem;

namespace {

template <class Model, class Parse>
Model parsed(const std::string& path, Parse parse) {
    Model model;
    const ReadOutcome outcome =
        parse(readFileBytes(path), fs::path(path).filename().string(), model);
    EXPECT_TRUE(outcome.good()) << outcome.message;
    return model;
}

}  // namespace

DemoCopy::DemoCopy() : folder_(makeDemoDisc(dir_.path().string()).folder) {}

void DemoCopy::write(const std::string& relative, ByteView bytes, bool backupToo) {
    writeFileSafely(path(relative), bytes);
    if (backupToo && fileExists(path("BACKUP/" + relative))) {
        writeFileSafely(path("BACKUP/" + relative), bytes);
    }
}

void DemoCopy::editIndex(const std::function<void(TINDX&)>& change) {
    TINDX index = parsed<TINDX>(path("index.bdmv"), parseIndex);
    change(index);
    write("index.bdmv", indexBytes(index));
}

void DemoCopy::editMovieObjects(const std::function<void(TMOBJ&)>& change) {
    TMOBJ objects = parsed<TMOBJ>(path("MovieObject.bdmv"), parseMovieObjects);
    change(objects);
    write("MovieObject.bdmv", movieObjectBytes(objects));
}

void DemoCopy::editPlaylist(const std::string& entry, const std::function<void(TMPLS&)>& change,
                            bool backupToo) {
    const std::string relative = "PLAYLIST/" + entry + ".mpls";
    TMPLS playlist = parsed<TMPLS>(path(relative), parsePlaylist);
    change(playlist);
    write(relative, playlistBytes(playlist), backupToo);
}

void DemoCopy::editClip(const std::string& entry, const std::function<void(TCLPI&)>& change) {
    const std::string relative = "CLIPINF/" + entry + ".clpi";
    TCLPI clip = parsed<TCLPI>(path(relative), parseClipInfo);
    change(clip);
    write(relative, clipInfoBytes(clip));
}

void DemoCopy::editSound(const std::function<void(TSND&)>& change) {
    TSND sound = parsed<TSND>(path("AUXDATA/sound.bdmv"), parseSound);
    change(sound);
    write("AUXDATA/sound.bdmv", soundBytes(sound));
}

void DemoCopy::editMenu(const std::function<void(TIGMenu&)>& change) {
    RecordingSink sink;
    Reporter reporter(sink);
    TIGMenu menu;
    ASSERT_TRUE(loadMNU((dir_ / "demo.mnu"), menu, reporter).good());
    change(menu);
    ASSERT_TRUE(muxMenu(menu, path("STREAM/00001.m2ts"), reporter).has_value());
    const auto packets = static_cast<std::uint32_t>(fileSize(path("STREAM/00001.m2ts")) / 192);
    editClip("00001", [packets](TCLPI& clip) {
        clip.clipInfo.numberOfSourcePackets = packets;
        // The multiplexed stream holds only the menu: its entry point is its
        // first packet.
        for (TEP_map_fosPID& map : clip.cpi.epMaps) {
            for (TEPCoarseEntry& coarse : map.coarse)
                coarse.spnEPCoarse = 0;
            for (TEPFineEntry& fine : map.fine)
                fine.spnEPFine = 0;
        }
    });
}

void DemoCopy::patch(const std::string& relative, const std::function<void(Bytes&)>& change) {
    Bytes bytes = readFileBytes(path(relative));
    change(bytes);
    writeFileSafely(path(relative), bytes);
}

void DemoCopy::copy(const std::string& from, const std::string& to) const {
    fs::create_directories(fs::path(path(to)).parent_path());
    fs::copy_file(path(from), path(to), fs::copy_options::overwrite_existing);
}

void DemoCopy::remove(const std::string& relative) const {
    fs::remove(path(relative));
}

void DemoCopy::append(const std::string& relative, const Bytes& bytes) const {
    Bytes all = readFileBytes(path(relative));
    all.insert(all.end(), bytes.begin(), bytes.end());
    writeFileSafely(path(relative), all);
}

std::vector<Finding> DemoCopy::check(bool menus) const {
    RecordingSink sink;
    Reporter reporter(sink);
    CheckOptions options;
    options.menus = menus;
    return checkDisc(folder_, false, options, reporter).findings;
}

}  // namespace lumora::test
