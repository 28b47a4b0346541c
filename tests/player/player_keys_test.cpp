// Key names of the scripts and the lines of the events.
#include <gtest/gtest.h>

#include "player/player_events.h"
#include "player/player_keys.h"

namespace lumora {
namespace {

TEST(PlayerKeys, NamesReadAndWrittenBack) {
    const struct {
        const char* text;
        PlayerKey key;
    } cases[] = {
        {"up", {PlayerKeyKind::Up, 0}},
        {"down", {PlayerKeyKind::Down, 0}},
        {"left", {PlayerKeyKind::Left, 0}},
        {"right", {PlayerKeyKind::Right, 0}},
        {"enter", {PlayerKeyKind::Enter, 0}},
        {"timeout", {PlayerKeyKind::TimeOut, 0}},
        {"end", {PlayerKeyKind::End, 0}},
        {"topmenu", {PlayerKeyKind::TopMenu, 0}},
        {"popup", {PlayerKeyKind::PopUp, 0}},
        {"title:12", {PlayerKeyKind::Title, 12}},
        {"wait:1500", {PlayerKeyKind::Wait, 1500}},
        {"wait:0", {PlayerKeyKind::Wait, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsePlayerKey(c.text), c.key) << c.text;
        EXPECT_EQ(playerKeyName(c.key), c.text);
    }
}

TEST(PlayerKeys, TextsThatNameNoKey) {
    for (const char* text : {"", "Enter", "title", "title:", "title:x", "title:-1", "wait:1s",
                             "wait:99999999999", " up", "select"}) {
        EXPECT_FALSE(parsePlayerKey(text)) << text;
    }
}

TEST(PlayerKeys, ListsSkipEmptyItemsAndNameTheFirstBadOne) {
    const PlayerKeyList list = parsePlayerKeys("down,,enter,wait:10,");
    EXPECT_EQ(list.problem, "");
    EXPECT_EQ(list.keys,
              (std::vector<PlayerKey>{
                  {PlayerKeyKind::Down, 0}, {PlayerKeyKind::Enter, 0}, {PlayerKeyKind::Wait, 10}}));
    EXPECT_EQ(parsePlayerKeys("down,jump,ok").problem, "jump");
    EXPECT_TRUE(parsePlayerKeys("").keys.empty());
}

TEST(PlayerEvents, Lines) {
    const auto event = [](PlayerEventKind kind) {
        PlayerEvent e;
        e.kind = kind;
        return e;
    };
    PlayerEvent command = event(PlayerEventKind::Command);
    command.number = 2;
    command.line = 1;
    command.text = "Play PL 0";
    EXPECT_EQ(playerEventLine(command), "command 2 0001 Play PL 0");
    command.button = true;
    command.number = 0x1A;
    EXPECT_EQ(playerEventLine(command), "command button:001A 0001 Play PL 0");
    PlayerEvent playlist = event(PlayerEventKind::Playlist);
    playlist.number = 7;
    playlist.item = 2;
    EXPECT_EQ(playerEventLine(playlist), "playlist 00007 item 2 mark -");
    playlist.mark = 4;
    EXPECT_EQ(playerEventLine(playlist), "playlist 00007 item 2 mark 4");
    PlayerEvent menu = event(PlayerEventKind::Menu);
    menu.clip = "00001";
    menu.pid = 0x1401;
    menu.item = 3;
    EXPECT_EQ(playerEventLine(menu), "menu 00001 0x1401 page 3");
    PlayerEvent psr = event(PlayerEventKind::Psr);
    psr.number = 10;
    psr.oldValue = 0xFFFF;
    psr.newValue = 2;
    EXPECT_EQ(playerEventLine(psr), "psr 10 0000FFFF 00000002");
    PlayerEvent button = event(PlayerEventKind::Button);
    button.item = 1;
    button.number = 0x12;
    EXPECT_EQ(playerEventLine(button), "button 1 0012");
    EXPECT_EQ(playerEventLine(event(PlayerEventKind::FirstPlayback)), "first-playback");
    EXPECT_EQ(playerEventLine(event(PlayerEventKind::TopMenu)), "top-menu");
    PlayerEvent end = event(PlayerEventKind::PlaylistEnd);
    end.number = 12;
    EXPECT_EQ(playerEventLine(end), "playlist-end 00012");
    PlayerEvent stop = event(PlayerEventKind::Stop);
    stop.text = "keys used up";
    EXPECT_EQ(playerEventLine(stop), "stop keys used up");
}

}  // namespace
}  // namespace lumora
