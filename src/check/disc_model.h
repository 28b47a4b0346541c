// The disc as the check sees it: one folder Read, then every structure file
// of the folder read into its model (index, movie objects, playlists, clip
// information, BD-J objects, sound.bdmv), the copies in BACKUP compared with
// their main files, and, when asked, the IG menus the clips' stream files
// carry.
//
// Nothing here judges the disc: a file that cannot be read keeps its reader's
// outcome, and the rules decide what to say about it.  Rules use a model only
// when its file was read without an error, so a damaged file is reported once
// (by its reader) and not again by every rule that looks into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bdj/bdjo_file.h"
#include "core/folder.h"
#include "core/report.h"
#include "menu/menu_model.h"
#include "navigation/index_file.h"
#include "navigation/movie_object_file.h"
#include "navigation/read_outcome.h"
#include "playlist/clip_info_file.h"
#include "playlist/playlist_file.h"
#include "sound/sound_file.h"

namespace lumora {

// How the copy of a file in BACKUP compares with the file itself.
enum class BackupCopy { NotLooked, Missing, Same, Differs };

// One structure file read for the check.
template <class Model>
struct CheckedFile {
    std::string entry;  // the list entry ("00001"), or the file name
    std::string file;   // relative to the BDMV folder: "PLAYLIST/00001.mpls"
    Model model{};
    bool loaded = false;  // the file was there and taken into memory
    ReadOutcome outcome;  // the reader's, or why the file could not be read
    BackupCopy backup = BackupCopy::NotLooked;
    // The model may be trusted: the file was read to its end without error.
    bool usable() const { return loaded && outcome.good(); }
};

// The IG menu of one IG stream of a clip's stream file.
struct StreamMenu {
    std::size_t clip = 0;   // index into DiscModel::clips
    std::uint16_t pid = 0;  // the IG stream's PID in ProgramInfo
    std::string file;       // the stream file, relative: "STREAM/00001.m2ts"
    TIGMenu menu;
    ReadOutcome outcome;  // the demultiplexer's and the menu reader's
    bool usable() const { return outcome.good(); }
};

struct DiscModel {
    DiscFolder disc;  // the Read's lists and stream files
    // The mandatory folders and files are there.  Without them the Read
    // stops; the check still reads what is there.
    bool complete = false;
    std::vector<std::string> missingMandatory;  // relative names
    CheckedFile<TINDX> index;
    CheckedFile<TMOBJ> movieObjects;
    std::optional<CheckedFile<TSND>> sound;     // when AUXDATA/sound.bdmv is there
    std::vector<CheckedFile<TMPLS>> playlists;  // in the order of disc.playlists
    std::vector<CheckedFile<TCLPI>> clips;      // in the order of disc.clipinfs
    std::vector<CheckedFile<TBDJO>> bdjos;      // in the order of disc.bdjos
    // STREAM files (names without extension) whether a clip names them or not.
    std::vector<std::string> streamFiles;
    // BACKUP was there and its copies were compared.
    bool backupsCompared = false;
    // Copies in BACKUP of files the disc itself does not have (relative names
    // of the copies: "BACKUP/PLAYLIST/00009.mpls").
    std::vector<std::string> backupExtras;
    bool menusRead = false;
    std::vector<StreamMenu> menus;
};

struct DiscLoadOptions {
    bool menus = false;   // take the IG menus out of the stream files (slow)
    bool backups = true;  // compare the copies in BACKUP
};

struct DiscLoad {
    DiscModel model;
    bool cancelled = false;
};

// The folder Read of `folder` (a BDMV folder text ending with "/"), then every
// structure file, with progress on `reporter` and its Cancel polled after
// each file.  The Read's own log lines and the readers' are not logged: the
// check reports what it finds.  Throws nothing for a file that cannot be
// read; that file's outcome says why.
DiscLoad loadDisc(const std::string& folder, bool use83, const DiscLoadOptions& options,
                  Reporter& reporter);

// The stream file's packet count, when it is there: its size / 192.
std::optional<std::uint64_t> streamPackets(const DiscModel& model, std::size_t clip);

}  // namespace lumora
