// libbluray as an independent reader of Ultra HD structures: what our readers
// give for the real Ultra HD playlist and for the Ultra HD demo disc equals
// what libbluray gives through its installed interface, before and after
// edits saved by our writers.
//
// The installed interface does not hand out everything: a playlist's streams
// come as coding type, format, rate, language and PID (an HEVC stream's
// dynamic range, colour space, CR and HDR10+ flags are not among them), and
// the playlist's HDR static metadata is not handed out at all, so those are
// checked against the real playlist's bytes in playlist_file_test.cpp.  The
// clip information comes whole through bd_read_clpi, AppInfoBDMV through
// bd_get_disc_info, and the index's UHD disc information only as a line of
// libbluray's debug log, which is where it is taken from here.
#include <libbluray/bluray.h>
#include <libbluray/clpi_data.h>
#include <libbluray/log_control.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "demo/demo_disc.h"
#include "navigation/index_file.h"
#include "playlist/clip_info_file.h"
#include "playlist/marks.h"
#include "playlist/playlist_file.h"
#include "playlist/stream_coding.h"
#include "support/test_support.h"

namespace lumora {
namespace {

struct BlurayCloser {
    void operator()(BLURAY* disc) const { bd_close(disc); }
};
struct TitleInfoFree {
    void operator()(BLURAY_TITLE_INFO* info) const { bd_free_title_info(info); }
};
struct ClipFree {
    void operator()(CLPI_CL* clip) const { bd_free_clpi(clip); }
};
using Bluray = std::unique_ptr<BLURAY, BlurayCloser>;
using TitleInfo = std::unique_ptr<BLURAY_TITLE_INFO, TitleInfoFree>;
using ClipInfo = std::unique_ptr<CLPI_CL, ClipFree>;

// libbluray's debug log while an object of this class lives: the navigation
// lines, where the index's UHD disc information is told.  Afterwards only
// critical messages are logged again, libbluray's default.
class DebugLog {
public:
    DebugLog() {
        lines().clear();
        bd_set_debug_handler(&DebugLog::take);
        bd_set_debug_mask(DBG_NAV | DBG_CRIT);
    }
    ~DebugLog() {
        bd_set_debug_mask(DBG_CRIT);
        bd_set_debug_handler(nullptr);
    }
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    static std::vector<std::string>& lines() {
        static std::vector<std::string> taken;
        return taken;
    }

private:
    static void take(const char* line) { lines().emplace_back(line); }
};

// The UHD disc information as libbluray's log tells it, when it does.
std::optional<TUhdDiscInfo> loggedUhdDiscInfo() {
    for (const std::string& line : DebugLog::lines()) {
        const std::size_t at = line.find("UHD disc type:");
        if (at == std::string::npos) continue;
        int type = 0, exist4k = 0, hdr = 0, hdrPlus = 0, dolbyVision = 0;
        if (std::sscanf(line.c_str() + at,
                        "UHD disc type: %d, 4k: %d, HDR: %d, HDR10+: %d, Dolby Vision: %d", &type,
                        &exist4k, &hdr, &hdrPlus, &dolbyVision) != 5) {
            continue;
        }
        TUhdDiscInfo info;
        info.discType = static_cast<std::uint8_t>(type);
        info.exist4k = static_cast<std::uint8_t>(exist4k);
        info.hdrFlags = static_cast<std::uint8_t>(hdr);
        info.hdrPlus = static_cast<std::uint8_t>(hdrPlus);
        info.dolbyVision = static_cast<std::uint8_t>(dolbyVision);
        return info;
    }
    return std::nullopt;
}

// The Ultra HD demo disc without its BD-J title; the real Ultra HD playlist
// goes beside its playlists as 00003 (its clip, 00001, is the demo's menu
// clip).
class UhdDisc {
public:
    UhdDisc() {
        DemoOptions options;
        options.uhd = true;
        root_ = dir_.path().string();
        folder_ = makeDemoDisc(root_, options).folder;
        test::removeBdjTitles(folder_ + "index.bdmv");
    }
    const std::string& folder() const { return folder_; }
    std::string playlist(int number) const {
        return folder_ + "PLAYLIST/0000" + digit(number) + ".mpls";
    }
    std::string clip(int number) const {
        return folder_ + "CLIPINF/0000" + digit(number) + ".clpi";
    }
    void addRealPlaylist() const {
        writeFileSafely(playlist(3), readFileBytes(test::samplesDir() + "/files/00001_UHD.mpls"));
    }
    // libbluray opens the folder that holds BDMV.
    Bluray open() const { return Bluray(bd_open(root_.c_str(), nullptr)); }

private:
    static std::string digit(int number) { return std::to_string(number); }
    test::TempDir dir_;
    std::string root_;
    std::string folder_;
};

TINDX readIndex(const std::string& path) {
    TINDX index;
    EXPECT_TRUE(parseIndex(readFileBytes(path), "index.bdmv", index).good());
    return index;
}

TMPLS readPlaylist(const std::string& path) {
    TMPLS playlist;
    const ReadOutcome outcome = parsePlaylist(readFileBytes(path), path, playlist);
    EXPECT_TRUE(outcome.good()) << outcome.message;
    return playlist;
}

TCLPI readClip(const std::string& path) {
    TCLPI clip;
    const ReadOutcome outcome = parseClipInfo(readFileBytes(path), path, clip);
    EXPECT_TRUE(outcome.good()) << outcome.message;
    return clip;
}

std::string language(const BLURAY_STREAM_INFO& stream) {
    return reinterpret_cast<const char*>(stream.lang);
}

std::uint16_t pidOf(const TSTNStream& stream) {
    return stream.entryType == kEntrySubPath ? stream.subPid : stream.mainPid;
}

// One list of an STN table against libbluray's streams of the clip.
void expectStreams(const BLURAY_STREAM_INFO* theirs, std::size_t count,
                   const std::vector<TSTNStream>& ours, const std::string& what) {
    ASSERT_EQ(count, ours.size()) << what;
    for (std::size_t i = 0; i < count; ++i) {
        const BLURAY_STREAM_INFO& t = theirs[i];
        const TSTNStream& s = ours[i];
        const std::string where = what + " " + std::to_string(i);
        EXPECT_EQ(t.coding_type, s.codingType) << where;
        EXPECT_EQ(t.pid, pidOf(s)) << where;
        switch (streamKind(s.codingType)) {
            case StreamKind::Video:
                EXPECT_EQ(t.format, s.videoFormat) << where;
                EXPECT_EQ(t.rate, s.frameRate) << where;
                break;
            case StreamKind::Audio:
            case StreamKind::SecondaryAudio:
                EXPECT_EQ(t.format, s.presentationType) << where;
                EXPECT_EQ(t.rate, s.samplingFrequency) << where;
                EXPECT_EQ(language(t), s.language) << where;
                break;
            default:
                EXPECT_EQ(language(t), s.language) << where;
                break;
        }
    }
}

// A playlist as libbluray gives it: its PlayItems' streams and its marks on
// the playlist's time line (90 kHz).
void expectPlaylist(BLURAY* disc, std::uint32_t number, const TMPLS& ours) {
    const TitleInfo info(bd_get_playlist_info(disc, number, 0));
    ASSERT_TRUE(info) << "libbluray does not read playlist " << number;
    const auto& items = ours.playList.playItems;
    ASSERT_EQ(info->clip_count, items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BLURAY_CLIP_INFO& clip = info->clips[i];
        const TSTN& stn = items[i].stn;
        const std::string what =
            "playlist " + std::to_string(number) + " item " + std::to_string(i);
        EXPECT_EQ(std::string(clip.clip_id), items[i].clipName) << what;
        expectStreams(clip.video_streams, clip.video_stream_count, stn.video, what + " video");
        expectStreams(clip.audio_streams, clip.audio_stream_count, stn.audio, what + " audio");
        // libbluray's PG list holds the PiP PG streams after the PG streams,
        // as the file does.
        std::vector<TSTNStream> pg = stn.pg;
        pg.insert(pg.end(), stn.pip.begin(), stn.pip.end());
        expectStreams(clip.pg_streams, clip.pg_stream_count, pg, what + " PG");
        expectStreams(clip.ig_streams, clip.ig_stream_count, stn.ig, what + " IG");
    }
    const auto& marks = ours.marks.marks;
    ASSERT_EQ(info->mark_count, marks.size());
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const TMark& mark = marks[k];
        const TPlayItem& item = items.at(mark.playItemId);
        const std::uint64_t start =
            2 * (playItemStart(ours, mark.playItemId) + mark.time - item.inTime);
        EXPECT_EQ(info->marks[k].type, mark.type) << "mark " << k;
        EXPECT_EQ(info->marks[k].start, start) << "mark " << k;
    }
}

// Every field of the clip's ProgramInfo, the HEVC ones included.
void expectClip(const std::string& path, const TCLPI& ours) {
    const ClipInfo theirs(bd_read_clpi(path.c_str()));
    ASSERT_TRUE(theirs) << "libbluray does not read " << path;
    EXPECT_EQ(theirs->clip.application_type, ours.clipInfo.applicationType);
    EXPECT_EQ(theirs->clip.num_source_packets, ours.clipInfo.numberOfSourcePackets);
    const auto& programs = ours.programInfo.programSequences;
    ASSERT_EQ(theirs->program.num_prog, programs.size());
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const CLPI_PROG& program = theirs->program.progs[p];
        ASSERT_EQ(program.num_streams, programs[p].streams.size());
        for (std::size_t i = 0; i < programs[p].streams.size(); ++i) {
            const CLPI_PROG_STREAM& t = program.streams[i];
            const TStreamCodingInfo& s = programs[p].streams[i];
            const std::string where = path + " stream " + std::to_string(i);
            EXPECT_EQ(t.pid, s.streamPid) << where;
            EXPECT_EQ(t.coding_type, s.codingType) << where;
            if (streamKind(s.codingType) != StreamKind::Video) continue;
            EXPECT_EQ(t.format, s.videoFormat) << where;
            EXPECT_EQ(t.rate, s.frameRate) << where;
            EXPECT_EQ(t.aspect, s.aspectRatio) << where;
            EXPECT_EQ(t.oc_flag, s.ccFlag) << where;
            EXPECT_EQ(t.cr_flag, s.crFlag) << where;
            EXPECT_EQ(t.dynamic_range_type, s.dynamicRangeType) << where;
            EXPECT_EQ(t.color_space, s.colorSpace) << where;
            EXPECT_EQ(t.hdr_plus_flag, s.hdrPlusFlag) << where;
        }
    }
}

// AppInfoBDMV through the disc information, the UHD disc information
// through the log line.
void expectIndex(const BLURAY_DISC_INFO& theirs, const TINDX& ours) {
    EXPECT_EQ(theirs.video_format, ours.videoFormat);
    EXPECT_EQ(theirs.frame_rate, ours.frameRate);
    EXPECT_EQ(theirs.initial_dynamic_range_type, ours.initialDynamicRange);
    EXPECT_EQ(theirs.initial_output_mode_preference, ours.outputModePreference);
    EXPECT_EQ(theirs.content_exist_3D, ours.ssContentExists);
    EXPECT_EQ(theirs.num_titles, ours.indexes.titles.size());
    ASSERT_TRUE(ours.uhdDiscInfo.has_value());
    TUhdDiscInfo expected = *ours.uhdDiscInfo;
    expected.length = kUhdDiscInfoMinLength;  // not in the log line
    EXPECT_EQ(loggedUhdDiscInfo(), expected);
}

TEST(LibblurayUhd, DemoDiscReadsAlike) {
    const UhdDisc disc;
    const DebugLog log;
    const Bluray bd = disc.open();
    ASSERT_TRUE(bd) << "libbluray does not open the Ultra HD demo disc";
    const BLURAY_DISC_INFO* info = bd_get_disc_info(bd.get());
    ASSERT_NE(info, nullptr);
    const TINDX index = readIndex(disc.folder() + "index.bdmv");
    EXPECT_EQ(versionText(index.version), "0300");
    expectIndex(*info, index);
    for (std::uint32_t number = 0; number < 3; ++number) {
        const TMPLS playlist = readPlaylist(disc.playlist(static_cast<int>(number)));
        EXPECT_EQ(playlist.version, "0300");
        expectPlaylist(bd.get(), number, playlist);
    }
    for (int number = 0; number < 2; ++number) {
        const TCLPI clip = readClip(disc.clip(number));
        EXPECT_EQ(clip.version, "0300");
        expectClip(disc.clip(number), clip);
    }
}

TEST(LibblurayUhd, RealUhdPlaylistReadsAlike) {
    LUMORA_REQUIRE_SAMPLES();
    const UhdDisc disc;
    disc.addRealPlaylist();
    const Bluray bd = disc.open();
    ASSERT_TRUE(bd);
    const TMPLS playlist = readPlaylist(disc.playlist(3));
    ASSERT_EQ(playlist.playList.playItems.size(), 1u);
    EXPECT_EQ(playlist.playList.playItems[0].stn.video[0].codingType, kHevcCoding);
    expectPlaylist(bd.get(), 3, playlist);
}

// A mark inserted, the video's dynamic range and the static metadata
// changed: saved, read back equal, and read by libbluray; so are an edit of
// the UHD disc information and of the clip's HEVC attributes.
TEST(LibblurayUhd, EditsAreSavedAndReadBack) {
    LUMORA_REQUIRE_SAMPLES();
    const UhdDisc disc;
    disc.addRealPlaylist();
    RecordingSink sink;
    Reporter reporter(sink);

    TMPLS playlist = readPlaylist(disc.playlist(3));
    const std::size_t marks = playlist.marks.marks.size();
    ASSERT_TRUE(insertMark(playlist, 1));
    playlist.marks.marks[1].time = playlist.playList.playItems[0].inTime + 45000 * 90;
    playlist.playList.playItems[0].stn.video[0].dynamicRangeType = 2;
    std::vector<TStaticMetadata> metadata = playlist.staticMetadata;
    ASSERT_EQ(metadata.size(), 1u);
    metadata[0].maxCLL = 800;
    metadata[0].minLuminance = 1;
    ASSERT_TRUE(setStaticMetadata(playlist, metadata));
    ASSERT_TRUE(savePlaylistFile(disc.folder() + "PLAYLIST/", "00003.mpls", playlist, reporter,
                                 BackupOptions{}));
    const TMPLS savedPlaylist = readPlaylist(disc.playlist(3));
    EXPECT_EQ(savedPlaylist, playlist);
    EXPECT_EQ(savedPlaylist.marks.marks.size(), marks + 1);
    EXPECT_EQ(savedPlaylist.playList.playItems[0].stn.video[0].dynamicRangeType, 2);
    EXPECT_EQ(savedPlaylist.staticMetadata, metadata);

    TINDX index = readIndex(disc.folder() + "index.bdmv");
    TUhdDiscInfo info = *index.uhdDiscInfo;
    info.hdrPlus = 1;
    info.dolbyVision = 1;
    info.hdrFlags = 3;
    ASSERT_TRUE(setUhdDiscInfo(index, info));
    index.initialDynamicRange = 2;
    ASSERT_TRUE(saveIndexFile(disc.folder(), "index.bdmv", index, reporter, BackupOptions{}));
    EXPECT_EQ(readIndex(disc.folder() + "index.bdmv"), index);

    TCLPI clip = readClip(disc.clip(0));
    TStreamCodingInfo& video = clip.programInfo.programSequences[0].streams[0];
    video.dynamicRangeType = 2;
    video.crFlag = 1;
    video.hdrPlusFlag = 1;
    ASSERT_TRUE(saveClipInfoFile(disc.folder() + "CLIPINF/", "00000.clpi", clip, reporter,
                                 BackupOptions{}));
    EXPECT_EQ(readClip(disc.clip(0)), clip);

    const DebugLog log;
    const Bluray bd = disc.open();
    ASSERT_TRUE(bd);
    expectIndex(*bd_get_disc_info(bd.get()), index);
    expectPlaylist(bd.get(), 3, savedPlaylist);
    expectClip(disc.clip(0), clip);
}

}  // namespace
}  // namespace lumora
