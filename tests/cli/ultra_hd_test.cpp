// The command line on Ultra HD structures: the demo generator's Ultra HD
// disc and the real Ultra HD playlist are checked, searched, dumped with their
// new fields, rewritten byte for byte and given new chapters.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "demo/demo_disc.h"
#include "support/test_support.h"

namespace lumora::cli {
namespace {

std::string uhdSample() {
    return test::samplesDir() + "/files/00001_UHD.mpls";
}

class CliUltraHd : public ::testing::Test {
protected:
    void SetUp() override {
        const CliRun made = cli({"make-demo", "--uhd", dir_.path().string()});
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_TRUE(has(made.out, "Ultra HD demo disc written to " + folder()));
    }
    std::string folder() const { return dir_ / "BDMV/"; }

    test::TempDir dir_;
};

TEST_F(CliUltraHd, CheckFindAndChaptersWork) {
    const CliRun check = cli({"check", folder()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_TRUE(
        has(check.out, " Reading MovieObject.bdmv\n   Found 6 objects, 0 extended entry.\n"));
    EXPECT_TRUE(has(check.out, " Reading index.bdmv\n   Found 4 titles, 1 extended entry.\n"));
    EXPECT_TRUE(has(check.out, "   Found 2 AV streams\n"));

    const CliRun clip = cli({"find", folder(), "--clip", "00000"});
    EXPECT_EQ(clip.status, 0) << clip.err;
    EXPECT_TRUE(has(clip.out, "references\t4\n"));
    const CliRun playlist = cli({"find", folder(), "--playlist", "00002"});
    EXPECT_EQ(playlist.status, 0) << playlist.err;
    EXPECT_TRUE(has(playlist.out, "Object 0004, Command line 0003\n"));

    const std::string feature = folder() + "PLAYLIST/00000.mpls";
    const std::string chapters = dir_ / "chapters.txt";
    ASSERT_EQ(cli({"chapters", "export", feature, "-o", chapters}).status, 0);
    const std::string out = dir_ / "out.mpls";
    const CliRun imported = cli({"chapters", "import", feature, chapters, "-o", out});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(test::readFile(out), test::readFile(feature));  // the same marks again
}

TEST_F(CliUltraHd, DumpShowsTheNewFields) {
    const CliRun index = cli({"dump", folder() + "index.bdmv"});
    EXPECT_EQ(index.status, 0) << index.err;
    for (const char* line :
         {"version\t0300\n", "initial_dynamic_range\tHDR10 (1)\n", "video_format\t2160p (8)\n",
          "000\t0003\t0001\t00000018\t0000000C\t\n", "uhd_disc_type\t1\n", "uhd_4k\tYes\n",
          "uhd_hdr10_plus\tNo\n", "uhd_dolby_vision\tNo\n", "uhd_hdr_flags\t2\n"}) {
        EXPECT_TRUE(has(index.out, line)) << line;
    }
    const auto json = nlohmann::json::parse(cli({"dump", "--json", folder() + "index.bdmv"}).out);
    EXPECT_EQ(json["version"], "0300");
    EXPECT_EQ(json["app_info_bdmv"]["initial_dynamic_range_type"], 1);
    EXPECT_EQ(json["uhd_disc_info"],
              nlohmann::json::parse(R"({"length": 8, "disc_type": 1, "exist_4k_flag": 1,
                                        "hdr10_plus_flag": 0, "dolby_vision_flag": 0,
                                        "hdr_flags": 2})"));
    EXPECT_EQ(nlohmann::json::parse(
                  cli({"dump", "--json", folder() + "MovieObject.bdmv"}).out)["version"],
              "0300");

    const CliRun clip = cli({"dump", folder() + "CLIPINF/00000.clpi"});
    EXPECT_TRUE(has(clip.out, "version\t0300\n"));
    EXPECT_TRUE(has(clip.out, "1\t1011\tHEVC\t2160p, 23.976, 16:9, HDR10, BT.2020\n"));
    const auto clipJson =
        nlohmann::json::parse(cli({"dump", "--json", folder() + "CLIPINF/00000.clpi"}).out);
    const auto& video = clipJson["program_info"]["program_sequences"][0]["streams"][0];
    EXPECT_EQ(video["coding_type"], 0x24);
    EXPECT_EQ(video["video_format"], 8);
    EXPECT_EQ(video["dynamic_range_type"], 1);
    EXPECT_EQ(video["color_space"], 2);
    EXPECT_EQ(video["cr_flag"], 0);
    EXPECT_EQ(video["hdr_plus_flag"], 0);

    // A disc of version 0200 has none.
    test::TempDir plain;
    const std::string plainIndex = makeDemoDisc(plain.path().string()).folder + "index.bdmv";
    const auto plainJson = nlohmann::json::parse(cli({"dump", "--json", plainIndex}).out);
    EXPECT_TRUE(plainJson["uhd_disc_info"].is_null());
    EXPECT_EQ(plainJson["app_info_bdmv"]["initial_dynamic_range_type"], 0);
    EXPECT_FALSE(has(cli({"dump", plainIndex}).out, "uhd_"));
}

TEST(CliUltraHdPlaylist, DumpOfTheRealPlaylist) {
    LUMORA_REQUIRE_SAMPLES();
    const CliRun text = cli({"dump", uhdSample()});
    EXPECT_EQ(text.status, 0) << text.err;
    for (const char* line :
         {"version\t0300\n", "001\tPlayItem\t1011\t\t\t\tHEVC, 2160p, 23.976, HDR10, BT.2020\n",
          "static_metadata\t1\n",
          "No.\trange\tP0 x\tP0 y\tP1 x\tP1 y\tP2 x\tP2 y\tW x\tW y\tmax lum.\tmin lum.\tMaxCLL\t"
          "MaxFALL\n",
          "000\tHDR10\t13250\t34500\t7500\t3000\t34000\t16000\t15635\t16450\t4000\t50\t1132\t923"
          "\n"}) {
        EXPECT_TRUE(has(text.out, line)) << line;
    }
    const auto json = nlohmann::json::parse(cli({"dump", "--json", uhdSample()}).out);
    const auto& video = json["playlist"]["playitems"][0]["stn_table"]["primary_video"][0];
    EXPECT_EQ(video["coding_type"], 0x24);
    EXPECT_EQ(video["dynamic_range_type"], 1);
    EXPECT_EQ(video["color_space"], 2);
    EXPECT_EQ(video["cr_flag"], 0);
    EXPECT_EQ(video["hdr_plus_flag"], 0);
    EXPECT_EQ(json["static_metadata"], nlohmann::json::parse(R"([{
        "dynamic_range_type": 1, "display_primaries_x": [13250, 7500, 34000],
        "display_primaries_y": [34500, 3000, 16000], "white_point_x": 15635,
        "white_point_y": 16450, "max_display_mastering_luminance": 4000,
        "min_display_mastering_luminance": 50, "max_cll": 1132, "max_fall": 923}])"));
}

TEST_F(CliUltraHd, EveryFileComesBackByteForByte) {
    std::vector<std::string> files{folder() + "index.bdmv", folder() + "MovieObject.bdmv"};
    for (const char* name : {"00000", "00001", "00002"})
        files.push_back(folder() + "PLAYLIST/" + name + ".mpls");
    for (const char* name : {"00000", "00001"})
        files.push_back(folder() + "CLIPINF/" + name + ".clpi");
    if (!test::samplesDir().empty()) files.push_back(uhdSample());
    for (const std::string& file : files) {
        const CliRun run = cli({"rewrite", file, dir_ / "out"});
        EXPECT_EQ(run.status, 0) << file << run.err;
        EXPECT_TRUE(has(run.out, "\tidentical\n")) << file << run.out;
    }
}

TEST(CliUltraHdPlaylist, NewChaptersKeepTheRest) {
    LUMORA_REQUIRE_SAMPLES();
    test::TempDir dir;
    const std::string chapters = dir / "chapters.txt";
    test::writeFile(chapters, std::string_view("00:00:00.000\r\n00:01:00.000\r\n"));
    const std::string out = dir / "out.mpls";
    const CliRun run =
        cli({"chapters", "import", uhdSample(), chapters, "--format", "time", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto before = nlohmann::json::parse(cli({"dump", "--json", uhdSample()}).out);
    const auto after = nlohmann::json::parse(cli({"dump", "--json", out}).out);
    EXPECT_EQ(after["version"], "0300");
    EXPECT_EQ(after["playlistmark"]["marks"].size(), 2u);
    EXPECT_EQ(after["static_metadata"], before["static_metadata"]);
    EXPECT_EQ(after["playlist"], before["playlist"]);
}

TEST(CliUltraHdPlaylist, OtherVersionsAreRefused) {
    test::TempDir dir;
    const std::string file = dir / "00001.mpls";
    test::writeFile(file, std::string_view("MPLS0400" + std::string(60, '\0')));
    const CliRun run = cli({"dump", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.err, "Invalid format: 00001.mpls")) << run.err;
}

}  // namespace
}  // namespace lumora::cli
