// lumora-cli play: drives a whole disc as a player does, from First Playback
// through its titles, movie objects, playlists and menus, with a script of
// keys, and prints what happens one event a line.
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/file_io.h"
#include "core/folder.h"
#include "core/text.h"
#include "navigation/index_file.h"
#include "navigation/movie_object_file.h"
#include "player/disc_files.h"
#include "player/disc_player.h"

namespace lumora::cli {
namespace {

constexpr const char* kPlayUsage =
    "usage: lumora-cli play PATH [--keys LIST] [--max-steps N] [--json]\n"
    "\n"
    "Plays the disc at PATH (the BDMV folder, the folder that holds it, or a file\n"
    "in it) as a player does: First Playback, then the keys of LIST, separated by\n"
    "commas, each once the disc waits for one.  Movie objects run their commands;\n"
    "jumps, calls and Resume are performed; playlists play on a simulated clock,\n"
    "and the IG menu of the playing PlayItem is taken from its clip's stream\n"
    "file, its buttons' commands running on the same registers.  Menus show\n"
    "without their effects and animations.\n"
    "\n"
    "Keys: up, down, left, right, enter, timeout (the menu's user time-out\n"
    "elapses), end (the playing playlist reaches its end), topmenu, popup,\n"
    "title:N (title search), wait:MS (MS milliseconds pass).\n"
    "\n"
    "One event a line:\n"
    "  first-playback, top-menu, title N    an entry of index.bdmv starts\n"
    "  object N                             movie object N starts\n"
    "  command OBJECT LINE TEXT             a command (OBJECT: the movie object,\n"
    "                                       or button:ID for a button's command)\n"
    "  playlist NNNNN item I mark M         a playlist plays from PlayItem I, or\n"
    "                                       moved on (M: the last mark reached, -\n"
    "                                       before the first)\n"
    "  menu NNNNN PID page P                clip NNNNN's menu shows page P\n"
    "  key K                                a key of the script\n"
    "  button PAGE ID                       the selected button (ID hexadecimal)\n"
    "  playlist-end NNNNN                   the playlist reached its end\n"
    "  psr N OLD NEW                        a register change (hexadecimal)\n"
    "  ignored K: REASON                    a key that did nothing, and why\n"
    "  suspend N, resume N                  a call suspended movie object N,\n"
    "                                       Resume took it up again\n"
    "  menu-off NNNNN PID                   the pop-up menu left the screen\n"
    "  note TEXT                            what the player did of its own\n"
    "  stop REASON                          the last line: why the run stopped\n"
    "                                       (keys used up, step limit, BD-J ...,\n"
    "                                       no more commands, or what the disc\n"
    "                                       lacks)\n"
    "--json prints the same as one JSON document (see docs/cli-json.md).\n"
    "\n"
    "  --keys LIST     the key script (default: none)\n"
    "  --max-steps N   stop a program that performs N commands without waiting\n"
    "                  for a key or for time (default 100000)\n"
    "\n"
    "Exit status: 0 the run stopped because the keys were used up, no command\n"
    "was left or a BD-J title started; 1 index.bdmv or MovieObject.bdmv cannot be\n"
    "read, the disc lacks something it names, or the step limit stopped a\n"
    "program; 2 usage error.\n";

int usageError(Streams io, const std::string& message) {
    io.err << "lumora-cli: " << message << "\n" << kPlayUsage;
    return 2;
}

struct PlayOptions {
    std::string path;
    std::vector<PlayerKey> keys;
    std::size_t maxSteps = Interpreter::kDefaultStepLimit;
    bool json = false;
};

std::optional<std::string> parseOptions(const Args& parsed, PlayOptions& options) {
    if (parsed.positional().size() != 1) return "play needs one PATH";
    options.path = parsed.positional().front();
    if (const auto keys = parsed.value("--keys")) {
        PlayerKeyList list = parsePlayerKeys(*keys);
        if (!list.problem.empty()) return "unknown key '" + list.problem + "'";
        options.keys = std::move(list.keys);
    }
    if (const auto steps = parsed.value("--max-steps")) {
        std::size_t limit = 0;
        const char* end = steps->data() + steps->size();
        const auto [stop, error] = std::from_chars(steps->data(), end, limit);
        if (steps->empty() || error != std::errc() || stop != end || limit == 0)
            return "--max-steps needs a number above 0, not '" + *steps + "'";
        options.maxSteps = limit;
    }
    options.json = parsed.has("--json");
    return std::nullopt;
}

std::string stopName(PlayerStop stop) {
    switch (stop) {
        case PlayerStop::None:
            return "none";
        case PlayerStop::KeysUsedUp:
            return "keys-used-up";
        case PlayerStop::StepLimit:
            return "step-limit";
        case PlayerStop::BdjTitle:
            return "bdj-title";
        case PlayerStop::NoMoreCommands:
            return "no-more-commands";
        case PlayerStop::DiscFault:
            return "disc-fault";
    }
    return "none";
}

nlohmann::ordered_json eventJson(const PlayerEvent& event) {
    nlohmann::ordered_json json{{"event", playerEventName(event.kind)}};
    switch (event.kind) {
        case PlayerEventKind::FirstPlayback:
        case PlayerEventKind::TopMenu:
            break;
        case PlayerEventKind::Title:
            json["title"] = event.number;
            break;
        case PlayerEventKind::Object:
        case PlayerEventKind::Suspend:
        case PlayerEventKind::Resume:
            json["object"] = event.number;
            break;
        case PlayerEventKind::Command:
            json[event.button ? "button" : "object"] = event.number;
            json["line"] = event.line;
            json["opcode"] = hexText(event.opcode, 8);
            json["text"] = event.text;
            break;
        case PlayerEventKind::Playlist:
            json["playlist"] = event.number;
            json["item"] = event.item;
            json["mark"] = event.mark ? nlohmann::ordered_json(*event.mark) : nullptr;
            break;
        case PlayerEventKind::Menu:
            json["clip"] = event.clip;
            json["pid"] = event.pid;
            json["page"] = event.item;
            break;
        case PlayerEventKind::Button:
            json["page"] = event.item;
            json["button"] = event.number;
            break;
        case PlayerEventKind::PlaylistEnd:
            json["playlist"] = event.number;
            break;
        case PlayerEventKind::Psr:
            json["psr"] = event.number;
            json["old"] = event.oldValue;
            json["new"] = event.newValue;
            break;
        case PlayerEventKind::MenuOff:
            json["clip"] = event.clip;
            json["pid"] = event.pid;
            break;
        case PlayerEventKind::Stop:
            json["reason"] = stopName(event.stop);
            json["text"] = event.text;
            break;
        case PlayerEventKind::Key:
        case PlayerEventKind::Ignored:
        case PlayerEventKind::Note:
            json["text"] = event.text;
            break;
    }
    return json;
}

// Prints each event as it comes, or gathers them for one JSON document.
class EventPrinter : public PlayerListener {
public:
    EventPrinter(std::ostream& out, bool json) : out_(out), json_(json) {}
    void playerEvent(const PlayerEvent& event) override {
        if (json_) {
            events.push_back(eventJson(event));
        } else {
            out_ << playerEventLine(event) << '\n';
        }
    }
    nlohmann::ordered_json events = nlohmann::ordered_json::array();

private:
    std::ostream& out_;
    bool json_;
};

struct DiscStructures {
    std::string folder;
    bool use83 = false;
    TINDX index;
    TMOBJ objects;
};

// index.bdmv and MovieObject.bdmv of the folder (8.3 names when only those
// are there); the problem when one of them cannot be read.
std::optional<std::string> readStructures(const std::string& path, DiscStructures& disc) {
    disc.folder = folderTextFor(path);
    DiscFolder folder;
    folder.folder = disc.folder;
    folder.use83 = !fileExists(folder.indexPath()) && fileExists(disc.folder + "INDEX.BDM");
    disc.use83 = folder.use83;
    const std::string indexName(folder.names().index);
    const std::string objectsName(folder.names().movieObject);
    if (!fileExists(folder.indexPath())) return "no " + indexName + " in " + disc.folder;
    if (!fileExists(folder.movieObjectPath())) return "no " + objectsName + " in " + disc.folder;
    const ReadOutcome index = parseIndex(readFileBytes(folder.indexPath()), indexName, disc.index);
    if (!index.good()) return index.message;
    const ReadOutcome objects =
        parseMovieObjects(readFileBytes(folder.movieObjectPath()), objectsName, disc.objects);
    if (!objects.good()) return objects.message;
    return std::nullopt;
}

}  // namespace

int runPlay(const std::vector<std::string>& args, Streams io) {
    const Args parsed(args, {"--json"}, {"--keys", "--max-steps"});
    if (!parsed.ok()) return usageError(io, parsed.error());
    if (parsed.has("--help")) {
        io.out << kPlayUsage;
        return 0;
    }
    PlayOptions options;
    if (const auto problem = parseOptions(parsed, options)) return usageError(io, *problem);

    DiscStructures disc;
    if (const auto problem = readStructures(options.path, disc)) {
        io.err << "lumora-cli: " << *problem << '\n';
        return 1;
    }
    FolderDiscFiles files(disc.folder, disc.use83);
    EventPrinter printer(io.out, options.json);
    PlayerOptions playerOptions;
    playerOptions.maxSteps = options.maxSteps;
    const PlayerStop stop =
        playScript(disc.index, disc.objects, files, options.keys, printer, playerOptions);
    if (options.json) {
        nlohmann::ordered_json document{{"disc", disc.folder}, {"events", printer.events}};
        io.out << document.dump(2) << '\n';
    }
    return stop == PlayerStop::StepLimit || stop == PlayerStop::DiscFault ? 1 : 0;
}

}  // namespace lumora::cli
