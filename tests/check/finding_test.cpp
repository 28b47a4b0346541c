#include "check/finding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "check/disc_check.h"

namespace lumora {
namespace {

TEST(Finding, PlaceTexts) {
    const struct {
        FindingPlace place;
        const char* text;
    } cases[] = {
        {FindingPlace::file(), ""},
        {FindingPlace::block("ClipInfo()"), "ClipInfo()"},
        {FindingPlace::firstPlayback(), "First Playback"},
        {FindingPlace::topMenu(), "Top Menu"},
        {FindingPlace::title(3), "Title 3"},
        {FindingPlace::movieObject(5), "Object 0005"},
        {FindingPlace::command(1, 3), "Object 0001, Command line 0003"},
        {FindingPlace::playItem(2), "PlayItem 2"},
        {FindingPlace::angle(1, 2), "PlayItem 1, angle 2"},
        {FindingPlace::stnStream(0, StnList::SecondaryAudio, 1),
         "PlayItem 0, secondary audio stream 1"},
        {FindingPlace::stnStream(4, StnList::Pip, 2), "PlayItem 4, PiP PG stream 2"},
        {FindingPlace::subPlayItem(0, 1), "SubPath 0, SubPlayItem 1"},
        {FindingPlace::clipEntry(1, 0, 2), "SubPath 1, SubPlayItem 0, clip entry 2"},
        {FindingPlace::mark(16), "Mark 16"},
        {FindingPlace::programStream(0), "ProgramInfo stream 1"},
        {FindingPlace::epCoarse(0, 0x1011, 3), "EP map PID 1011, coarse entry 3"},
        {FindingPlace::epFine(1, 0x1B00, 12), "EP map PID 1B00, fine entry 12"},
        {FindingPlace::atcDelta(0), "ATC delta entry 0"},
        {FindingPlace::page(1), "Page 1"},
        {FindingPlace::bog(0, 2), "Page 0, BOG 2"},
        {FindingPlace::button(0, 0x1F), "Page 0, button 001F"},
        {FindingPlace::buttonCommand(2, 1, 4), "Page 2, button 0001, command line 0004"},
        {FindingPlace::effect(0, true, 1), "Page 0, in-effect 1"},
        {FindingPlace::effect(3, false, 0), "Page 3, out-effect 0"},
        {FindingPlace::soundEntry(2), "Sound entry 2"},
        {FindingPlace::accessiblePlaylist(1), "Accessible playlist 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeText(c.place), c.text);
}

TEST(Finding, OneLineOfFiveCells) {
    Finding finding{Severity::Warning,
                    "stn-attributes-differ",
                    "PLAYLIST/00001.mpls",
                    FindingPlace::stnStream(0, StnList::Audio, 1),
                    "Language\tfra\nof the stream.",
                    "Correct it."};
    EXPECT_EQ(findingLine(finding),
              "warning\tstn-attributes-differ\tPLAYLIST/00001.mpls\tPlayItem 0, audio stream "
              "1\tLanguage fra of the stream. Fix: Correct it.");
    finding.fix.clear();
    finding.place = FindingPlace::file();
    EXPECT_EQ(findingCells(finding),
              (std::vector<std::string>{"warning", "stn-attributes-differ", "PLAYLIST/00001.mpls",
                                        "", "Language\tfra\nof the stream."}));
}

TEST(Finding, CountLine) {
    EXPECT_EQ(countText({}), "0 errors, 0 warnings, 0 notes");
    EXPECT_EQ(countText({1, 1, 1}), "1 error, 1 warning, 1 note");
    std::vector<Finding> findings(3);
    findings[1].severity = Severity::Note;
    const FindingCounts counts = countFindings(findings);
    EXPECT_EQ(counts.errors, 2u);
    EXPECT_EQ(counts.warnings, 0u);
    EXPECT_EQ(counts.notes, 1u);
    EXPECT_EQ(checkSummary({findings, false}), "Check disc: 2 errors, 0 warnings, 1 note.");
    EXPECT_EQ(checkSummary({{}, true}), "Check disc: cancelled.");
}

TEST(Finding, RuleIdsAreKebabCaseAndUnique) {
    std::set<std::string_view> ids;
    for (const RuleInfo& rule : checkRules()) {
        EXPECT_TRUE(ids.insert(rule.id).second) << rule.id;
        for (const char c : rule.id)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << rule.id;
        EXPECT_FALSE(rule.summary.empty()) << rule.id;
        EXPECT_EQ(findRule(rule.id), &rule);
    }
    EXPECT_EQ(findRule("no-such-rule"), nullptr);
}

TEST(Finding, TheRulesDocumentDescribesEveryRule) {
    std::ifstream file(std::string(LUMORA_DOCS_DIR) + "/lint-rules.md");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    for (const RuleInfo& rule : checkRules()) {
        const std::string heading =
            "### `" + std::string(rule.id) + "` (" + std::string(severityText(rule.severity)) + ")";
        EXPECT_NE(text.str().find(heading), std::string::npos) << heading;
        // Its example is a line of the check's output.
        EXPECT_NE(text.str().find("\t" + std::string(rule.id) + "\t"), std::string::npos)
            << rule.id;
    }
}

}  // namespace
}  // namespace lumora
