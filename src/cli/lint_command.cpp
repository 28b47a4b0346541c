// `lumora-cli lint`: the disc consistency check of a BDMV folder, one finding
// a line (or a JSON array), exit 1 when it found an error.
#include <nlohmann/json.hpp>
#include <ostream>

#include "check/disc_check.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/terminal_sink.h"

namespace lumora::cli {
namespace {

std::string lintUsage() {
    std::string usage =
        "usage: lumora-cli lint PATH [--json] [--menus] [--8.3] [--rule ID]...\n"
        "\n"
        "Checks a BDMV folder as a whole: every structure file is read and every\n"
        "cross-reference between them is followed (titles to movie objects, commands\n"
        "to playlists, titles and objects, playlists to clips and their streams, marks\n"
        "to PlayItems, BD-J objects to playlists, the copies in BACKUP).  PATH is the\n"
        "BDMV folder, the folder that holds it, or a file inside it.\n"
        "\n"
        "Output: one finding a line,\n"
        "  SEVERITY<TAB>RULE<TAB>FILE<TAB>PLACE<TAB>MESSAGE\n"
        "(severity error, warning or note; FILE relative to the BDMV folder; PLACE\n"
        "empty for the file as a whole), then the count line\n"
        "  N errors, M warnings, K notes\n"
        "\n"
        "  --json    a JSON array of the findings instead (docs/cli-json.md)\n"
        "  --menus   also take the IG menus out of the clips' stream files and check\n"
        "            them (reads each of those stream files whole)\n"
        "  --8.3     start with 8.3 file names (the Read switches when it must)\n"
        "  --rule ID only this rule; give it again for more (docs/lint-rules.md)\n"
        "\n"
        "Exit status: 0 no error found, 1 an error found, 2 usage error.\n"
        "\n"
        "Rules:\n";
    for (const RuleInfo& rule : checkRules()) {
        usage += "  " + std::string(rule.id) + " (" + std::string(severityText(rule.severity)) +
                 "): " + std::string(rule.summary) + "\n";
    }
    return usage;
}

int lintUsageError(Streams io, const std::string& message) {
    io.err << "lumora-cli: " << message << "\n" << lintUsage();
    return 2;
}

// The raw place of a finding: its kind and the numbers that say where.
nlohmann::ordered_json placeJson(const FindingPlace& place) {
    nlohmann::ordered_json json{{"kind", placeKindName(place.kind)}};
    const auto set = [&json](const char* key, const auto& value) { json[key] = value; };
    switch (place.kind) {
        case PlaceKind::File:
        case PlaceKind::FirstPlayback:
        case PlaceKind::TopMenu:
            break;
        case PlaceKind::Block:
            set("block", place.name);
            break;
        case PlaceKind::Title:
            set("title", place.first);
            break;
        case PlaceKind::MovieObject:
            set("object", place.first);
            break;
        case PlaceKind::Command:
            set("object", place.first);
            set("line", place.second);
            break;
        case PlaceKind::PlayItem:
            set("play_item", place.first);
            break;
        case PlaceKind::Angle:
            set("play_item", place.first);
            set("angle", place.second);
            break;
        case PlaceKind::StnStream:
            set("play_item", place.first);
            set("list", std::string(stnListText(place.list)));
            set("stream", place.second);
            break;
        case PlaceKind::SubPlayItem:
            set("sub_path", place.first);
            set("sub_play_item", place.second);
            break;
        case PlaceKind::ClipEntry:
            set("sub_path", place.first);
            set("sub_play_item", place.second);
            set("clip_entry", place.third);
            break;
        case PlaceKind::Mark:
            set("mark", place.first);
            break;
        case PlaceKind::ProgramStream:
            set("stream", place.first);
            break;
        case PlaceKind::EpMap:
            set("pid_entry", place.first);
            set("pid", place.pid);
            set("table", place.name);
            set("entry", place.second);
            break;
        case PlaceKind::AtcDelta:
        case PlaceKind::SoundEntry:
        case PlaceKind::AccessiblePlaylist:
            set("entry", place.first);
            break;
        case PlaceKind::Page:
            set("page", place.first);
            break;
        case PlaceKind::Bog:
            set("page", place.first);
            set("bog", place.second);
            break;
        case PlaceKind::Button:
            set("page", place.first);
            set("button", place.second);
            break;
        case PlaceKind::ButtonCommand:
            set("page", place.first);
            set("button", place.second);
            set("line", place.third);
            break;
        case PlaceKind::Effect:
            set("page", place.first);
            set("sequence", place.name == "in-effect" ? "in" : "out");
            set("effect", place.second);
            break;
    }
    return json;
}

nlohmann::ordered_json findingJson(const Finding& finding) {
    return {{"severity", std::string(severityText(finding.severity))},
            {"rule", finding.rule},
            {"file", finding.file},
            {"place", placeText(finding.place)},
            {"location", placeJson(finding.place)},
            {"message", finding.message},
            {"fix", finding.fix}};
}

}  // namespace

int runLint(const std::vector<std::string>& args, Streams io) {
    const Args parsed(args, {"--json", "--menus", "--8.3"}, {"--rule"});
    if (!parsed.ok()) return lintUsageError(io, parsed.error());
    if (parsed.has("--help")) {
        io.out << lintUsage();
        return 0;
    }
    if (parsed.positional().size() != 1) return lintUsageError(io, "lint needs one PATH");
    CheckOptions options;
    options.menus = parsed.has("--menus");
    for (const std::string& rule : parsed.values("--rule")) {
        if (findRule(rule) == nullptr) return lintUsageError(io, "unknown rule " + rule);
        options.rules.push_back(rule);
    }

    // Only what goes wrong reaches the terminal: the findings are the output.
    ErrorsOnlySink sink(io.err);
    Reporter reporter(sink);
    const CheckResult result = checkDisc(folderTextFor(parsed.positional().front()),
                                         parsed.has("--8.3"), options, reporter);
    if (parsed.has("--json")) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const Finding& finding : result.findings)
            array.push_back(findingJson(finding));
        io.out << array.dump(2) << '\n';
    } else {
        for (const Finding& finding : result.findings)
            io.out << findingLine(finding) << '\n';
        io.out << countText(countFindings(result.findings)) << '\n';
    }
    return countFindings(result.findings).errors > 0 ? 1 : 0;
}

}  // namespace lumora::cli
