// The real discs' folders: none of them is a complete disc, and the check
// says what each lacks.  The findings below were each looked at: every one is
// a fault of the sample folder (files the public repositories did not keep),
// none a rule that misreads a real file.
#include <gtest/gtest.h>

#include "check/disc_check.h"
#include "support/test_support.h"

namespace lumora {
namespace {

std::vector<std::string> findingsOf(const std::string& sample, bool menus = true) {
    RecordingSink sink;
    Reporter reporter(sink);
    CheckOptions options;
    options.menus = menus;
    const CheckResult result =
        checkDisc(test::samplesDir() + "/" + sample + "/BDMV/", false, options, reporter);
    std::vector<std::string> out;
    for (const Finding& finding : result.findings) {
        out.push_back(std::string(severityText(finding.severity)) + " " + finding.rule + " " +
                      finding.file + (placeText(finding.place).empty() ? "" : " ") +
                      placeText(finding.place));
    }
    return out;
}

TEST(Samples, BigBuckBunnyLacksOnlyItsStream) {
    LUMORA_REQUIRE_SAMPLES();
    EXPECT_EQ(findingsOf("bigbuckbunny"),
              (std::vector<std::string>{"error stream-file-missing CLIPINF/00000.clpi"}));
}

TEST(Samples, TheFeatureDiscKeptOnePlaylistAndOneClip) {
    LUMORA_REQUIRE_SAMPLES();
    // Its movie objects play ten playlists and its one playlist uses five
    // clips; the repository kept 00002.mpls and 00007.clpi only.  What is
    // there agrees: the playlist's STN table with the clip's ProgramInfo, the
    // marks with their PlayItems, PlayItem 0's times with the clip.
    EXPECT_EQ(findingsOf("feature-disc"),
              (std::vector<std::string>{
                  "error command-playlist-missing MovieObject.bdmv Object 0000, Command line 0001",
                  "error command-playlist-missing MovieObject.bdmv Object 0001, Command line 0047",
                  "error command-playlist-missing MovieObject.bdmv Object 0003, Command line 0020",
                  "error command-playlist-missing MovieObject.bdmv Object 0004, Command line 0020",
                  "error command-playlist-missing MovieObject.bdmv Object 0005, Command line 0020",
                  "error command-playlist-missing MovieObject.bdmv Object 0006, Command line 0020",
                  "error command-playlist-missing MovieObject.bdmv Object 0007, Command line 0020",
                  "error command-playlist-missing MovieObject.bdmv Object 0008, Command line 0020",
                  "error command-playlist-missing MovieObject.bdmv Object 0009, Command line 0020",
                  "error command-playlist-missing MovieObject.bdmv Object 0010, Command line 0020",
                  "error clip-info-missing PLAYLIST/00002.mpls PlayItem 1",
                  "error clip-info-missing PLAYLIST/00002.mpls PlayItem 2",
                  "error clip-info-missing PLAYLIST/00002.mpls PlayItem 3",
                  "error clip-info-missing PLAYLIST/00002.mpls SubPath 0, SubPlayItem 0",
                  "error stream-file-missing CLIPINF/00007.clpi",
                  "error atc-delta-clip-missing CLIPINF/00007.clpi ATC delta entry 0",
              }));
}

TEST(Samples, TheBdjDiscLacksItsPlaylistsClipsAndBdjObjects) {
    LUMORA_REQUIRE_SAMPLES();
    // First Playback and both titles are BD-J objects the folder does not
    // hold; movie object 1 (a spare "Jump Title 1") is named by nothing.
    EXPECT_EQ(findingsOf("bdj-disc"),
              (std::vector<std::string>{
                  "error folder-incomplete PLAYLIST",
                  "error folder-incomplete CLIPINF",
                  "error title-bdjo-missing index.bdmv First Playback",
                  "error title-bdjo-missing index.bdmv Title 1",
                  "error title-bdjo-missing index.bdmv Title 2",
                  "warning movie-object-unreachable MovieObject.bdmv Object 0001",
              }));
}

TEST(Samples, TheProgressiveClipAgreesWithItsStream) {
    LUMORA_REQUIRE_SAMPLES();
    // Only a clip and its stream: their packet count and EP map agree.
    EXPECT_EQ(findingsOf("progressive"),
              (std::vector<std::string>{"error folder-incomplete PLAYLIST",
                                        "error folder-incomplete index.bdmv",
                                        "error folder-incomplete MovieObject.bdmv"}));
}

}  // namespace
}  // namespace lumora
