// The navigation engine over small discs written with the project's writers,
// one disc a behaviour.
#include <gtest/gtest.h>

#include "player/player_fixtures.h"
#include "support/test_support.h"

namespace lumora::test {
namespace {

// A disc whose First Playback is `first` and whose titles are `titles`.
TestDisc discOf(TCommands first, std::vector<TCommands> titles = {}, ObjectFlags flags = {}) {
    TestDisc disc;
    disc.setFirstPlayback(disc.addObject(std::move(first), flags));
    for (TCommands& commands : titles)
        disc.addTitle(disc.addObject(std::move(commands), flags));
    return disc;
}

TEST(DiscPlayer, CallTitleSuspendsAndResumeGoesOnAfterTheCall) {
    TempDir dir;
    TestDisc disc = discOf({moveGpr(0, 1), callTitle(1), moveGpr(0, 3)},
                           {{moveGpr(1, 2), resumeCommand(), moveGpr(1, 9)}}, {.suspend = true});
    const PlayRun run = playDisc(disc.write(dir.path()), "");
    EXPECT_EQ(run.text(),
              "first-playback\n"
              "object 0\n"
              "command 0 0000 Move GPR0, 1\n"
              "command 0 0001 Call Title 1\n"
              "psr 36 00000000 0000FFFF\n"  // PSR 4..8 and 10..12 saved
              "psr 37 00000000 0000FFFF\n"
              "psr 40 00000000 FFFFFFFF\n"
              "psr 42 00000000 0000FFFF\n"
              "psr 43 0000FFFF 00000000\n"
              "psr 44 00000000 000000FF\n"
              "suspend 0\n"
              "title 1\n"
              "psr 4 0000FFFF 00000001\n"
              "object 1\n"
              "command 1 0000 Move GPR1, 2\n"
              "command 1 0001 Resume\n"
              "psr 4 00000001 0000FFFF\n"  // restored, the backups back to their start
              "psr 36 0000FFFF 00000000\n"
              "psr 37 0000FFFF 00000000\n"
              "psr 40 FFFFFFFF 00000000\n"
              "psr 42 0000FFFF 00000000\n"
              "psr 43 00000000 0000FFFF\n"
              "psr 44 000000FF 00000000\n"
              "resume 0\n"
              "command 0 0002 Move GPR0, 3\n"
              "note movie object 0 has no more commands\n"
              "stop no more commands\n");
    EXPECT_EQ(run.stop, PlayerStop::NoMoreCommands);
}

TEST(DiscPlayer, MenuCallSuspendsAPlayingObjectAndResumeTakesUpItsPlaylist) {
    TempDir dir;
    TestDisc disc;
    const std::uint16_t first = disc.addObject({jumpTitle(1)});
    const std::uint16_t feature = disc.addObject({playPL(1), moveGpr(0, 7)}, {.suspend = true});
    const std::uint16_t menu = disc.addObject({moveGpr(1, 1), resumeCommand()});
    disc.setFirstPlayback(first);
    disc.setTopMenu(menu);
    disc.addTitle(feature);
    disc.playlists[1] = testPlaylist("00001", {10, 10}, false);
    const PlayRun run = playDisc(disc.write(dir.path()), "wait:12000,topmenu,end");
    const std::string text = run.text();
    // Twelve seconds in: PlayItem 1, two seconds after its start.
    EXPECT_NE(text.find("key wait:12000\n"
                        "psr 5 00000001 00000002\n"
                        "psr 7 00000000 00000001\n"
                        "psr 8 00000000 0006DDD0\n"
                        "playlist 00001 item 1 mark 1\n"
                        "psr 8 0006DDD0 00083D60\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("key topmenu\n"
                        "psr 36 00000000 00000001\n"
                        "psr 37 00000000 00000002\n"
                        "psr 38 00000000 00000001\n"
                        "psr 39 00000000 00000001\n"
                        "psr 40 00000000 00083D60\n"
                        "psr 42 00000000 0000FFFF\n"
                        "psr 43 0000FFFF 00000000\n"
                        "psr 44 00000000 000000FF\n"
                        "suspend 1\n"
                        "top-menu\n"
                        "psr 4 00000001 00000000\n"
                        "object 2\n"
                        "command 2 0000 Move GPR1, 1\n"
                        "command 2 0001 Resume\n"),
              std::string::npos)
        << text;
    // Back in the playlist where it was, then on after its end.
    EXPECT_NE(text.find("resume 1\n"
                        "playlist 00001 item 1 mark 1\n"
                        "key end\n"
                        "playlist-end 00001\n"
                        "command 1 0001 Move GPR0, 7\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(run.lines.back(), "stop no more commands");
}

TEST(DiscPlayer, ResumeBringsTheMenuBackWithTheButtonItHad) {
    TempDir dir;
    TestDisc disc;
    const std::uint16_t feature = disc.addObject({playPL(1)}, {.suspend = true});
    disc.setFirstPlayback(feature);
    disc.setTopMenu(disc.addObject({resumeCommand()}));
    disc.playlists[1] = testPlaylist("00001", {30}, true);
    disc.menus["00001"] = testMenu(false, {{moveGpr(0, 1)}, {moveGpr(0, 2)}});
    const PlayRun run = playDisc(disc.write(dir.path()), "down,topmenu");
    EXPECT_NE(run.text().find("key topmenu\n"
                              "psr 36 00000000 0000FFFF\n"
                              "psr 37 00000000 00000001\n"
                              "psr 38 00000000 00000001\n"
                              "psr 42 00000000 00000001\n"  // button 1 is selected
                              "psr 43 0000FFFF 00000000\n"
                              "psr 44 00000000 000000FF\n"
                              "suspend 0\n"
                              "top-menu\n"
                              "psr 4 0000FFFF 00000000\n"
                              "object 1\n"
                              "command 1 0000 Resume\n"
                              "psr 4 00000000 0000FFFF\n"
                              "psr 36 0000FFFF 00000000\n"
                              "psr 37 00000001 00000000\n"
                              "psr 38 00000001 00000000\n"
                              "psr 42 00000001 00000000\n"
                              "psr 43 00000000 0000FFFF\n"
                              "psr 44 000000FF 00000000\n"
                              "resume 0\n"
                              "playlist 00001 item 0 mark 0\n"
                              "menu 00001 0x1400 page 0\n"
                              "button 0 0001\n"),
              std::string::npos)
        << run.text();
}

TEST(DiscPlayer, AnObjectWhoseResumeIntentionIsDiscardIsNotSuspended) {
    TempDir dir;
    TestDisc disc = discOf({callTitle(1), moveGpr(0, 3)}, {{resumeCommand(), moveGpr(1, 4)}});
    const PlayRun run = playDisc(disc.write(dir.path()), "");
    EXPECT_TRUE(run.has("note movie object 0 is not suspended: its resume intention is discard"));
    EXPECT_TRUE(run.has("note Resume: no movie object is suspended; the program goes on"));
    EXPECT_TRUE(run.has("command 1 0001 Move GPR1, 4"));
    EXPECT_FALSE(run.has("command 0 0001 Move GPR0, 3"));
}

TEST(DiscPlayer, JumpTitleStartsTheTitleAndLeavesTheSuspendedObjectBehind) {
    TempDir dir;
    TestDisc disc = discOf({callTitle(1)}, {{jumpTitle(2)}, {resumeCommand(), jumpObject(3)}, {}},
                           {.suspend = true});
    const PlayRun run = playDisc(disc.write(dir.path()), "");
    EXPECT_EQ(run.starting("title"), (std::vector<std::string>{"title 1", "title 2"}));
    EXPECT_TRUE(run.has("psr 4 00000001 00000002"));
    EXPECT_TRUE(run.has("note Resume: no movie object is suspended; the program goes on"));
    EXPECT_TRUE(run.has("object 3"));
    EXPECT_EQ(run.lines.back(), "stop no more commands");
}

TEST(DiscPlayer, PlayPlaylistAtAMarkOrPlayItemSetsTheRegistersAsAPlayerDoes) {
    TempDir dir;
    TestDisc disc = discOf({playPLatMK(1, 2), playPLatPI(1, 1)});
    disc.playlists[1] = testPlaylist("00001", {10, 10, 10}, false);
    // A link point between the chapters: a mark, but no chapter.
    TMark link;
    link.type = kLinkPoint;
    link.playItemId = 1;
    link.time = 15 * 45000;
    disc.playlists[1].marks.marks.insert(disc.playlists[1].marks.marks.begin() + 2, link);
    const PlayRun run = playDisc(disc.write(dir.path()), "end,wait:6000,end");
    EXPECT_EQ(run.text(),
              "first-playback\n"
              "object 0\n"
              "command 0 0000 Play PL_MK 1, 2\n"
              "psr 5 0000FFFF 00000002\n"  // the second entry mark: chapter 2
              "psr 6 00000000 00000001\n"
              "psr 7 00000000 00000001\n"
              "psr 8 FFFFFFFF 000A4CB8\n"  // 15 s on the clip
              "playlist 00001 item 1 mark 2\n"
              "key end\n"
              "playlist-end 00001\n"
              "command 0 0001 Play PL_PI 1, 1\n"
              "psr 8 000A4CB8 0006DDD0\n"  // the PlayItem's IN time, 10 s
              "playlist 00001 item 1 mark 1\n"
              "key wait:6000\n"
              "psr 8 0006DDD0 000A4CB8\n"  // the link point passed on the way
              "playlist 00001 item 1 mark 2\n"
              "psr 8 000A4CB8 000AFC80\n"
              "key end\n"
              "playlist-end 00001\n"
              "note movie object 0 has no more commands\n"
              "stop no more commands\n");
}

TEST(DiscPlayer, APlaylistEndsWhenItsTimeHasPassedAndTheObjectGoesOn) {
    TempDir dir;
    TestDisc disc = discOf({playPL(1), moveGpr(0, 1)});
    disc.playlists[1] = testPlaylist("00001", {2, 3}, false);
    const PlayRun early = playDisc(disc.write(dir.path()), "wait:4999");
    EXPECT_FALSE(early.has("playlist-end 00001"));
    EXPECT_EQ(early.lines.back(), "stop keys used up");
    const PlayRun run = playDisc(disc.write(dir.path()), "wait:5000");
    EXPECT_TRUE(run.has("playlist 00001 item 1 mark 1"));
    EXPECT_TRUE(run.has("playlist-end 00001"));
    EXPECT_TRUE(run.has("command 0 0001 Move GPR0, 1"));
    EXPECT_EQ(run.lines.back(), "stop no more commands");
}

TEST(DiscPlayer, AnEndlessStillHoldsThePlaylistUntilItsEndKey) {
    TempDir dir;
    TestDisc disc = discOf({playPL(1), moveGpr(0, 1)});
    disc.playlists[1] = testPlaylist("00001", {2}, false);
    disc.playlists[1].playList.playItems[0].stillMode = 2;
    const PlayRun run = playDisc(disc.write(dir.path()), "wait:60000,end");
    // The clock stops at the PlayItem's end.
    EXPECT_TRUE(run.has("psr 8 00000000 00015F90"));
    EXPECT_EQ(run.starting("playlist-end").size(), 1u);
    EXPECT_TRUE(run.has("command 0 0001 Move GPR0, 1"));
}

// First Playback's Play PL 1, as the menu discs begin.
const std::string kPlaylistStarts =
    "first-playback\n"
    "object 0\n"
    "command 0 0000 Play PL 1\n"
    "psr 5 0000FFFF 00000001\n"
    "psr 6 00000000 00000001\n"
    "psr 8 FFFFFFFF 00000000\n"
    "playlist 00001 item 0 mark 0\n";

// An always-on menu of two buttons on the playlist's clip.
TestDisc menuDisc(bool popUp, std::vector<TCommands> buttons, TCommands first = {playPL(1)}) {
    TestDisc disc = discOf(std::move(first), {{moveGpr(5, 5)}, {moveGpr(6, 6)}});
    disc.playlists[1] = testPlaylist("00001", {30}, true);
    disc.menus["00001"] = testMenu(popUp, buttons);
    return disc;
}

TEST(DiscPlayer, AnAlwaysOnMenuShowsWithItsPlayItemAndItsButtonsLeadOn) {
    TempDir dir;
    TestDisc disc = menuDisc(false, {{jumpTitle(1)}, {jumpTitle(2)}});
    const PlayRun run = playDisc(disc.write(dir.path()), "down,enter");
    EXPECT_EQ(run.text(), kPlaylistStarts +
                              "menu 00001 0x1400 page 0\n"
                              "psr 10 0000FFFF 00000000\n"
                              "button 0 0000\n"
                              "key down\n"
                              "psr 10 00000000 00000001\n"
                              "button 0 0001\n"
                              "key enter\n"
                              "command button:0001 0000 Jump Title 2\n"
                              "title 2\n"
                              "psr 4 0000FFFF 00000002\n"
                              "object 2\n"
                              "command 2 0000 Move GPR6, 6\n"
                              "note movie object 2 has no more commands\n"
                              "stop no more commands\n");
}

TEST(DiscPlayer, APopUpMenuComesAndGoesWithThePopUpKeyAndPopUpMenuOff) {
    TempDir dir;
    TestDisc disc = menuDisc(true, {{moveGpr(0, 1)}, {popUpMenuOff()}});
    const PlayRun run = playDisc(disc.write(dir.path()), "enter,popup,down,enter,popup,popup");
    EXPECT_EQ(run.text(), kPlaylistStarts +
                              "key enter\n"
                              "ignored enter: no menu is on the screen\n"
                              "key popup\n"
                              "menu 00001 0x1400 page 0\n"
                              "psr 10 0000FFFF 00000000\n"
                              "button 0 0000\n"
                              "key down\n"
                              "psr 10 00000000 00000001\n"
                              "button 0 0001\n"
                              "key enter\n"
                              "command button:0001 0000 PopUpMenu Off\n"
                              "menu-off 00001 0x1400\n"
                              "key popup\n"
                              "menu 00001 0x1400 page 0\n"
                              "psr 10 00000001 00000000\n"
                              "button 0 0000\n"
                              "key popup\n"
                              "menu-off 00001 0x1400\n"
                              "stop keys used up\n");
}

TEST(DiscPlayer, ButtonCommandsLinkToAMarkAndTerminateThePlaylist) {
    TempDir dir;
    TestDisc disc = menuDisc(false, {{linkMK(1)}, {terminatePL()}}, {playPL(1), moveGpr(0, 2)});
    disc.playlists[1] = testPlaylist("00001", {10, 10}, true);
    const PlayRun run = playDisc(disc.write(dir.path()), "enter,down,enter");
    // The link keeps the menu (the same IG stream); Terminate PL ends the
    // playlist and the movie object goes on.
    EXPECT_NE(run.text().find("command button:0000 0000 Link MK 1\n"
                              "psr 5 00000001 00000002\n"
                              "psr 7 00000000 00000001\n"
                              "psr 8 00000000 0006DDD0\n"
                              "playlist 00001 item 1 mark 1\n"
                              "key down\n"),
              std::string::npos)
        << run.text();
    EXPECT_NE(run.text().find("command button:0001 0000 Terminate PL\n"
                              "playlist-end 00001\n"
                              "command 0 0001 Move GPR0, 2\n"),
              std::string::npos)
        << run.text();
    EXPECT_EQ(run.starting("menu ").size(), 1u);
}

TEST(DiscPlayer, APlayCommandOfAButtonIsNotPerformed) {
    TempDir dir;
    TestDisc disc = menuDisc(false, {{playPL(1), moveGpr(0, 8)}});
    const PlayRun run = playDisc(disc.write(dir.path()), "enter");
    EXPECT_TRUE(run.has("command button:0000 0000 *Play PL 1  ; Forbidden opcode"));
    EXPECT_TRUE(run.has("note a button command does not play a playlist; the program goes on"));
    EXPECT_TRUE(run.has("command button:0000 0001 Move GPR0, 8"));
    EXPECT_EQ(run.starting("playlist ").size(), 1u);
}

struct MaskCase {
    const char* name;
    const char* keys;
    const char* ignored;  // the expected line
};

TEST(DiscPlayer, MaskedKeysAreIgnoredAndSayWhy) {
    const MaskCase cases[] = {
        {"playlist", "topmenu", "ignored topmenu: menu call is masked by playlist 00001"},
        {"playitem", "title:1",
         "ignored title:1: title search is masked by PlayItem 0 of playlist 00001"},
        {"page", "down", "ignored down: moving down is masked by page 0 of the menu"},
        {"object", "topmenu", "ignored topmenu: menu call is masked by movie object 0"},
        {"object", "title:1", "ignored title:1: title search is masked by movie object 0"},
        {"access", "title:2",
         "ignored title:2: title 2 is not reached by title search (its access type is 1)"},
        {"none", "title:9", "ignored title:9: index.bdmv has no title 9"},
        {"popup", "popup", "ignored popup: the menu of clip 00001 is always on"},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TestDisc disc = menuDisc(false, {{jumpTitle(1)}, {jumpTitle(2)}});
        const std::string name = c.name;
        disc.setTopMenu(1);
        disc.index.indexes.titles[1].accessType = name == "access" ? 1 : 0;
        disc.playlists[1].uoMask1 = name == "playlist" ? 1u << 31 : 0;
        disc.playlists[1].playList.playItems[0].uoMask1 = name == "playitem" ? 1u << 30 : 0;
        disc.menus["00001"].ics.pages[0].uoMask1 = name == "page" ? 1u << 16 : 0;
        disc.objects.objects[0].menuCallMask = name == "object" ? 1 : 0;
        disc.objects.objects[0].titleSearchMask = name == "object" ? 1 : 0;
        const PlayRun run = playDisc(disc.write(dir.path()), c.keys);
        EXPECT_TRUE(run.has(c.ignored)) << run.text();
        // Nothing moved: the run waits in the menu.
        EXPECT_EQ(run.starting("object").size(), 1u) << run.text();
        EXPECT_EQ(run.lines.back(), "stop keys used up");
    }
    // Bit 1 of the access type only hides the title's number: the title is
    // still reached by title search.
    TempDir dir;
    TestDisc disc = menuDisc(false, {{jumpTitle(1)}, {jumpTitle(2)}});
    disc.setTopMenu(1);
    disc.index.indexes.titles[1].accessType = 2;
    const PlayRun run = playDisc(disc.write(dir.path()), "title:2");
    EXPECT_TRUE(run.has("title 2")) << run.text();
}

TEST(DiscPlayer, AnUnmaskedTopMenuKeyStartsTheTopMenu) {
    TempDir dir;
    TestDisc disc = menuDisc(false, {{jumpTitle(1)}});
    disc.setTopMenu(2);
    const PlayRun run = playDisc(disc.write(dir.path()), "topmenu");
    EXPECT_TRUE(run.has("top-menu"));
    EXPECT_TRUE(run.has("command 2 0000 Move GPR6, 6"));
}

TEST(DiscPlayer, AnEndlessLoopIsStoppedByTheStepLimit) {
    const std::vector<TCommands> loops = {{goTo(0)}, {moveGpr(0, 1), jumpObject(0)}};
    for (const TCommands& loop : loops) {
        TempDir dir;
        TestDisc disc = discOf(loop);
        const PlayRun run = playDisc(disc.write(dir.path()), "enter", 50);
        EXPECT_EQ(run.starting("command").size(), 50u);
        EXPECT_EQ(run.lines.back(),
                  "stop step limit: 50 commands without waiting for a key or for time");
        EXPECT_EQ(run.stop, PlayerStop::StepLimit);
        EXPECT_FALSE(run.has("key enter"));
    }
}

TEST(DiscPlayer, AButtonThatLoopsIsStoppedByTheStepLimit) {
    TempDir dir;
    TestDisc disc = menuDisc(false, {{goTo(0)}});
    const PlayRun run = playDisc(disc.write(dir.path()), "enter,enter", 20);
    // The key renews the count: the button's loop runs 20 commands.
    EXPECT_EQ(run.starting("command button").size(), 20u);
    EXPECT_EQ(run.lines.back(),
              "stop step limit: 20 commands without waiting for a key or for time");
}

TEST(DiscPlayer, AProgramThatWaitsIsNoEndlessLoop) {
    TempDir dir;
    // The playlist ends after a second; each key and each wait renews the
    // count of commands.
    TestDisc disc = discOf({moveGpr(0, 1), playPL(1), jumpObject(0)});
    disc.playlists[1] = testPlaylist("00001", {1}, false);
    const PlayRun run = playDisc(disc.write(dir.path()), "wait:5000,end,end,end", 4);
    EXPECT_EQ(run.lines.back(), "stop keys used up");
    EXPECT_EQ(run.starting("playlist-end").size(), 8u);
}

TEST(DiscPlayer, ABdjTitleEndsTheRun) {
    TempDir dir;
    TestDisc disc = discOf({jumpTitle(1)});
    disc.addTitle(0);
    disc.index.indexes.titles[0].objectType = kBdjObject;
    disc.index.indexes.titles[0].bdjName = "00001";
    const PlayRun run = playDisc(disc.write(dir.path()), "enter");
    EXPECT_EQ(run.text(),
              "first-playback\n"
              "object 0\n"
              "command 0 0000 Jump Title 1\n"
              "title 1\n"
              "psr 4 0000FFFF 00000001\n"
              "stop BD-J title 1 (BD-J object 00001)\n");
    EXPECT_EQ(run.stop, PlayerStop::BdjTitle);
}

TEST(DiscPlayer, WhatTheDiscLacksStopsTheRunAndIsNamed) {
    struct Case {
        TCommands commands;
        const char* stop;
    };
    const Case cases[] = {
        {{playPL(7)}, "stop playlist 00007.mpls is not on the disc"},
        {{jumpObject(9)}, "stop movie object 9 is not in MovieObject.bdmv (1 objects)"},
        {{jumpTitle(5)}, "stop title 5 is not in index.bdmv (0 titles)"},
        {{playPLatPI(1, 3)}, "stop playlist 00001 has no PlayItem 3"},
        {{playPLatMK(1, 3)}, "stop playlist 00001 has no mark 3 on a PlayItem of its own"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TestDisc disc = discOf(c.commands);
        disc.playlists[1] = testPlaylist("00001", {10}, false);
        const PlayRun run = playDisc(disc.write(dir.path()), "enter");
        EXPECT_EQ(run.lines.back(), c.stop);
        EXPECT_EQ(run.stop, PlayerStop::DiscFault);
    }
}

TEST(DiscPlayer, AMenuThatCannotBeShownIsReportedAndTheRunGoesOn) {
    const struct {
        bool streamFile;
        std::uint16_t pid;      // the STN's IG PID; the stream carries 0x1400
        std::uint8_t igStream;  // PSR 0
        const char* note;
    } cases[] = {
        {false, 0x1400, 1, "note no menu: stream file 00001.m2ts is not on the disc"},
        {true, 0x1401, 1, "note no menu: 00001.m2ts carries no IG stream on PID 0x1401"},
        // PSR 0 names no IG stream of the STN: the first one counts.
        {false, 0x1400, 5, "psr 0 00000005 00000001"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        TestDisc disc = menuDisc(false, {{jumpTitle(1)}}, {playPL(1), jumpTitle(2)});
        if (!c.streamFile) disc.menus.clear();
        disc.playlists[1].playList.playItems[0].stn.ig[0].mainPid = c.pid;
        // The movie object cannot set PSR 0 directly: SetStream does.
        if (c.igStream != 1)
            disc.objects.objects[0].commands.insert(
                disc.objects.objects[0].commands.begin(),
                {0x51C00001, 0, 0x80000000u | c.igStream << 16});
        const PlayRun run = playDisc(disc.write(dir.path()), "enter,end");
        EXPECT_TRUE(run.has(c.note)) << run.text();
        EXPECT_TRUE(run.has("ignored enter: no menu is on the screen"));
        EXPECT_TRUE(run.has("title 2"));
        EXPECT_EQ(run.lines.back(), "stop no more commands");
    }
}

TEST(DiscPlayer, WithoutFirstPlaybackTheRunWaitsForTheTopMenuKey) {
    TempDir dir;
    TestDisc disc;
    disc.setTopMenu(disc.addObject({moveGpr(0, 1)}));
    const PlayRun run = playDisc(disc.write(dir.path()), "enter,topmenu");
    EXPECT_EQ(run.text(),
              "first-playback\n"
              "note First Playback has no movie object\n"
              "key enter\n"
              "ignored enter: no menu is on the screen\n"
              "key topmenu\n"
              "top-menu\n"
              "psr 4 0000FFFF 00000000\n"
              "object 0\n"
              "command 0 0000 Move GPR0, 1\n"
              "note movie object 0 has no more commands\n"
              "stop no more commands\n");
}

}  // namespace
}  // namespace lumora::test
