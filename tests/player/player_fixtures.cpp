#include "player/player_fixtures.h"

#include <algorithm>

#include "core/file_io.h"
#include "core/report.h"
#include "player/disc_files.h"
#include "stream/mux.h"

namespace lumora::test {

TCommand jumpObject(std::uint32_t object) {
    return {0x21800000, object, 0};
}
TCommand jumpTitle(std::uint32_t title) {
    return {0x21810000, title, 0};
}
TCommand callObject(std::uint32_t object) {
    return {0x21820000, object, 0};
}
TCommand callTitle(std::uint32_t title) {
    return {0x21830000, title, 0};
}
TCommand resumeCommand() {
    return {0x01040000, 0, 0};
}
TCommand playPL(std::uint32_t playlist) {
    return {0x22800000, playlist, 0};
}
TCommand playPLatPI(std::uint32_t playlist, std::uint32_t item) {
    return {0x42C10000, playlist, item};
}
TCommand playPLatMK(std::uint32_t playlist, std::uint32_t mark) {
    return {0x42C20000, playlist, mark};
}
TCommand linkMK(std::uint32_t mark) {
    return {0x22850000, mark, 0};
}
TCommand terminatePL() {
    return {0x02030000, 0, 0};
}
TCommand popUpMenuOff() {
    return {0x11000007, 0, 0};
}
TCommand moveGpr(std::uint32_t gpr, std::uint32_t value) {
    return {0x50400001, gpr, value};
}
TCommand goTo(std::uint32_t line) {
    return {0x20810000, line, 0};
}

std::uint16_t TestDisc::addObject(TCommands commands, ObjectFlags flags) {
    Tmobject object;
    object.resumeIntention = flags.suspend ? 1 : 0;
    object.menuCallMask = flags.menuCallMasked ? 1 : 0;
    object.titleSearchMask = flags.titleSearchMasked ? 1 : 0;
    object.commands = std::move(commands);
    objects.objects.push_back(std::move(object));
    return static_cast<std::uint16_t>(objects.objects.size() - 1);
}

std::uint32_t TestDisc::addTitle(std::uint16_t object, std::uint8_t accessType) {
    const std::size_t at = insertTitle(index, static_cast<int>(index.indexes.titles.size()) - 1);
    TTitleEntry& title = index.indexes.titles[at];
    title.objectId = object;
    title.accessType = accessType;
    return static_cast<std::uint32_t>(at + 1);
}

void TestDisc::setFirstPlayback(std::uint16_t object) {
    index.indexes.firstPlayback.objectId = object;
}

void TestDisc::setTopMenu(std::uint16_t object) {
    index.indexes.topMenu.objectId = object;
}

std::string TestDisc::write(const std::filesystem::path& dir) {
    const std::string folder = (dir / "BDMV").string() + "/";
    for (const char* sub : {"", "PLAYLIST", "CLIPINF", "STREAM"})
        std::filesystem::create_directories(folder + sub);
    objects.length = 6;
    for (const Tmobject& object : objects.objects)
        objects.length += movieObjectSize(object);
    writeFileSafely(folder + "index.bdmv", indexBytes(index));
    writeFileSafely(folder + "MovieObject.bdmv", movieObjectBytes(objects));
    for (const auto& [number, playlist] : playlists)
        writeFileSafely(folder + "PLAYLIST/" + fileNumber(number) + ".mpls",
                        playlistBytes(playlist));
    SilentSink sink;
    Reporter reporter(sink);
    for (auto& [clip, menu] : menus)
        muxMenu(menu, folder + "STREAM/" + clip + ".m2ts", reporter);
    return folder;
}

TMPLS testPlaylist(const std::string& clip, std::vector<std::uint32_t> seconds, bool menu) {
    TMPLS playlist;
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        TPlayItem item;
        item.clipName = clip;
        item.inTime = start;
        item.outTime = start + seconds[i] * 45000;
        if (menu) {
            TSTNStream ig;
            ig.mainPid = 0x1400;
            ig.codingType = 0x91;
            ig.language = "eng";
            item.stn.ig.push_back(ig);
        }
        TMark mark;
        mark.playItemId = static_cast<std::uint16_t>(i);
        mark.time = start;
        playlist.marks.marks.push_back(mark);
        playlist.playList.playItems.push_back(std::move(item));
        start += seconds[i] * 45000;
    }
    return playlist;
}

TIGMenu testMenu(bool popUp, const std::vector<TCommands>& buttons) {
    TIGMenu menu;
    menu.ics.modelFlags = popUp ? kStreamModel | kUserInterfaceModel : kStreamModel;
    menu.ics.compositionState = 2;
    TPage page;
    page.defaultSelectedButton = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto id = static_cast<std::uint16_t>(i);
        TIGbutton button = IGbutton(id);
        button.y = static_cast<std::uint16_t>(100 * i);
        if (i > 0) button.upper = static_cast<std::uint16_t>(i - 1);
        if (i + 1 < buttons.size()) button.lower = static_cast<std::uint16_t>(i + 1);
        button.commands = buttons[i];
        TBOG bog;
        bog.defaultValidButton = id;
        bog.buttons.push_back(button);
        page.bogs.push_back(bog);
    }
    menu.ics.pages.push_back(page);
    menu.pageButtons.push_back(pageButtonTable(page));
    TIGpalette palette;
    menu.palettes.push_back(palette);
    return menu;
}

std::string PlayRun::text() const {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

bool PlayRun::has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> PlayRun::starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
}

namespace {

class Recorder : public PlayerListener {
public:
    void playerEvent(const PlayerEvent& event) override { lines.push_back(playerEventLine(event)); }
    std::vector<std::string> lines;
};

}  // namespace

PlayRun playModels(const TINDX& index, const TMOBJ& objects, const std::string& folder,
                   const std::string& keys, std::size_t maxSteps) {
    FolderDiscFiles files(folder);
    Recorder recorder;
    PlayerOptions options;
    options.maxSteps = maxSteps;
    const PlayerStop stop =
        playScript(index, objects, files, parsePlayerKeys(keys).keys, recorder, options);
    return {recorder.lines, stop};
}

PlayRun playDisc(const std::string& folder, const std::string& keys, std::size_t maxSteps) {
    TINDX index;
    TMOBJ objects;
    parseIndex(readFileBytes(folder + "index.bdmv"), "index.bdmv", index);
    parseMovieObjects(readFileBytes(folder + "MovieObject.bdmv"), "MovieObject.bdmv", objects);
    return playModels(index, objects, folder, keys, maxSteps);
}

}  // namespace lumora::test
