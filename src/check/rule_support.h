// What the rule files share: the list the findings go to, the lookups over
// the disc model that most rules need, and the rule groups themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/disc_check.h"
#include "check/disc_model.h"
#include "check/finding.h"
#include "navigation/command_codec.h"

namespace lumora::checks {

// The findings of one check, keeping only the rules asked for.
class FindingList {
public:
    explicit FindingList(const CheckOptions& options);

    bool wants(std::string_view rule) const;
    bool wantsAny(std::initializer_list<std::string_view> rules) const;
    // A finding of `rule` with the rule's usual severity.
    void add(std::string_view rule, const std::string& file, FindingPlace place,
             std::string message, std::string fix = {});
    void add(Severity severity, std::string_view rule, const std::string& file, FindingPlace place,
             std::string message, std::string fix = {});
    std::vector<Finding> take() { return std::move(findings_); }

private:
    std::set<std::string, std::less<>> wanted_;
    std::vector<Finding> findings_;
};

// Lookups by name and number over the model.  A model is offered only when
// its file was read without error.
class DiscLookup {
public:
    explicit DiscLookup(const DiscModel& model);

    const DiscModel& model() const { return model_; }
    const std::string& indexFile() const { return model_.index.file; }
    const std::string& movieObjectFile() const { return model_.movieObjects.file; }
    const TINDX* index() const;
    const TMOBJ* movieObjects() const;

    // The clip entry of a clip name, whether its file could be read or not.
    std::optional<std::size_t> clipIndex(std::string_view name) const;
    const TCLPI* clip(std::size_t index) const;
    // The ProgramInfo stream of `pid` in a clip (the first program sequence
    // that carries it); null when the clip does not carry it.
    const TStreamCodingInfo* clipStream(std::size_t clip, std::uint16_t pid) const;

    // The playlist entry of a playlist number ("00001" is 1).
    std::optional<std::size_t> playlistIndex(std::uint32_t number) const;
    std::optional<std::size_t> playlistIndex(std::string_view entry) const;
    const TMPLS* playlist(std::size_t index) const;

    std::optional<std::size_t> bdjoIndex(std::string_view name) const;

    // The entries of sound.bdmv (0 without the file); nothing when the file
    // could not be read.
    std::optional<std::size_t> soundEntries() const;

    // Whether some IG menu of the disc may hold commands the check did not
    // see: a clip carries an IG stream and the menus were not read (or one
    // could not be read).
    bool menusUnseen() const { return menusUnseen_; }

private:
    const DiscModel& model_;
    std::unordered_map<std::string, std::size_t> clips_;
    std::unordered_map<std::uint32_t, std::size_t> playlistNumbers_;
    std::unordered_map<std::string, std::size_t> playlistEntries_;
    std::unordered_map<std::string, std::size_t> bdjos_;
    // Per clip, PID -> ProgramInfo stream.
    std::vector<std::unordered_map<std::uint16_t, const TStreamCodingInfo*>> clipStreams_;
    bool menusUnseen_ = false;
};

// ---- Commands (movie objects and buttons) ----

// A command list and where it lies.
struct CommandList {
    const TCommands* commands = nullptr;
    CommandContext context = CommandContext::MovieObject;
    std::string file;
    std::function<FindingPlace(std::size_t line)> place;
    // A button's list: its menu and the page (index) the button is on.
    const TIGMenu* menu = nullptr;
    std::size_t page = 0;
};
void checkCommands(const CommandList& list, const DiscLookup& disc, FindingList& out);

// What the commands of the disc (movie objects and the menus read) name by
// immediate numbers, and whether some name them through registers.
struct CommandTargets {
    std::set<std::size_t> objects;      // Jump Object / Call Object
    std::set<std::uint32_t> playlists;  // Play PL, Play PL_PI, Play PL_MK
    bool objectByRegister = false;
    bool playlistByRegister = false;
};
// `skipObject` leaves out the jumps of a movie object to itself.
void collectTargets(const TCommands& commands, std::optional<std::size_t> self,
                    CommandTargets& targets);

// Calls `visit` with every structure file of the model: index, movie
// objects, playlists, clips, sound.bdmv, BD-J objects.
template <class Visit>
void forEachStructureFile(const DiscModel& model, Visit&& visit) {
    visit(model.index);
    visit(model.movieObjects);
    for (const auto& playlist : model.playlists)
        visit(playlist);
    for (const auto& clip : model.clips)
        visit(clip);
    if (model.sound) visit(*model.sound);
    for (const auto& bdjo : model.bdjos)
        visit(bdjo);
}

// ---- The rule groups ----

void checkFolderRules(const DiscLookup& disc, FindingList& out);
void checkIndexRules(const DiscLookup& disc, FindingList& out);
void checkMovieObjectRules(const DiscLookup& disc, FindingList& out);
void checkPlaylistRules(const DiscLookup& disc, FindingList& out);
void checkClipRules(const DiscLookup& disc, FindingList& out);
void checkMenuRules(const DiscLookup& disc, FindingList& out);
void checkSoundRules(const DiscLookup& disc, FindingList& out);
void checkBdjRules(const DiscLookup& disc, FindingList& out);
void checkBackupRules(const DiscLookup& disc, FindingList& out);
// What nothing reaches: movie objects, playlists, clips, BD-J objects.
void checkReachRules(const DiscLookup& disc, FindingList& out);

// ---- Texts ----

// "00001" of a playlist number.
std::string playlistName(std::uint32_t number);
// "5 objects (0-4)", "no objects".
std::string countedRange(std::size_t count, std::string_view singular, std::string_view plural);
// The parts separated by ", ".
std::string joined(const std::vector<std::string>& parts);
// A 45 kHz time as "hh:mm:ss.mmm (ticks)".
std::string ticksText(std::uint32_t ticks);

}  // namespace lumora::checks
