#include "check/disc_model.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/file_io.h"
#include "core/text.h"
#include "menu/menu_reader.h"
#include "playlist/stream_coding.h"
#include "stream/demux.h"

namespace lumora {
namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kIgCoding = 0x91;
constexpr std::uint64_t kSourcePacket = 192;

// Work of other parts (the folder Read, the demultiplexer, the menu reader)
// run under the check: their log lines are dropped, their progress fills a
// stretch of the check's bar, the check's Cancel reaches their polls, and the
// status line shows what they are at.
class QuietSink : public ReportSink {
public:
    explicit QuietSink(Reporter& outer) : outer_(outer) {}

    void attach(Reporter& inner) { inner_ = &inner; }
    void setStretch(int from, int to) {
        from_ = from;
        to_ = to;
    }

    void appendLogLine(const LogLine&) override {}
    void showStatus(int panel, std::string_view text) override {
        if (panel == 1) outer_.slog(std::string(text), 1);
    }
    void showErrorStatus(std::string_view) override {}
    void setProgress(int percent) override {
        outer_.progress(from_ + (to_ - from_) * std::clamp(percent, 0, 100) / 100);
    }
    void processEvents() override {
        if (outer_.pollCancel() && inner_ != nullptr) inner_->requestCancel();
    }

private:
    Reporter& outer_;
    Reporter* inner_ = nullptr;
    int from_ = 0;
    int to_ = 100;
};

ReadOutcome unreadable(const std::string& message) {
    return {ReadStatus::BadFormat, 0, message};
}

// The check's own temporary menu file: the GUI's menu tab may hold the
// program's usual one open, and two checks may run at once.
std::string temporaryMenuPath() {
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error) folder = "/tmp";
    return (folder / ("Lumora_check_" + std::to_string(::getpid()) + ".mnu")).string();
}

// Regular files of `dir` ending with `extension`, names without it, sorted.
std::vector<std::string> filesWithExtension(const std::string& dir, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() <= extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
            continue;
        }
        names.push_back(name.substr(0, name.size() - extension.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Loader {
public:
    Loader(DiscModel& model, const DiscLoadOptions& options, Reporter& reporter)
        : model_(model), options_(options), reporter_(reporter) {}

    // False when cancelled.
    bool run() {
        if (!readFolderAndNavigation()) return false;
        compareBackups_ =
            options_.backups && !model_.disc.use83 && directoryExists(model_.disc.path("BACKUP"));
        model_.backupsCompared = compareBackups_;
        compareBackup(model_.index);
        compareBackup(model_.movieObjects);
        const auto& names = model_.disc.names();
        if (!readList(model_.disc.playlists, "PLAYLIST/", names.playlistExt, model_.playlists,
                      parsePlaylist, 10, 50) ||
            !readList(model_.disc.clipinfs, "CLIPINF/", names.clipExt, model_.clips, parseClipInfo,
                      50, 80) ||
            !readList(model_.disc.bdjos, "BDJO/", names.bdjoExt, model_.bdjos, parseBdjo, 80, 85)) {
            return false;
        }
        model_.streamFiles = filesWithExtension(model_.disc.path("STREAM"), names.streamExt);
        if (compareBackups_) findBackupExtras();
        reporter_.progress(88);
        if (options_.menus) return readMenus();
        reporter_.progress(100);
        return true;
    }

private:
    // The folder Read, with the index, the movie objects and sound.bdmv read
    // at the Read's own steps.
    bool readFolderAndNavigation() {
        QuietSink sink(reporter_);
        Reporter quiet(sink);
        sink.attach(quiet);
        sink.setStretch(0, 10);
        DiscFolder& disc = model_.disc;
        FolderReadHooks hooks;
        hooks.readMovieObjects = [&] {
            model_.movieObjects = readFile<TMOBJ>(
                disc.names().movieObject, std::string(disc.names().movieObject), parseMovieObjects);
        };
        hooks.readIndex = [&] {
            model_.index =
                readFile<TINDX>(disc.names().index, std::string(disc.names().index), parseIndex);
        };
        hooks.readSound = [&] {
            model_.sound = readFile<TSND>("sound.bdmv", "AUXDATA/sound.bdmv", parseSound);
        };
        const FolderReadResult result = readFolder(disc, quiet, hooks);
        if (result.cancelled) return false;
        model_.complete = result.checked;
        if (!result.checked) {
            findMissingMandatory();
            readWhatIsThere(hooks);
        }
        return !reporter_.cancelRequested();
    }

    // A folder the Read refuses (a mandatory part missing) is still checked
    // as far as it goes: a disc being built lacks parts, and its author wants
    // to hear about the rest at once.
    void readWhatIsThere(const FolderReadHooks& hooks) {
        DiscFolder& disc = model_.disc;
        const auto& names = disc.names();
        if (fileExists(disc.movieObjectPath())) hooks.readMovieObjects();
        disc.playlists = filesWithExtension(disc.path("PLAYLIST"), names.playlistExt);
        disc.clipinfs = filesWithExtension(disc.path("CLIPINF"), names.clipExt);
        disc.bdjos = filesWithExtension(disc.path("BDJO"), names.bdjoExt);
        if (fileExists(disc.indexPath())) hooks.readIndex();
        if (fileExists(disc.soundPath())) hooks.readSound();
        disc.streams.assign(disc.clipinfs.size(), TAVStream{});
        for (std::size_t i = 0; i < disc.clipinfs.size(); ++i) {
            const std::string name = disc.clipinfs[i] + std::string(names.streamExt);
            const std::int64_t size = fileSize(disc.path("STREAM/" + name));
            if (size >= 0) disc.streams[i] = TAVStream{name, size};
        }
    }

    void findMissingMandatory() {
        const DiscFolder& disc = model_.disc;
        for (const char* folder : {"PLAYLIST", "CLIPINF"}) {
            if (!directoryExists(disc.path(folder))) model_.missingMandatory.push_back(folder);
        }
        for (const std::string_view name : {disc.names().index, disc.names().movieObject}) {
            if (!fileExists(disc.path(name))) model_.missingMandatory.emplace_back(name);
        }
    }

    template <class Model, class Parse>
    CheckedFile<Model> readFile(std::string_view entry, const std::string& relative, Parse parse) {
        CheckedFile<Model> checked;
        checked.entry = std::string(entry);
        checked.file = relative;
        try {
            const Bytes data = readFileBytes(model_.disc.path(relative));
            checked.loaded = true;
            checked.outcome = parse(data, relative, checked.model);
            if (compareBackups_) checked.backup = backupCopy(relative, data);
        } catch (const FileError& error) {
            checked.outcome = unreadable(error.what());
        }
        return checked;
    }

    BackupCopy backupCopy(const std::string& relative, ByteView data) const {
        const std::string copy = model_.disc.path("BACKUP/" + relative);
        if (!fileExists(copy)) return BackupCopy::Missing;
        try {
            const Bytes backup = readFileBytes(copy);
            return std::equal(backup.begin(), backup.end(), data.begin(), data.end())
                       ? BackupCopy::Same
                       : BackupCopy::Differs;
        } catch (const FileError&) {
            return BackupCopy::Differs;
        }
    }

    // The index and the movie objects are read in the Read, before it is
    // known whether BACKUP is there.
    template <class Model>
    void compareBackup(CheckedFile<Model>& checked) {
        if (!compareBackups_ || !checked.loaded) return;
        try {
            checked.backup =
                backupCopy(checked.file, readFileBytes(model_.disc.path(checked.file)));
        } catch (const FileError&) {
            checked.backup = BackupCopy::Differs;
        }
    }

    template <class Model, class Parse>
    bool readList(const std::vector<std::string>& entries, const std::string& folder,
                  std::string_view extension, std::vector<CheckedFile<Model>>& out, Parse parse,
                  int from, int to) {
        out.clear();
        out.reserve(entries.size());
        int shown = -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string relative = folder + entries[i] + std::string(extension);
            out.push_back(readFile<Model>(entries[i], relative, parse));
            const int percent = from + static_cast<int>((to - from) * (i + 1) / entries.size());
            if (percent != shown) {
                reporter_.progress(percent);
                reporter_.slog("Checking " + relative, 1);
                shown = percent;
            }
            if (reporter_.pollCancel()) return false;
        }
        return true;
    }

    // Copies in BACKUP whose file the disc does not have.
    void findBackupExtras() {
        const DiscFolder& disc = model_.disc;
        const auto& names = disc.names();
        const struct {
            const char* folder;
            std::string_view extension;
            const std::vector<std::string>& entries;
        } lists[] = {{"PLAYLIST/", names.playlistExt, disc.playlists},
                     {"CLIPINF/", names.clipExt, disc.clipinfs},
                     {"BDJO/", names.bdjoExt, disc.bdjos}};
        for (const auto& list : lists) {
            const std::set<std::string> present(list.entries.begin(), list.entries.end());
            for (const std::string& copy : filesWithExtension(
                     disc.path("BACKUP/" + std::string(list.folder)), list.extension)) {
                if (present.count(copy) == 0) {
                    model_.backupExtras.push_back("BACKUP/" + std::string(list.folder) + copy +
                                                  std::string(list.extension));
                }
            }
        }
    }

    // The IG menus of the clips whose ProgramInfo lists an IG stream and
    // whose stream file is there.
    bool readMenus() {
        model_.menusRead = true;
        std::vector<std::pair<std::size_t, std::uint16_t>> wanted;
        for (std::size_t c = 0; c < model_.clips.size(); ++c) {
            const auto packets = streamPackets(model_, c);
            if (!model_.clips[c].usable() || !packets || *packets == 0) continue;
            std::set<std::uint16_t> pids;
            for (const auto& sequence : model_.clips[c].model.programInfo.programSequences) {
                for (const auto& stream : sequence.streams) {
                    if (stream.codingType == kIgCoding) pids.insert(stream.streamPid);
                }
            }
            for (const std::uint16_t pid : pids)
                wanted.emplace_back(c, pid);
        }
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const int from = 88 + static_cast<int>(12 * i / wanted.size());
            const int to = 88 + static_cast<int>(12 * (i + 1) / wanted.size());
            if (!readMenu(wanted[i].first, wanted[i].second, from, to)) return false;
        }
        reporter_.progress(100);
        return true;
    }

    bool readMenu(std::size_t clip, std::uint16_t pid, int from, int to) {
        StreamMenu menu;
        menu.clip = clip;
        menu.pid = pid;
        menu.file = "STREAM/" + model_.disc.streams[clip].name;
        const std::string name = menu.file + " (IG PID " + hexText(pid, 4) + ")";
        QuietSink sink(reporter_);
        Reporter quiet(sink);
        sink.attach(quiet);
        sink.setStretch(from, to);
        const std::string temporary = temporaryMenuPath();
        try {
            const DemuxResult demux =
                Demux(model_.disc.path(menu.file), temporary, pid, DemuxMode::Menu, quiet);
            if (demux.cancelled || reporter_.cancelRequested()) {
                removeQuietly(temporary);
                return false;
            }
            if (demux.savedPackets == 0) {
                menu.outcome =
                    unreadable(name + ": the stream file carries no packet of the IG stream");
            } else {
                Bytes data = readFileBytes(temporary);
                menu.outcome = parseMenu(std::move(data), name, menu.menu, quiet);
            }
        } catch (const FileError& error) {
            menu.outcome = unreadable(error.what());
        }
        removeQuietly(temporary);
        model_.menus.push_back(std::move(menu));
        return !reporter_.cancelRequested();
    }

    static void removeQuietly(const std::string& path) {
        std::error_code ec;
        fs::remove(path, ec);
    }

    DiscModel& model_;
    const DiscLoadOptions& options_;
    Reporter& reporter_;
    bool compareBackups_ = false;
};

}  // namespace

DiscLoad loadDisc(const std::string& folder, bool use83, const DiscLoadOptions& options,
                  Reporter& reporter) {
    DiscLoad load;
    load.model.disc.folder = folder;
    load.model.disc.use83 = use83;
    const ProgressScope progress(reporter);
    Loader loader(load.model, options, reporter);
    load.cancelled = !loader.run();
    return load;
}

std::optional<std::uint64_t> streamPackets(const DiscModel& model, std::size_t clip) {
    // An empty stream file is there: it holds no packet.
    if (clip >= model.disc.streams.size() || model.disc.streams[clip].name.empty()) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(model.disc.streams[clip].size) / kSourcePacket;
}

}  // namespace lumora
