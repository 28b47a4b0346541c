// index.bdmv and MovieObject.bdmv: what the titles, First Playback and Top
// Menu name, and the commands of the movie objects.
#include "check/rule_support.h"

namespace lumora::checks {
namespace {

void checkHdmvEntry(const TTitleEntry& entry, const FindingPlace& place, const std::string& label,
                    bool title, const DiscLookup& disc, FindingList& out) {
    // First Playback and Top Menu are switched off by object id 0xFFFF; a
    // title always needs its object.
    if (!title && entry.objectId == kNoObject) return;
    const TMOBJ* objects = disc.movieObjects();
    if (objects == nullptr || entry.objectId < objects->objects.size()) return;
    const std::string id =
        entry.objectId == kNoObject ? std::string("65535 (none)") : std::to_string(entry.objectId);
    out.add("title-object-missing", disc.indexFile(), place,
            label + " names movie object " + id + " (object id), but " + disc.movieObjectFile() +
                " holds " + countedRange(objects->objects.size(), "movie object", "movie objects") +
                ".",
            title ? "Point the title at an existing movie object, or add the object."
                  : "Point it at an existing movie object, or switch it off.");
}

void checkEntry(const TTitleEntry& entry, const FindingPlace& place, const std::string& label,
                bool title, const DiscLookup& disc, FindingList& out) {
    if (entry.objectType == kHdmvObject) {
        checkHdmvEntry(entry, place, label, title, disc, out);
    } else if (entry.objectType == kBdjObject) {
        if (disc.bdjoIndex(entry.bdjName)) return;
        const std::string file =
            "BDJO/" + entry.bdjName + std::string(disc.model().disc.names().bdjoExt);
        out.add("title-bdjo-missing", disc.indexFile(), place,
                label + " names BD-J object " + entry.bdjName + " (BD-J file name), but " + file +
                    " is not there.",
                "Add " + file + ", or point the entry at an existing BD-J object.");
    } else {
        out.add("title-object-type", disc.indexFile(), place,
                label + " has object type " + std::to_string(entry.objectType) +
                    ", which is neither 1 (HDMV) nor 2 (BD-J).",
                "Set the object type to HDMV or BD-J.");
    }
}

}  // namespace

void checkIndexRules(const DiscLookup& disc, FindingList& out) {
    const TINDX* index = disc.index();
    if (index == nullptr) return;
    checkEntry(index->indexes.firstPlayback, FindingPlace::firstPlayback(), "First Playback", false,
               disc, out);
    checkEntry(index->indexes.topMenu, FindingPlace::topMenu(), "Top Menu", false, disc, out);
    for (std::size_t i = 0; i < index->indexes.titles.size(); ++i) {
        checkEntry(index->indexes.titles[i], FindingPlace::title(i + 1),
                   "Title " + std::to_string(i + 1), true, disc, out);
    }
}

void checkMovieObjectRules(const DiscLookup& disc, FindingList& out) {
    const TMOBJ* objects = disc.movieObjects();
    if (objects == nullptr) return;
    for (std::size_t i = 0; i < objects->objects.size(); ++i) {
        CommandList list;
        list.commands = &objects->objects[i].commands;
        list.context = CommandContext::MovieObject;
        list.file = disc.movieObjectFile();
        list.place = [i](std::size_t line) { return FindingPlace::command(i, line); };
        checkCommands(list, disc, out);
    }
}

}  // namespace lumora::checks
