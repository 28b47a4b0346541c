// The disc model and the check around the rules: progress and Cancel, a
// folder the Read refuses, the rules asked for, the copies in BACKUP.
#include "check/disc_model.h"

#include <gtest/gtest.h>

#include "check/disc_check.h"
#include "demo_copy.h"

namespace lumora {
namespace {

using test::DemoCopy;

// Asks for Cancel when the progress first passes `at` percent, and keeps
// every value the bar was given.
class CancellingSink : public RecordingSink {
public:
    explicit CancellingSink(int at) : at_(at) {}
    void attach(Reporter& reporter) { reporter_ = &reporter; }
    void setProgress(int percent) override {
        values.push_back(percent);
        if (percent >= at_ && reporter_ != nullptr) reporter_->requestCancel();
    }
    std::vector<int> values;

private:
    int at_;
    Reporter* reporter_ = nullptr;
};

TEST(DiscModel, ReadsEveryStructureFile) {
    DemoCopy demo;
    RecordingSink sink;
    Reporter reporter(sink);
    const DiscLoad load = loadDisc(demo.folder(), false, {}, reporter);
    ASSERT_FALSE(load.cancelled);
    const DiscModel& model = load.model;
    EXPECT_TRUE(model.complete);
    EXPECT_TRUE(model.index.usable());
    EXPECT_TRUE(model.movieObjects.usable());
    ASSERT_EQ(model.playlists.size(), 3u);
    EXPECT_EQ(model.playlists[2].file, "PLAYLIST/00002.mpls");
    EXPECT_TRUE(model.playlists[2].usable());
    ASSERT_EQ(model.clips.size(), 2u);
    EXPECT_EQ(model.clips[1].backup, BackupCopy::Same);
    ASSERT_EQ(model.bdjos.size(), 1u);
    EXPECT_EQ(model.bdjos[0].backup, BackupCopy::Missing);
    ASSERT_TRUE(model.sound);
    EXPECT_EQ(model.sound->model.index.entries.size(), 2u);
    EXPECT_EQ(model.streamFiles, (std::vector<std::string>{"00000", "00001"}));
    EXPECT_FALSE(model.menusRead);
    // The Read's and the readers' log lines are not the check's to show.
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_FALSE(sink.progressOn);
}

TEST(DiscModel, TakesTheMenusOutOfTheStreamFiles) {
    DemoCopy demo;
    RecordingSink sink;
    Reporter reporter(sink);
    DiscLoadOptions options;
    options.menus = true;
    const DiscLoad load = loadDisc(demo.folder(), false, options, reporter);
    ASSERT_EQ(load.model.menus.size(), 1u);
    const StreamMenu& menu = load.model.menus[0];
    EXPECT_EQ(menu.file, "STREAM/00001.m2ts");
    EXPECT_EQ(menu.pid, 0x1400);
    EXPECT_TRUE(menu.usable()) << menu.outcome.message;
    EXPECT_EQ(menu.menu.ics.pages.size(), 2u);
}

TEST(DiscModel, ProgressRisesAndCancelStopsTheCheck) {
    DemoCopy demo;
    CancellingSink finishing(1000);
    Reporter whole(finishing);
    finishing.attach(whole);
    CheckOptions options;
    options.menus = true;
    EXPECT_FALSE(checkDisc(demo.folder(), false, options, whole).cancelled);
    ASSERT_FALSE(finishing.values.empty());
    EXPECT_TRUE(std::is_sorted(finishing.values.begin() + 1, finishing.values.end()));
    EXPECT_EQ(finishing.values.back(), 100);

    for (const int at : {5, 30, 90}) {
        CancellingSink cancelling(at);
        Reporter reporter(cancelling);
        cancelling.attach(reporter);
        const CheckResult result = checkDisc(demo.folder(), false, options, reporter);
        EXPECT_TRUE(result.cancelled) << at;
        EXPECT_TRUE(result.findings.empty()) << at;
        EXPECT_EQ(checkSummary(result), "Check disc: cancelled.");
        EXPECT_FALSE(cancelling.progressOn);
    }
}

TEST(DiscModel, AFolderTheReadRefusesIsCheckedAsFarAsItGoes) {
    DemoCopy demo;
    demo.remove("index.bdmv");
    const std::vector<Finding> findings = demo.check();
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].rule, "folder-incomplete");
    EXPECT_EQ(findings[0].file, "index.bdmv");
    // The playlists and clips were still read.
    demo.editPlaylist("00002", [](TMPLS& p) { p.playList.playItems[0].clipName = "00009"; });
    bool clipFound = false;
    for (const Finding& finding : demo.check())
        clipFound = clipFound || finding.rule == "clip-info-missing";
    EXPECT_TRUE(clipFound);
}

TEST(DiscModel, OnlyTheRulesAskedFor) {
    DemoCopy demo;
    demo.remove("BACKUP/PLAYLIST/00001.mpls");
    demo.editMovieObjects([](TMOBJ& objects) {
        objects.objects[5].commands = {{0x22800000, 9, 0}};
    });
    RecordingSink sink;
    Reporter reporter(sink);
    CheckOptions options;
    options.rules = {"command-playlist-missing", "playlist-unreachable"};
    const CheckResult result = checkDisc(demo.folder(), false, options, reporter);
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].rule, "command-playlist-missing");

    // Without a BACKUP rule the copies are not even read.
    RecordingSink quiet;
    Reporter again(quiet);
    DiscLoadOptions load;
    load.backups = false;
    const DiscLoad loaded = loadDisc(demo.folder(), false, load, again);
    EXPECT_FALSE(loaded.model.backupsCompared);
    EXPECT_EQ(loaded.model.playlists[1].backup, BackupCopy::NotLooked);
}

TEST(DiscModel, WithoutBackupNothingIsSaidAboutCopies) {
    DemoCopy demo;
    std::filesystem::remove_all(demo.path("BACKUP"));
    for (const Finding& finding : demo.check())
        EXPECT_EQ(finding.rule.rfind("backup-", 0), std::string::npos) << finding.rule;
}

TEST(DiscModel, AReaderErrorIsReportedOnceAndTheFileLeftAlone) {
    DemoCopy demo;
    // The feature playlist cut inside its PlayItems: the marks, the STN
    // streams and the clips it names are not judged from what was read.
    demo.patch("PLAYLIST/00000.mpls", [](Bytes& bytes) { bytes.resize(bytes.size() / 2); });
    std::vector<std::string> rules;
    for (const Finding& finding : demo.check()) {
        if (finding.file == "PLAYLIST/00000.mpls") rules.push_back(finding.rule);
    }
    EXPECT_EQ(rules, (std::vector<std::string>{"file-unreadable"}));
}

}  // namespace
}  // namespace lumora
