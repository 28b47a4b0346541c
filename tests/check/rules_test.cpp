// Every rule against the demo disc: the demo has no error, and each rule's
// fault, planted in a copy of the demo by the project's writers, is reported
// once, with the right file and place, and nothing else is.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "check/disc_check.h"
#include "demo_copy.h"

namespace lumora {
namespace {

using test::DemoCopy;

// Opcode words the plants use.
constexpr std::uint32_t kInvalidMove = 0x50800001;  // Move with an immediate destination
constexpr std::uint32_t kTerminatePlaylist = 0x02030000;
constexpr std::uint32_t kPlayPlaylist = 0x22800000;
constexpr std::uint32_t kPlayPlayItem = 0x42C10000;
constexpr std::uint32_t kPlayMark = 0x42C20000;
constexpr std::uint32_t kJumpTitle = 0x21810000;
constexpr std::uint32_t kJumpObject = 0x21800000;
constexpr std::uint32_t kGoTo = 0x20810000;
constexpr std::uint32_t kSetButtonPage = 0x51C00003;
constexpr std::uint32_t kUsed = 0x80000000;

// The demo's trailer (00002) plays clip 00000 from 0 to 10 s with one audio
// stream (PID 1100, Dolby Lossless, "eng") and one mark; clip 00000 ends at
// 60.06 s.  Movie object 5 holds one NOP and nothing leads to it.
constexpr std::uint32_t kFeatureClipEnd = 2702700;
constexpr std::uint32_t kTrailerOut = 450000;

std::multiset<std::string> lines(const std::vector<Finding>& findings) {
    std::multiset<std::string> out;
    for (const Finding& finding : findings)
        out.insert(findingLine(finding));
    return out;
}

struct Planted {
    const char* rule;
    const char* file;
    const char* place;
    std::function<void(DemoCopy&)> plant;
    bool menus = false;
    // Rules of the demo's own findings the fault takes away (a missing
    // mandatory file hides what depended on it).
    std::set<std::string> hides = {};
};

// gtest names a failing case by its rule and place.
void PrintTo(const Planted& fault, std::ostream* out) {
    *out << fault.rule << " at " << fault.file << " " << fault.place;
}

void setObject5(DemoCopy& demo, TCommand command) {
    demo.editMovieObjects([command](TMOBJ& objects) { objects.objects[5].commands = {command}; });
}

void editTrailer(DemoCopy& demo, const std::function<void(TMPLS&)>& change) {
    demo.editPlaylist("00002", change);
}

TSTNStream& trailerAudio(TMPLS& playlist) {
    return playlist.playList.playItems[0].stn.audio[0];
}

TIGbutton& menuButton(TIGMenu& menu, std::size_t page, std::size_t bog) {
    return menu.ics.pages[page].bogs[bog].buttons[0];
}

const std::vector<Planted>& plantedFaults() {
    static const std::vector<Planted> cases = {
        // The folder and its files.
        {"folder-incomplete",
         "MovieObject.bdmv",
         "",
         [](DemoCopy& d) { d.remove("MovieObject.bdmv"); },
         false,
         {"movie-object-unreachable"}},
        {"file-unreadable", "PLAYLIST/00002.mpls", "",
         [](DemoCopy& d) {
             for (const char* file : {"PLAYLIST/00002.mpls", "BACKUP/PLAYLIST/00002.mpls"})
                 d.patch(file, [](Bytes& bytes) { bytes.resize(60); });
         }},
        // index.bdmv
        {"title-object-missing", "index.bdmv", "Top Menu",
         [](DemoCopy& d) {
             d.editIndex([](TINDX& index) { index.indexes.topMenu.objectId = 9; });
         }},
        {"title-bdjo-missing", "index.bdmv", "Title 5",
         [](DemoCopy& d) {
             d.editIndex([](TINDX& index) {
                 TTitleEntry& title = index.indexes.titles[insertTitle(index, 3)];
                 title.objectType = kBdjObject;
                 title.bdjName = "00009";
             });
         }},
        {"title-object-type", "index.bdmv", "Title 5",
         [](DemoCopy& d) {
             d.editIndex([](TINDX& index) {
                 TTitleEntry& title = index.indexes.titles[insertTitle(index, 3)];
                 title.objectType = 3;
                 title.bdjName = "00001";
             });
         }},
        // Commands of movie objects
        {"command-invalid", "MovieObject.bdmv", "Object 0005, Command line 0000",
         [](DemoCopy& d) {
             setObject5(d, {kInvalidMove, 0, 0});
         }},
        {"command-forbidden", "MovieObject.bdmv", "Object 0005, Command line 0000",
         [](DemoCopy& d) {
             setObject5(d, {kTerminatePlaylist, 0, 0});
         }},
        {"command-playlist-missing", "MovieObject.bdmv", "Object 0005, Command line 0000",
         [](DemoCopy& d) {
             setObject5(d, {kPlayPlaylist, 9, 0});
         }},
        {"command-playitem-missing", "MovieObject.bdmv", "Object 0005, Command line 0000",
         [](DemoCopy& d) {
             setObject5(d, {kPlayPlayItem, 0, 7});
         }},
        {"command-mark-missing", "MovieObject.bdmv", "Object 0005, Command line 0000",
         [](DemoCopy& d) {
             setObject5(d, {kPlayMark, 0, 50});
         }},
        {"command-title-missing", "MovieObject.bdmv", "Object 0005, Command line 0000",
         [](DemoCopy& d) {
             setObject5(d, {kJumpTitle, 9, 0});
         }},
        {"command-object-missing", "MovieObject.bdmv", "Object 0005, Command line 0000",
         [](DemoCopy& d) {
             setObject5(d, {kJumpObject, 9, 0});
         }},
        {"command-goto-beyond", "MovieObject.bdmv", "Object 0005, Command line 0000",
         [](DemoCopy& d) {
             setObject5(d, {kGoTo, 1, 0});
         }},
        // With the menus read the check is sure no button leads to it.
        {"movie-object-unreachable", "MovieObject.bdmv", "Object 0006",
         [](DemoCopy& d) {
             d.editMovieObjects([](TMOBJ& objects) {
                 TINDX unchanged;
                 insertMovieObject(objects, unchanged, 5);
             });
         },
         true},
        // Playlists
        {"playlist-empty", "PLAYLIST/00002.mpls", "",
         [](DemoCopy& d) {
             editTrailer(d, [](TMPLS& p) {
                 p.playList.playItems.clear();
                 p.marks.marks.clear();
             });
         }},
        {"clip-info-missing", "PLAYLIST/00002.mpls", "PlayItem 0",
         [](DemoCopy& d) {
             editTrailer(d, [](TMPLS& p) { p.playList.playItems[0].clipName = "00009"; });
         }},
        {"stc-sequence-missing", "PLAYLIST/00002.mpls", "PlayItem 0",
         [](DemoCopy& d) { editTrailer(d, [](TMPLS& p) { p.playList.playItems[0].stcId = 3; }); }},
        {"in-out-reversed", "PLAYLIST/00002.mpls", "PlayItem 0",
         [](DemoCopy& d) {
             editTrailer(d, [](TMPLS& p) { p.playList.playItems[0].outTime = 0; });
         }},
        {"in-out-outside-clip", "PLAYLIST/00002.mpls", "PlayItem 0",
         [](DemoCopy& d) {
             editTrailer(
                 d, [](TMPLS& p) { p.playList.playItems[0].outTime = kFeatureClipEnd + 45000; });
         }},
        {"mark-playitem-missing", "PLAYLIST/00002.mpls", "Mark 0",
         [](DemoCopy& d) { editTrailer(d, [](TMPLS& p) { p.marks.marks[0].playItemId = 4; }); }},
        {"mark-outside-playitem", "PLAYLIST/00002.mpls", "Mark 0",
         [](DemoCopy& d) {
             editTrailer(d, [](TMPLS& p) { p.marks.marks[0].time = kTrailerOut + 45000; });
         }},
        {"stn-entry-type", "PLAYLIST/00002.mpls", "PlayItem 0, audio stream 1",
         [](DemoCopy& d) { editTrailer(d, [](TMPLS& p) { trailerAudio(p).entryType = 5; }); }},
        {"stn-subpath-missing", "PLAYLIST/00000.mpls", "PlayItem 0, IG stream 1",
         [](DemoCopy& d) {
             d.editPlaylist("00000",
                            [](TMPLS& p) { p.playList.playItems[0].stn.ig[0].subPathId = 3; });
         }},
        {"stn-pid-missing", "PLAYLIST/00002.mpls", "PlayItem 0, audio stream 1",
         [](DemoCopy& d) { editTrailer(d, [](TMPLS& p) { trailerAudio(p).mainPid = 0x1105; }); }},
        {"stn-wrong-list", "PLAYLIST/00002.mpls", "PlayItem 0, audio stream 1",
         [](DemoCopy& d) {
             // The clip's first subtitles, coded as subtitles, in the audio list.
             editTrailer(d, [](TMPLS& p) {
                 trailerAudio(p).mainPid = 0x1200;
                 trailerAudio(p).codingType = 0x90;
             });
         }},
        {"stn-coding-differs", "PLAYLIST/00002.mpls", "PlayItem 0, audio stream 1",
         [](DemoCopy& d) { editTrailer(d, [](TMPLS& p) { trailerAudio(p).codingType = 0x81; }); }},
        {"stn-attributes-differ", "PLAYLIST/00002.mpls", "PlayItem 0, audio stream 1",
         [](DemoCopy& d) { editTrailer(d, [](TMPLS& p) { trailerAudio(p).language = "fra"; }); }},
        {"subpath-sync-missing", "PLAYLIST/00000.mpls", "SubPath 0, SubPlayItem 0",
         [](DemoCopy& d) {
             d.editPlaylist("00000", [](TMPLS& p) {
                 p.playList.subPaths[0].subPlayItems[0].syncPlayItemId = 7;
             });
         }},
        {"playlist-unreachable", "PLAYLIST/00003.mpls", "",
         [](DemoCopy& d) {
             d.copy("PLAYLIST/00002.mpls", "PLAYLIST/00003.mpls");
             d.copy("PLAYLIST/00002.mpls", "BACKUP/PLAYLIST/00003.mpls");
         }},
        // Clip information and stream files
        {"stream-file-missing", "CLIPINF/00001.clpi", "",
         [](DemoCopy& d) { d.remove("STREAM/00001.m2ts"); }},
        {"stream-without-clip-info", "STREAM/00009.m2ts", "",
         [](DemoCopy& d) { d.copy("STREAM/00001.m2ts", "STREAM/00009.m2ts"); }},
        {"packet-count", "CLIPINF/00000.clpi", "ClipInfo()",
         [](DemoCopy& d) {
             d.editClip("00000", [](TCLPI& c) { c.clipInfo.numberOfSourcePackets += 32; });
         }},
        {"stream-size-unaligned", "STREAM/00000.m2ts", "",
         [](DemoCopy& d) {
             d.append("STREAM/00000.m2ts", Bytes(192, 0xFF));
             d.editClip("00000", [](TCLPI& c) { c.clipInfo.numberOfSourcePackets += 1; });
         }},
        {"program-pid-duplicate", "CLIPINF/00000.clpi", "ProgramInfo stream 9",
         [](DemoCopy& d) {
             d.editClip("00000", [](TCLPI& c) {
                 auto& streams = c.programInfo.programSequences[0].streams;
                 ASSERT_EQ(streams.size(), 8u);
                 streams.push_back(streams[1]);
             });
         }},
        {"ep-map-pid-missing", "CLIPINF/00000.clpi", "EP map PID 1FFF, coarse entry 0",
         [](DemoCopy& d) {
             d.editClip("00000", [](TCLPI& c) { c.cpi.pidEntries[0].streamPid = 0x1FFF; });
         }},
        {"ep-map-fine-reference", "CLIPINF/00000.clpi", "EP map PID 1011, coarse entry 0",
         [](DemoCopy& d) {
             d.editClip("00000", [](TCLPI& c) { c.cpi.epMaps[0].coarse[0].refToEPFineId = 5; });
         }},
        {"ep-map-beyond-file", "CLIPINF/00000.clpi", "EP map PID 1011, coarse entry 0",
         [](DemoCopy& d) {
             d.editClip("00000", [](TCLPI& c) { c.cpi.epMaps[0].coarse[0].spnEPCoarse = 1000; });
         }},
        {"atc-delta-clip-missing", "CLIPINF/00001.clpi", "ATC delta entry 0",
         [](DemoCopy& d) {
             d.editClip("00001", [](TCLPI& c) {
                 setATCDelta(c, true);
                 insertATCDeltaEntry(c, 0);
                 c.clipInfo.atcDeltaEntries[0].followingClipName = "00009";
             });
         }},
        {"clip-unused", "CLIPINF/00002.clpi", "",
         [](DemoCopy& d) {
             d.copy("CLIPINF/00001.clpi", "CLIPINF/00002.clpi");
             d.copy("CLIPINF/00001.clpi", "BACKUP/CLIPINF/00002.clpi");
             d.copy("STREAM/00001.m2ts", "STREAM/00002.m2ts");
         }},
        // The IG menu of the menu clip's stream file
        {"button-id-duplicate", "STREAM/00001.m2ts", "Page 0, button 0000",
         [](DemoCopy& d) {
             d.editMenu([](TIGMenu& m) {
                 TBOG bog;
                 bog.defaultValidButton = 0;
                 bog.buttons = {IGbutton(0)};
                 m.ics.pages[0].bogs.push_back(bog);
             });
         },
         true},
        {"button-default-missing", "STREAM/00001.m2ts", "Page 0",
         [](DemoCopy& d) {
             d.editMenu([](TIGMenu& m) { m.ics.pages[0].defaultSelectedButton = 9; });
         },
         true},
        {"button-neighbour-missing", "STREAM/00001.m2ts", "Page 0, button 0000",
         [](DemoCopy& d) { d.editMenu([](TIGMenu& m) { menuButton(m, 0, 0).upper = 7; }); }, true},
        {"button-object-missing", "STREAM/00001.m2ts", "Page 0, button 0000",
         [](DemoCopy& d) { d.editMenu([](TIGMenu& m) { menuButton(m, 0, 0).normalEnd = 0x50; }); },
         true},
        {"button-sound-missing", "STREAM/00001.m2ts", "Page 0, button 0000",
         [](DemoCopy& d) { d.editMenu([](TIGMenu& m) { menuButton(m, 0, 0).selectedSound = 5; }); },
         true},
        {"button-command-target-missing", "STREAM/00001.m2ts",
         "Page 0, button 0001, command line 0000",
         [](DemoCopy& d) {
             d.editMenu([](TIGMenu& m) {
                 menuButton(m, 0, 1).commands = {{kSetButtonPage, kUsed | 7, kUsed | 1}};
             });
         },
         true},
        {"button-unreachable", "STREAM/00001.m2ts", "Page 0, button 0003",
         [](DemoCopy& d) {
             d.editMenu([](TIGMenu& m) { m.ics.pages[0].bogs[2].buttons.push_back(IGbutton(3)); });
         },
         true},
        {"effect-object-missing", "STREAM/00001.m2ts", "Page 0, in-effect 0",
         [](DemoCopy& d) {
             d.editMenu([](TIGMenu& m) {
                 m.ics.pages[0].inEffects.effects[0].objects[0].objectId = 0x40;
             });
         },
         true},
        {"palette-missing", "STREAM/00001.m2ts", "Page 0, in-effect 0",
         [](DemoCopy& d) {
             d.editMenu([](TIGMenu& m) { m.ics.pages[0].inEffects.effects[0].palette = 7; });
         },
         true},
        {"command-forbidden", "STREAM/00001.m2ts", "Page 0, button 0000, command line 0000",
         [](DemoCopy& d) {
             d.editMenu([](TIGMenu& m) { menuButton(m, 0, 0).commands = {{kPlayPlaylist, 1, 0}}; });
         },
         true},
        // sound.bdmv
        {"sound-layout", "AUXDATA/sound.bdmv", "SoundIndex()",
         [](DemoCopy& d) { d.editSound([](TSND& s) { s.index.length = 99; }); }},
        {"sound-format", "AUXDATA/sound.bdmv", "Sound entry 0",
         [](DemoCopy& d) {
             d.editSound([](TSND& s) { s.index.entries[0].channelConfiguration = 2; });
         }},
        // BD-J objects: the program only reads them, so their bytes are changed.
        {"bdjo-layout", "BDJO/00001.bdjo", "KeyInterestTable()",
         [](DemoCopy& d) {
             // The KeyInterestTable start address (header offset 24) at 40.
             d.patch("BDJO/00001.bdjo", [](Bytes& b) {
                 std::fill(b.begin() + 24, b.begin() + 27, 0);
                 b[27] = 40;
             });
         }},
        {"bdjo-playlist-missing", "BDJO/00001.bdjo", "Accessible playlist 1",
         [](DemoCopy& d) {
             d.patch("BDJO/00001.bdjo", [](Bytes& b) {
                 const std::string name = "00002";
                 const auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
                 ASSERT_NE(at, b.end());
                 *(at + 4) = '7';
             });
         }},
        {"bdjo-unused", "BDJO/00002.bdjo", "",
         [](DemoCopy& d) {
             d.copy("BDJO/00001.bdjo", "BDJO/00002.bdjo");
             d.copy("BDJO/00001.bdjo", "BACKUP/BDJO/00002.bdjo");
         }},
        // BACKUP
        {"backup-missing", "BACKUP/PLAYLIST/00001.mpls", "",
         [](DemoCopy& d) { d.remove("BACKUP/PLAYLIST/00001.mpls"); }},
        {"backup-differs", "BACKUP/PLAYLIST/00001.mpls", "",
         [](DemoCopy& d) {
             d.editPlaylist(
                 "00001", [](TMPLS& p) { p.marks.marks[0].duration = 90000; }, false);
         }},
        {"backup-extra", "BACKUP/PLAYLIST/00005.mpls", "",
         [](DemoCopy& d) { d.copy("PLAYLIST/00001.mpls", "BACKUP/PLAYLIST/00005.mpls"); }},
    };
    return cases;
}

// The findings of an unchanged demo copy, without and with its menus.  The
// menu cases compare with a demo whose menu clip was multiplexed again from
// the unchanged menu, as their plants do.
const std::multiset<std::string>& baseline(bool menus) {
    static const auto plain = [] { return lines(DemoCopy().check(false)); }();
    static const auto withMenus = [] {
        DemoCopy demo;
        demo.editMenu([](TIGMenu&) {});
        return lines(demo.check(true));
    }();
    return menus ? withMenus : plain;
}

TEST(DiscCheck, TheDemoDiscHasNoError) {
    for (const bool menus : {false, true}) {
        const std::vector<Finding> findings = DemoCopy().check(menus);
        EXPECT_EQ(countFindings(findings).errors, 0u) << (menus ? "with menus" : "without menus");
        // What the demo truly has: movie object 5, kept for testing deletes,
        // and no copy of its BD-J object in BACKUP.  Without its menus read
        // the check cannot be sure that no button leads to object 5.
        std::vector<std::string> seen;
        for (const Finding& finding : findings)
            seen.push_back(std::string(severityText(finding.severity)) + " " + finding.rule + " " +
                           finding.file + " " + placeText(finding.place));
        EXPECT_EQ(seen, (std::vector<std::string>{
                            std::string(menus ? "warning" : "note") +
                                " movie-object-unreachable MovieObject.bdmv Object 0005",
                            "warning backup-missing BACKUP/BDJO/00001.bdjo "}));
    }
}

TEST(DiscCheck, TheMenuCasesStartFromTheDemosFindings) {
    // Multiplexing the unchanged menu again, as the menu plants do, adds
    // nothing to what the demo has.
    EXPECT_EQ(baseline(true), lines(DemoCopy().check(true)));
}

TEST(DiscCheck, EveryRuleHasAPlantedFault) {
    std::set<std::string> planted;
    for (const Planted& fault : plantedFaults())
        planted.insert(fault.rule);
    for (const RuleInfo& rule : checkRules())
        EXPECT_GE(planted.count(std::string(rule.id)), 1u) << rule.id;
}

class PlantedFault : public testing::TestWithParam<Planted> {};

TEST_P(PlantedFault, IsReportedOnceAtItsPlaceAndNothingElse) {
    const Planted& fault = GetParam();
    DemoCopy demo;
    fault.plant(demo);
    const std::vector<Finding> findings = demo.check(fault.menus);

    std::multiset<std::string> added = lines(findings);
    std::multiset<std::string> removed = baseline(fault.menus);
    for (const std::string& line : baseline(fault.menus)) {
        const auto it = added.find(line);
        if (it == added.end()) continue;
        added.erase(it);
        removed.erase(removed.find(line));
    }
    std::vector<const Finding*> found;
    for (const Finding& finding : findings) {
        if (added.count(findingLine(finding)) > 0) found.push_back(&finding);
    }
    ASSERT_EQ(found.size(), 1u) << testing::PrintToString(added);
    EXPECT_EQ(found[0]->rule, fault.rule);
    EXPECT_EQ(found[0]->file, fault.file);
    EXPECT_EQ(placeText(found[0]->place), fault.place);
    EXPECT_EQ(found[0]->severity, findRule(fault.rule)->severity);
    EXPECT_FALSE(found[0]->message.empty());
    for (const std::string& line : removed) {
        EXPECT_TRUE(std::any_of(fault.hides.begin(), fault.hides.end(),
                                [&line](const std::string& rule) {
                                    return line.find("\t" + rule + "\t") != std::string::npos;
                                }))
            << "went away: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, PlantedFault, testing::ValuesIn(plantedFaults()),
                         [](const testing::TestParamInfo<Planted>& param) {
                             std::string name = param.param.rule;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + "_" + std::to_string(param.index);
                         });

}  // namespace
}  // namespace lumora
