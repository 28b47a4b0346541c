// lumora-cli lint: one finding a line and the count line, --json, --menus,
// --rule, and the exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_runner.h"
#include "core/file_io.h"
#include "demo/demo_disc.h"
#include "navigation/movie_object_file.h"
#include "support/test_support.h"

namespace lumora::cli {
namespace {

std::vector<std::string> outputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    return cells;
}

class Lint : public testing::Test {
protected:
    void SetUp() override { folder = makeDemoDisc(dir.path().string()).folder; }

    // Movie object 5 of the demo plays playlist 9, which is not there.
    void breakObject5() {
        TMOBJ objects;
        ASSERT_TRUE(
            parseMovieObjects(readFileBytes(folder + "MovieObject.bdmv"), "m", objects).good());
        objects.objects[5].commands = {{0x22800000, 9, 0}};
        for (const std::string& path :
             {folder + "MovieObject.bdmv", folder + "BACKUP/MovieObject.bdmv"}) {
            writeFileSafely(path, movieObjectBytes(objects));
        }
    }

    test::TempDir dir;
    std::string folder;
};

TEST_F(Lint, TheDemoDiscPassesWithItsWarnings) {
    const CliRun run = cli({"lint", dir.path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = outputLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(cellsOf(lines[0]),
              (std::vector<std::string>{
                  "note", "movie-object-unreachable", "MovieObject.bdmv", "Object 0005",
                  "No title, First Playback, Top Menu or Jump/Call Object names movie object 5 "
                  "(the IG menus were not read: a button may still lead to it). Fix: Let a title "
                  "or command lead to it, or delete it."}));
    EXPECT_EQ(cellsOf(lines[1]).size(), 5u);
    EXPECT_EQ(cellsOf(lines[1])[3], "");
    EXPECT_EQ(lines[2], "0 errors, 1 warning, 1 note");
}

TEST_F(Lint, AnErrorGivesExitOne) {
    breakObject5();
    const CliRun run = cli({"lint", folder + "index.bdmv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.out,
                    "error\tcommand-playlist-missing\tMovieObject.bdmv\tObject 0005, Command line "
                    "0000\t\"Play PL 9\" plays playlist 00009, which the PLAYLIST folder does not "
                    "hold. Fix: Point it at an existing playlist, or add PLAYLIST/00009.mpls.\n"))
        << run.out;
    EXPECT_TRUE(run.out.ends_with("\n1 error, 1 warning, 1 note\n")) << run.out;
}

TEST_F(Lint, OnlyTheRulesGiven) {
    breakObject5();
    const CliRun run = cli({"lint", dir.path().string(), "--rule", "backup-missing", "--rule",
                            "movie-object-unreachable"});
    EXPECT_EQ(run.status, 0);
    const auto lines = outputLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_TRUE(lines[0].starts_with("note\tmovie-object-unreachable\t"));
    EXPECT_TRUE(lines[1].starts_with("warning\tbackup-missing\tBACKUP/BDJO/00001.bdjo\t"));
    EXPECT_EQ(lines[2], "0 errors, 1 warning, 1 note");
}

TEST_F(Lint, MenusAreCheckedWhenAsked) {
    const CliRun run = cli({"lint", "--menus", dir.path().string()});
    EXPECT_EQ(run.status, 0) << run.out;
    // With the menus read, nothing can lead to movie object 5 unseen.
    EXPECT_TRUE(run.out.starts_with("warning\tmovie-object-unreachable\t")) << run.out;
}

TEST_F(Lint, JsonArrayOfFindings) {
    breakObject5();
    const CliRun run = cli({"lint", "--json", dir.path().string()});
    EXPECT_EQ(run.status, 1);
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 3u);
    const auto& first = json[0];
    EXPECT_EQ(first["severity"], "error");
    EXPECT_EQ(first["rule"], "command-playlist-missing");
    EXPECT_EQ(first["file"], "MovieObject.bdmv");
    EXPECT_EQ(first["place"], "Object 0005, Command line 0000");
    EXPECT_EQ(first["location"], nlohmann::json({{"kind", "command"}, {"object", 5}, {"line", 0}}));
    EXPECT_EQ(first["message"],
              "\"Play PL 9\" plays playlist 00009, which the PLAYLIST folder does not hold.");
    EXPECT_EQ(first["fix"], "Point it at an existing playlist, or add PLAYLIST/00009.mpls.");
    EXPECT_EQ(json[1]["severity"], "note");
    EXPECT_EQ(json[1]["location"], nlohmann::json({{"kind", "movie_object"}, {"object", 5}}));
    EXPECT_EQ(json[2]["place"], "");
    EXPECT_EQ(json[2]["location"], nlohmann::json({{"kind", "file"}}));
}

TEST_F(Lint, AFolderWithoutItsMandatoryFilesFails) {
    test::TempDir empty;
    const CliRun run = cli({"lint", empty.path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.starts_with("error\tfolder-incomplete\tPLAYLIST\t\t")) << run.out;
    EXPECT_TRUE(run.out.ends_with("\n4 errors, 0 warnings, 0 notes\n")) << run.out;
}

TEST_F(Lint, UsageErrors) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"lint"},
             {"lint", dir.path().string(), "--rule", "no-such-rule"},
             {"lint", dir.path().string(), "--rule"},
             {"lint", dir.path().string(), "--colour"},
             {"lint", dir.path().string(), dir.path().string()}}) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(has(run.err, "usage: lumora-cli lint PATH")) << run.err;
    }
    EXPECT_TRUE(has(cli({"lint", dir.path().string(), "--rule", "nope"}).err, "unknown rule nope"));
}

TEST_F(Lint, HelpListsEveryRule) {
    const CliRun run = cli({"lint", "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(has(run.out, "SEVERITY<TAB>RULE<TAB>FILE<TAB>PLACE<TAB>MESSAGE"));
    EXPECT_TRUE(has(run.out, "  title-object-missing (error): "));
    EXPECT_TRUE(has(run.out, "  bdjo-unused (warning): "));
    EXPECT_TRUE(has(cli({"--help"}).out, "  lint "));
}

}  // namespace
}  // namespace lumora::cli
