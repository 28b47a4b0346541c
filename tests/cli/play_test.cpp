// lumora-cli play: the demo disc driven from First Playback through its menu
// into each title and back (a golden trace), the JSON form, the real discs'
// folders that lack stream files or playlists, and the usage errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "demo/demo_disc.h"
#include "support/test_support.h"

namespace lumora::cli {
namespace {

namespace fs = std::filesystem;

// The key script of the golden trace: the menu key masked during First
// Playback and the pop-up key of an always-on menu ignored; the menu
// playlist ending by its time; title 1 to its end on the clock; title 2
// from the menu's second page and left by the menu key (its object is
// suspended); title 3 left by the end key; the time-out and title search
// of a title search may not reach ignored; the BD-J title 4 ends the run.
constexpr const char* kDemoScript =
    "topmenu,popup,wait:10000,enter,wait:61000,down,enter,enter,wait:25000,topmenu,"
    "down,down,enter,end,timeout,title:3,title:4";

std::string goldenPath(const char* name) {
    return std::string(LUMORA_GOLDEN_DIR) + "/" + name;
}

TEST(CliPlay, TheDemoDiscThroughItsMenuIntoEachTitleAndBack) {
    test::TempDir dir;
    makeDemoDisc(dir.path().string());
    const CliRun run = cli({"play", dir.path().string(), "--keys", kDemoScript});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string golden = goldenPath("demo_play.txt");
    // LUMORA_UPDATE_GOLDEN=1 writes the trace anew (look at the difference
    // before committing it).
    if (std::getenv("LUMORA_UPDATE_GOLDEN") != nullptr) test::writeFile(golden, run.out);
    const Bytes expected = test::readFile(golden);
    EXPECT_EQ(run.out, std::string(expected.begin(), expected.end()));
}

TEST(CliPlay, JsonHoldsTheSameEventsWithTheirRawValues) {
    test::TempDir dir;
    makeDemoDisc(dir.path().string());
    const CliRun text = cli({"play", dir.path().string(), "--keys", "down,enter,title:4"});
    const CliRun run = cli({"play", dir.path().string(), "--keys", "down,enter,title:4", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    const auto& events = json["events"];
    EXPECT_EQ(json["disc"], (dir.path() / "BDMV").string() + "/");
    // One event a line of the text form.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.out.begin(), text.out.end(), '\n')),
              events.size());
    EXPECT_EQ(events.front(), nlohmann::json({{"event", "first-playback"}}));
    const auto find = [&](const std::string& name) {
        for (const auto& event : events) {
            if (event["event"] == name) return event;
        }
        return nlohmann::json();
    };
    EXPECT_EQ(find("command"), nlohmann::json({{"event", "command"},
                                               {"object", 0},
                                               {"line", 0},
                                               {"opcode", "50400001"},
                                               {"text", "Move GPR0, 0"}}));
    EXPECT_EQ(find("playlist"),
              nlohmann::json({{"event", "playlist"}, {"playlist", 1}, {"item", 0}, {"mark", 0}}));
    EXPECT_EQ(find("menu"),
              nlohmann::json({{"event", "menu"}, {"clip", "00001"}, {"pid", 0x1400}, {"page", 0}}));
    EXPECT_EQ(find("psr"),
              nlohmann::json({{"event", "psr"}, {"psr", 5}, {"old", 0xFFFF}, {"new", 1}}));
    EXPECT_EQ(find("button"), nlohmann::json({{"event", "button"}, {"page", 0}, {"button", 0}}));
    EXPECT_EQ(find("key"), nlohmann::json({{"event", "key"}, {"text", "down"}}));
    EXPECT_EQ(events.back(), nlohmann::json({{"event", "stop"},
                                             {"reason", "bdj-title"},
                                             {"text", "BD-J title 4 (BD-J object 00001)"}}));
}

TEST(CliPlay, ADiscWithoutStreamFilesRunsWithoutItsMenus) {
    test::TempDir dir;
    const std::string folder = makeDemoDisc(dir.path().string()).folder;
    fs::remove_all(folder + "STREAM");
    const CliRun run = cli({"play", folder + "index.bdmv", "--keys", "enter,end,end"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has(run.out,
                    "playlist 00001 item 0 mark 0\n"
                    "note no menu: stream file 00001.m2ts is not on the disc\n"
                    "key enter\n"
                    "ignored enter: no menu is on the screen\n"
                    "key end\n"
                    "playlist-end 00001\n"))
        << run.out;
    EXPECT_TRUE(has(run.out, "\nstop keys used up\n")) << run.out;
}

TEST(CliPlay, RealDiscsRunAsFarAsTheirCommandsGoAndSayWhyTheyStopped) {
    LUMORA_REQUIRE_SAMPLES();
    const struct {
        const char* disc;
        int status;
        const char* lastLine;
    } cases[] = {
        // No stream files and no menus: the feature plays, its object ends.
        {"bigbuckbunny", 0, "stop no more commands"},
        // First Playback plays a playlist the sample does not carry.
        {"feature-disc", 1, "stop playlist 00000.mpls is not on the disc"},
        {"bdj-disc", 0, "stop BD-J First Playback (BD-J object 90000)"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli({"play", test::samplesDir() + "/" + c.disc, "--keys", "end"});
        EXPECT_EQ(run.status, c.status) << c.disc << run.err;
        ASSERT_FALSE(run.out.empty());
        const std::string out = run.out.substr(0, run.out.size() - 1);
        EXPECT_EQ(out.substr(out.rfind('\n') + 1), c.lastLine) << c.disc;
    }
}

TEST(CliPlay, TheStepLimitStopsAnEndlessProgram) {
    test::TempDir dir;
    const std::string folder = makeDemoDisc(dir.path().string()).folder;
    // Page 0's first button leads to title 1, whose object plays the
    // feature: too many commands for a limit of 2.
    const CliRun run = cli({"play", folder, "--keys", "enter", "--max-steps", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        has(run.out, "\nstop step limit: 2 commands without waiting for a key or for time\n"))
        << run.out;
}

TEST(CliPlay, UsageAndUnreadableDiscs) {
    test::TempDir dir;
    EXPECT_EQ(cli({"play"}).status, 2);
    EXPECT_EQ(cli({"play", "a", "b"}).status, 2);
    const CliRun key = cli({"play", dir.path().string(), "--keys", "up,jump"});
    EXPECT_EQ(key.status, 2);
    EXPECT_TRUE(has(key.err, "unknown key 'jump'"));
    EXPECT_EQ(cli({"play", dir.path().string(), "--max-steps", "0"}).status, 2);
    EXPECT_EQ(cli({"play", dir.path().string(), "--max-steps", "x"}).status, 2);
    const CliRun help = cli({"play", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(has(help.out, "title:N"));
    const CliRun empty = cli({"play", dir.path().string()});
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(has(empty.err, "lumora-cli: no index.bdmv in ")) << empty.err;
    test::writeFile(dir / "BDMV/index.bdmv", std::string_view("INDX0300"));
    test::writeFile(dir / "BDMV/MovieObject.bdmv", std::string_view("MOBJ"));
    const CliRun bad = cli({"play", dir.path().string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(has(bad.err, "index.bdmv")) << bad.err;
}

}  // namespace
}  // namespace lumora::cli
