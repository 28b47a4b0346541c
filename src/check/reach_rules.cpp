// What nothing on the disc leads to (movie objects, playlists, clips, BD-J
// objects), and the copies in BACKUP.
//
// A movie object or playlist counts as reached when any index entry, command
// or BD-J object names it, not only one that is reached itself: a part that
// nothing reaches is reported once, not again through everything it names.
#include <set>

#include "check/rule_support.h"
#include "core/file_io.h"
#include "playlist/cross_reference.h"

namespace lumora::checks {
namespace {

// Everything the disc's commands name: movie objects and the menus read.
CommandTargets commandTargets(const DiscLookup& disc) {
    CommandTargets targets;
    if (const TMOBJ* objects = disc.movieObjects()) {
        for (std::size_t i = 0; i < objects->objects.size(); ++i)
            collectTargets(objects->objects[i].commands, i, targets);
    }
    for (const StreamMenu& menu : disc.model().menus) {
        if (!menu.usable()) continue;
        for (const TPage& page : menu.menu.ics.pages) {
            for (const TBOG& bog : page.bogs) {
                for (const TIGbutton& button : bog.buttons)
                    collectTargets(button.commands, std::nullopt, targets);
            }
        }
    }
    return targets;
}

// Unless every part was seen, "nothing leads to it" is only a note.
Severity reachSeverity(bool certain) {
    return certain ? Severity::Warning : Severity::Note;
}

std::string uncertainty(bool byRegister, bool menusUnseen) {
    if (byRegister) return " (a command with a register operand may still lead to it)";
    if (menusUnseen) return " (the IG menus were not read: a button may still lead to it)";
    return "";
}

void checkMovieObjects(const DiscLookup& disc, const CommandTargets& targets, FindingList& out) {
    const TMOBJ* objects = disc.movieObjects();
    const TINDX* index = disc.index();
    if (objects == nullptr || index == nullptr) return;
    std::set<std::size_t> named(targets.objects);
    const auto entry = [&named](const TTitleEntry& title) {
        if (title.isHdmv() && title.objectId != kNoObject) named.insert(title.objectId);
    };
    entry(index->indexes.firstPlayback);
    entry(index->indexes.topMenu);
    for (const TTitleEntry& title : index->indexes.titles)
        entry(title);
    const bool certain = !targets.objectByRegister && !disc.menusUnseen();
    for (std::size_t i = 0; i < objects->objects.size(); ++i) {
        if (named.count(i) > 0) continue;
        out.add(reachSeverity(certain), "movie-object-unreachable", disc.movieObjectFile(),
                FindingPlace::movieObject(i),
                "No title, First Playback, Top Menu or Jump/Call Object names movie object " +
                    std::to_string(i) + uncertainty(targets.objectByRegister, disc.menusUnseen()) +
                    ".",
                "Let a title or command lead to it, or delete it.");
    }
}

void checkPlaylists(const DiscLookup& disc, const CommandTargets& targets, FindingList& out) {
    const DiscModel& model = disc.model();
    if (disc.movieObjects() == nullptr) return;
    std::set<std::string> accessible;
    for (const auto& bdjo : model.bdjos) {
        // A BD-J object that cannot be read may play anything.
        if (!bdjo.usable() || bdjo.model.playlists.accessToAll) return;
        accessible.insert(bdjo.model.playlists.playlists.begin(),
                          bdjo.model.playlists.playlists.end());
    }
    const bool certain = !targets.playlistByRegister;
    for (std::size_t i = 0; i < model.playlists.size(); ++i) {
        const std::string& entry = model.disc.playlists[i];
        const auto number = playlistNumber(entry);
        if (accessible.count(entry) > 0 || (number && targets.playlists.count(*number) > 0)) {
            continue;
        }
        out.add(reachSeverity(certain), "playlist-unreachable", model.playlists[i].file,
                FindingPlace::file(),
                "No Play PL command and no BD-J object's accessible playlists name playlist " +
                    entry + uncertainty(targets.playlistByRegister, false) + ".",
                "Let a movie object or a BD-J object play it, or remove it.");
    }
}

void checkClips(const DiscLookup& disc, FindingList& out) {
    const DiscModel& model = disc.model();
    // Without the PLAYLIST folder every clip would be unused; the folder is
    // what is reported.
    if (!directoryExists(model.disc.path("PLAYLIST"))) return;
    std::set<std::string> used;
    for (const auto& playlist : model.playlists) {
        // A playlist that cannot be read may use any clip.
        if (!playlist.usable()) return;
        for (const TPlayItem& item : playlist.model.playList.playItems) {
            used.insert(item.clipName);
            for (const TClipRef& angle : item.angles.clips)
                used.insert(angle.clipName);
        }
        for (const TSubPath& path : playlist.model.playList.subPaths) {
            for (const TSubPlayItem& sub : path.subPlayItems) {
                used.insert(sub.clipName);
                for (const TClipRef& entry : sub.clips)
                    used.insert(entry.clipName);
            }
        }
    }
    for (const auto& clip : model.clips) {
        if (clip.usable() && clip.model.clipInfo.isATCdelta) {
            for (const TATCDeltaEntry& entry : clip.model.clipInfo.atcDeltaEntries)
                used.insert(entry.followingClipName);
        }
    }
    for (std::size_t c = 0; c < model.clips.size(); ++c) {
        if (used.count(model.disc.clipinfs[c]) > 0) continue;
        out.add("clip-unused", model.clips[c].file, FindingPlace::file(),
                "No PlayItem, angle, SubPlayItem or ATC delta entry of the disc names clip " +
                    model.disc.clipinfs[c] + ".",
                "Let a playlist use it, or remove the clip and its stream file.");
    }
}

void checkBdjos(const DiscLookup& disc, FindingList& out) {
    const TINDX* index = disc.index();
    if (index == nullptr) return;
    std::set<std::string> named;
    const auto entry = [&named](const TTitleEntry& title) {
        if (title.objectType == kBdjObject) named.insert(title.bdjName);
    };
    entry(index->indexes.firstPlayback);
    entry(index->indexes.topMenu);
    for (const TTitleEntry& title : index->indexes.titles)
        entry(title);
    const DiscModel& model = disc.model();
    for (std::size_t i = 0; i < model.bdjos.size(); ++i) {
        if (named.count(model.disc.bdjos[i]) > 0) continue;
        out.add("bdjo-unused", model.bdjos[i].file, FindingPlace::file(),
                "No title, First Playback or Top Menu of " + disc.indexFile() +
                    " names BD-J object " + model.disc.bdjos[i] + ".",
                "Let a BD-J title name it, or remove it.");
    }
}

template <class Model>
void checkBackup(const CheckedFile<Model>& file, FindingList& out) {
    const std::string copy = "BACKUP/" + file.file;
    if (file.backup == BackupCopy::Missing) {
        out.add("backup-missing", copy, FindingPlace::file(),
                "BACKUP holds no copy of " + file.file + ".", "Copy " + file.file + " to BACKUP.");
    } else if (file.backup == BackupCopy::Differs) {
        out.add("backup-differs", copy, FindingPlace::file(),
                "The copy differs from " + file.file +
                    ": a player that falls back on BACKUP plays another disc.",
                "Copy the good one of the two over the other.");
    }
}

}  // namespace

void checkReachRules(const DiscLookup& disc, FindingList& out) {
    const CommandTargets targets = commandTargets(disc);
    if (out.wants("movie-object-unreachable")) checkMovieObjects(disc, targets, out);
    if (out.wants("playlist-unreachable")) checkPlaylists(disc, targets, out);
    if (out.wants("clip-unused")) checkClips(disc, out);
    if (out.wants("bdjo-unused")) checkBdjos(disc, out);
}

void checkBackupRules(const DiscLookup& disc, FindingList& out) {
    const DiscModel& model = disc.model();
    if (!model.backupsCompared) return;
    // sound.bdmv has no copy in BACKUP: it is never compared.
    forEachStructureFile(model, [&out](const auto& file) { checkBackup(file, out); });
    for (const std::string& extra : model.backupExtras) {
        const std::string original = extra.substr(std::string("BACKUP/").size());
        out.add("backup-extra", extra, FindingPlace::file(),
                "The copy has no file of its own: " + original + " is not there.",
                "Remove the copy, or restore " + original + " from it.");
    }
}

}  // namespace lumora::checks
