#include "check/disc_check.h"

#include <algorithm>

#include "check/rule_support.h"
#include "core/text.h"
#include "playlist/cross_reference.h"

namespace lumora {
namespace {

constexpr Severity kError = Severity::Error;
constexpr Severity kWarning = Severity::Warning;

const std::vector<RuleInfo> kRules = {
    // The folder and its files.
    {"folder-incomplete", kError, "a mandatory folder or file of BDMV is missing"},
    {"file-unreadable", kError, "a structure file or a menu cannot be read"},
    // index.bdmv
    {"title-object-missing", kError,
     "a title, First Playback or Top Menu names a movie object that does not exist"},
    {"title-bdjo-missing", kError,
     "a title, First Playback or Top Menu names a BD-J object file that does not exist"},
    {"title-object-type", kError, "an index entry's object type is neither HDMV nor BD-J"},
    // Navigation commands (movie objects and buttons)
    {"command-invalid", kError, "a command's opcode word is not one a player accepts"},
    {"command-forbidden", kError, "a command is not allowed in its context"},
    {"command-playlist-missing", kError, "a command plays a playlist that does not exist"},
    {"command-playitem-missing", kError,
     "a command plays from a PlayItem its playlist does not have"},
    {"command-mark-missing", kError, "a command plays from a mark its playlist does not have"},
    {"command-title-missing", kError, "a command jumps to or calls a title that does not exist"},
    {"command-object-missing", kError,
     "a command jumps to or calls a movie object that does not exist"},
    {"command-goto-beyond", kError, "a GoTo leads beyond the end of its command list"},
    {"movie-object-unreachable", kWarning, "no index entry and no command leads to a movie object"},
    // Playlists
    {"playlist-empty", kError, "a playlist has no PlayItem"},
    {"clip-info-missing", kError,
     "a PlayItem, angle or SubPlayItem names a clip without clip information"},
    {"stc-sequence-missing", kError, "an STC id names no STC sequence of the clip"},
    {"in-out-reversed", kError, "an IN time is not before its OUT time"},
    {"in-out-outside-clip", kError,
     "IN or OUT time lies outside the presentation times of the clip's STC sequence"},
    {"mark-playitem-missing", kError, "a mark points at a PlayItem that does not exist"},
    {"mark-outside-playitem", kError, "a mark's time lies outside its PlayItem"},
    {"stn-entry-type", kError, "an STN stream entry has an unknown entry type"},
    {"stn-subpath-missing", kError,
     "an STN stream names a SubPath or a sub-clip entry that does not exist"},
    {"stn-pid-missing", kError, "an STN stream's PID is not in the clip's ProgramInfo"},
    {"stn-wrong-list", kError, "an STN stream's coding type belongs to another list"},
    {"stn-coding-differs", kError,
     "an STN stream's coding type differs from the clip's ProgramInfo"},
    {"stn-attributes-differ", kWarning,
     "an STN stream's format, rate or language differs from the clip's ProgramInfo"},
    {"subpath-sync-missing", kError, "a SubPlayItem is synchronised with a missing PlayItem"},
    {"playlist-unreachable", kWarning, "no command, title or BD-J object plays a playlist"},
    // Clip information and stream files
    {"stream-file-missing", kError, "a clip information file has no stream file"},
    {"stream-without-clip-info", kWarning, "a stream file has no clip information file"},
    {"packet-count", kError,
     "ClipInfo's number of source packets differs from the stream file's size"},
    {"stream-size-unaligned", kWarning,
     "a stream file is not a whole number of aligned units (6144 bytes)"},
    {"program-pid-duplicate", kError, "a PID is listed twice in a program sequence"},
    {"ep-map-pid-missing", kWarning, "an EP map is kept for a PID that ProgramInfo does not list"},
    {"ep-map-fine-reference", kError,
     "an EP coarse entry refers to a fine entry that does not exist, or goes back"},
    {"ep-map-beyond-file", kError, "EP map entries point beyond the end of the stream file"},
    {"atc-delta-clip-missing", kError, "an ATC delta entry names a clip that does not exist"},
    {"clip-unused", kWarning, "no playlist uses a clip"},
    // IG menus of the stream files (with the menus)
    {"button-id-duplicate", kError, "two buttons of a page share an id"},
    {"button-default-missing", kError,
     "a page's default selected or activated button, or a BOG's default valid button, does not "
     "exist"},
    {"button-neighbour-missing", kError, "a button's neighbour does not exist on its page"},
    {"button-object-missing", kError, "a button state names objects the menu does not hold"},
    {"button-sound-missing", kError, "a button names a sound sound.bdmv does not hold"},
    {"button-command-target-missing", kError,
     "SetButtonPage, EnableButton or DisableButton names a page or button that does not exist"},
    {"button-unreachable", kWarning, "no neighbour, default, number or command leads to a button"},
    {"effect-object-missing", kError,
     "an effect shows an object or uses a window the menu does not hold"},
    {"palette-missing", kError, "a page or an effect names a palette the menu does not hold"},
    // sound.bdmv
    {"sound-layout", kError,
     "sound.bdmv's index length, data start or entry addresses do not fit together"},
    {"sound-format", kError, "a sound entry is not 48 kHz 16-bit mono or stereo"},
    // BD-J objects
    {"bdjo-layout", kError, "a BD-J object's blocks start inside the header or overlap"},
    {"bdjo-playlist-missing", kError, "a BD-J object's accessible playlist does not exist"},
    {"bdjo-unused", kWarning, "no title, First Playback or Top Menu names a BD-J object"},
    // BACKUP
    {"backup-missing", kWarning, "BACKUP holds no copy of a file"},
    {"backup-differs", kError, "the copy in BACKUP differs from the file"},
    {"backup-extra", kWarning, "BACKUP holds a copy of a file the disc does not have"},
};

// Where a file's findings come in the list: BDMV's own files, the playlists,
// the clips, the streams, sound.bdmv, the BD-J objects, BACKUP.
int fileRank(const std::string& file, const DiscModel& model) {
    if (file == model.disc.names().index) return 1;
    if (file == model.disc.names().movieObject) return 2;
    static const std::vector<std::string> folders = {"PLAYLIST/", "CLIPINF/", "STREAM/",
                                                     "AUXDATA/",  "BDJO/",    "BACKUP/"};
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (file.rfind(folders[i], 0) == 0) return 3 + static_cast<int>(i);
    }
    return 0;  // the folder itself: a mandatory part missing
}

}  // namespace

const std::vector<RuleInfo>& checkRules() {
    return kRules;
}

const RuleInfo* findRule(std::string_view id) {
    for (const RuleInfo& rule : kRules) {
        if (rule.id == id) return &rule;
    }
    return nullptr;
}

namespace checks {

FindingList::FindingList(const CheckOptions& options)
    : wanted_(options.rules.begin(), options.rules.end()) {}

bool FindingList::wants(std::string_view rule) const {
    return wanted_.empty() || wanted_.count(rule) > 0;
}

bool FindingList::wantsAny(std::initializer_list<std::string_view> rules) const {
    return std::any_of(rules.begin(), rules.end(), [this](std::string_view r) { return wants(r); });
}

void FindingList::add(std::string_view rule, const std::string& file, FindingPlace place,
                      std::string message, std::string fix) {
    const RuleInfo* info = findRule(rule);
    add(info != nullptr ? info->severity : Severity::Error, rule, file, std::move(place),
        std::move(message), std::move(fix));
}

void FindingList::add(Severity severity, std::string_view rule, const std::string& file,
                      FindingPlace place, std::string message, std::string fix) {
    if (!wants(rule)) return;
    findings_.push_back(Finding{severity, std::string(rule), file, std::move(place),
                                std::move(message), std::move(fix)});
}

DiscLookup::DiscLookup(const DiscModel& model) : model_(model) {
    for (std::size_t i = 0; i < model.disc.clipinfs.size(); ++i)
        clips_.emplace(model.disc.clipinfs[i], i);
    for (std::size_t i = 0; i < model.disc.playlists.size(); ++i) {
        playlistEntries_.emplace(model.disc.playlists[i], i);
        if (const auto number = playlistNumber(model.disc.playlists[i])) {
            playlistNumbers_.emplace(*number, i);
        }
    }
    for (std::size_t i = 0; i < model.disc.bdjos.size(); ++i)
        bdjos_.emplace(model.disc.bdjos[i], i);
    clipStreams_.resize(model.clips.size());
    bool igStreams = false;
    for (std::size_t c = 0; c < model.clips.size(); ++c) {
        if (!model.clips[c].usable()) continue;
        for (const auto& sequence : model.clips[c].model.programInfo.programSequences) {
            for (const auto& stream : sequence.streams) {
                clipStreams_[c].emplace(stream.streamPid, &stream);
                if (stream.codingType == 0x91) igStreams = true;
            }
        }
    }
    const bool menuFailed = std::any_of(model.menus.begin(), model.menus.end(),
                                        [](const StreamMenu& menu) { return !menu.usable(); });
    menusUnseen_ = igStreams && (!model.menusRead || menuFailed);
}

const TINDX* DiscLookup::index() const {
    return model_.index.usable() ? &model_.index.model : nullptr;
}

const TMOBJ* DiscLookup::movieObjects() const {
    return model_.movieObjects.usable() ? &model_.movieObjects.model : nullptr;
}

std::optional<std::size_t> DiscLookup::clipIndex(std::string_view name) const {
    const auto it = clips_.find(std::string(name));
    if (it == clips_.end()) return std::nullopt;
    return it->second;
}

const TCLPI* DiscLookup::clip(std::size_t index) const {
    if (index >= model_.clips.size() || !model_.clips[index].usable()) return nullptr;
    return &model_.clips[index].model;
}

const TStreamCodingInfo* DiscLookup::clipStream(std::size_t clip, std::uint16_t pid) const {
    if (clip >= clipStreams_.size()) return nullptr;
    const auto it = clipStreams_[clip].find(pid);
    return it == clipStreams_[clip].end() ? nullptr : it->second;
}

std::optional<std::size_t> DiscLookup::playlistIndex(std::uint32_t number) const {
    const auto it = playlistNumbers_.find(number);
    if (it == playlistNumbers_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> DiscLookup::playlistIndex(std::string_view entry) const {
    const auto it = playlistEntries_.find(std::string(entry));
    if (it == playlistEntries_.end()) return std::nullopt;
    return it->second;
}

const TMPLS* DiscLookup::playlist(std::size_t index) const {
    if (index >= model_.playlists.size() || !model_.playlists[index].usable()) return nullptr;
    return &model_.playlists[index].model;
}

std::optional<std::size_t> DiscLookup::bdjoIndex(std::string_view name) const {
    const auto it = bdjos_.find(std::string(name));
    if (it == bdjos_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> DiscLookup::soundEntries() const {
    if (!model_.sound) return 0;
    if (!model_.sound->usable()) return std::nullopt;
    return model_.sound->model.index.entries.size();
}

std::string playlistName(std::uint32_t number) {
    return zeroPad(number, 5);
}

std::string countedRange(std::size_t count, std::string_view singular, std::string_view plural) {
    if (count == 0) return "no " + std::string(plural);
    if (count == 1) return "1 " + std::string(singular) + " (0)";
    return std::to_string(count) + " " + std::string(plural) + " (0-" + std::to_string(count - 1) +
           ")";
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string ticksText(std::uint32_t ticks) {
    return timeText45(ticks) + " (" + std::to_string(ticks) + ")";
}

}  // namespace checks

std::vector<Finding> runRules(const DiscModel& model, const CheckOptions& options) {
    checks::FindingList out(options);
    const checks::DiscLookup disc(model);
    checks::checkFolderRules(disc, out);
    checks::checkIndexRules(disc, out);
    checks::checkMovieObjectRules(disc, out);
    checks::checkPlaylistRules(disc, out);
    checks::checkClipRules(disc, out);
    checks::checkMenuRules(disc, out);
    checks::checkSoundRules(disc, out);
    checks::checkBdjRules(disc, out);
    checks::checkBackupRules(disc, out);
    checks::checkReachRules(disc, out);
    std::vector<Finding> findings = out.take();
    // Within a folder by file name; the missing mandatory parts keep the
    // Read's order.
    std::stable_sort(findings.begin(), findings.end(),
                     [&model](const Finding& a, const Finding& b) {
                         const int rankA = fileRank(a.file, model);
                         const int rankB = fileRank(b.file, model);
                         if (rankA != rankB) return rankA < rankB;
                         return rankA > 0 && a.file < b.file;
                     });
    return findings;
}

CheckResult checkDisc(const std::string& folder, bool use83, const CheckOptions& options,
                      Reporter& reporter) {
    const checks::FindingList wanted(options);
    DiscLoadOptions load;
    load.menus = options.menus;
    load.backups = wanted.wantsAny({"backup-missing", "backup-differs", "backup-extra"});
    DiscLoad loaded = loadDisc(folder, use83, load, reporter);
    CheckResult result;
    result.cancelled = loaded.cancelled;
    if (!loaded.cancelled) result.findings = runRules(loaded.model, options);
    return result;
}

std::string checkSummary(const CheckResult& result) {
    if (result.cancelled) return "Check disc: cancelled.";
    return "Check disc: " + countText(countFindings(result.findings)) + ".";
}

}  // namespace lumora
