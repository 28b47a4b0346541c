// The folder as a whole: the mandatory parts, and every file that cannot be
// read.  A file reported here is left alone by the other rules.
#include "check/rule_support.h"

namespace lumora::checks {
namespace {

template <class Model>
void reportUnreadable(const CheckedFile<Model>& file, FindingList& out) {
    // A mandatory file that is not there was never read; it is reported as
    // missing.
    if (file.usable() || file.file.empty()) return;
    std::string fix = "Write the file again with a complete, well-formed structure";
    if (file.backup == BackupCopy::Differs) {
        fix += ", or restore it from its copy in BACKUP if that one reads well";
    }
    out.add("file-unreadable", file.file, FindingPlace::file(), file.outcome.message + ".",
            fix + ".");
}

}  // namespace

void checkFolderRules(const DiscLookup& disc, FindingList& out) {
    const DiscModel& model = disc.model();
    for (const std::string& missing : model.missingMandatory) {
        const bool folder = missing == "PLAYLIST" || missing == "CLIPINF";
        out.add("folder-incomplete", missing, FindingPlace::file(),
                std::string(folder ? "The mandatory folder " : "The mandatory file ") + missing +
                    " is missing: a player refuses the disc (what is there is checked all the "
                    "same).",
                "Add " + missing + " to the BDMV folder.");
    }
    forEachStructureFile(model, [&out](const auto& file) { reportUnreadable(file, out); });
    for (const StreamMenu& menu : model.menus) {
        if (menu.usable()) continue;
        out.add("file-unreadable", menu.file, FindingPlace::file(), menu.outcome.message + ".",
                "Multiplex the IG stream again from a well-formed menu.");
    }
}

}  // namespace lumora::checks
