#include "check/finding.h"

#include "core/text.h"

namespace lumora {
namespace {

std::string number(std::size_t value) {
    return std::to_string(value);
}

std::string digits4(std::size_t value) {
    return zeroPad(static_cast<std::int64_t>(value), 4);
}

std::string pluralOf(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

FindingPlace at(PlaceKind kind, std::size_t first = 0, std::size_t second = 0,
                std::size_t third = 0) {
    FindingPlace place;
    place.kind = kind;
    place.first = first;
    place.second = second;
    place.third = third;
    return place;
}

std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

std::string_view severityText(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    return "error";
}

std::string_view stnListText(StnList list) {
    switch (list) {
        case StnList::Video:
            return "video";
        case StnList::Audio:
            return "audio";
        case StnList::Pg:
            return "PG";
        case StnList::Ig:
            return "IG";
        case StnList::SecondaryAudio:
            return "secondary audio";
        case StnList::SecondaryVideo:
            return "secondary video";
        case StnList::Pip:
            return "PiP PG";
    }
    return "";
}

FindingPlace FindingPlace::block(std::string name) {
    FindingPlace place;
    place.kind = PlaceKind::Block;
    place.name = std::move(name);
    return place;
}

FindingPlace FindingPlace::firstPlayback() {
    return at(PlaceKind::FirstPlayback);
}

FindingPlace FindingPlace::topMenu() {
    return at(PlaceKind::TopMenu);
}

FindingPlace FindingPlace::title(std::size_t titleNumber) {
    return at(PlaceKind::Title, titleNumber);
}

FindingPlace FindingPlace::movieObject(std::size_t object) {
    return at(PlaceKind::MovieObject, object);
}

FindingPlace FindingPlace::command(std::size_t object, std::size_t line) {
    return at(PlaceKind::Command, object, line);
}

FindingPlace FindingPlace::playItem(std::size_t item) {
    return at(PlaceKind::PlayItem, item);
}

FindingPlace FindingPlace::angle(std::size_t item, std::size_t angleNumber) {
    return at(PlaceKind::Angle, item, angleNumber);
}

FindingPlace FindingPlace::stnStream(std::size_t item, StnList list, std::size_t streamNumber) {
    FindingPlace place = at(PlaceKind::StnStream, item, streamNumber);
    place.list = list;
    return place;
}

FindingPlace FindingPlace::subPlayItem(std::size_t subPath, std::size_t item) {
    return at(PlaceKind::SubPlayItem, subPath, item);
}

FindingPlace FindingPlace::clipEntry(std::size_t subPath, std::size_t item, std::size_t entry) {
    return at(PlaceKind::ClipEntry, subPath, item, entry);
}

FindingPlace FindingPlace::mark(std::size_t markIndex) {
    return at(PlaceKind::Mark, markIndex);
}

FindingPlace FindingPlace::programStream(std::size_t row) {
    return at(PlaceKind::ProgramStream, row);
}

FindingPlace FindingPlace::epCoarse(std::size_t pidEntry, std::uint16_t pid, std::size_t entry) {
    FindingPlace place = at(PlaceKind::EpMap, pidEntry, entry);
    place.pid = pid;
    place.name = "coarse";
    return place;
}

FindingPlace FindingPlace::epFine(std::size_t pidEntry, std::uint16_t pid, std::size_t entry) {
    FindingPlace place = epCoarse(pidEntry, pid, entry);
    place.name = "fine";
    return place;
}

FindingPlace FindingPlace::atcDelta(std::size_t entry) {
    return at(PlaceKind::AtcDelta, entry);
}

FindingPlace FindingPlace::page(std::size_t pageIndex) {
    return at(PlaceKind::Page, pageIndex);
}

FindingPlace FindingPlace::bog(std::size_t pageIndex, std::size_t bogIndex) {
    return at(PlaceKind::Bog, pageIndex, bogIndex);
}

FindingPlace FindingPlace::button(std::size_t pageIndex, std::uint16_t id) {
    return at(PlaceKind::Button, pageIndex, id);
}

FindingPlace FindingPlace::buttonCommand(std::size_t pageIndex, std::uint16_t id,
                                         std::size_t line) {
    return at(PlaceKind::ButtonCommand, pageIndex, id, line);
}

FindingPlace FindingPlace::effect(std::size_t pageIndex, bool in, std::size_t effectIndex) {
    FindingPlace place = at(PlaceKind::Effect, pageIndex, effectIndex);
    place.name = in ? "in-effect" : "out-effect";
    return place;
}

FindingPlace FindingPlace::soundEntry(std::size_t entry) {
    return at(PlaceKind::SoundEntry, entry);
}

FindingPlace FindingPlace::accessiblePlaylist(std::size_t row) {
    return at(PlaceKind::AccessiblePlaylist, row);
}

std::string_view placeKindName(PlaceKind kind) {
    switch (kind) {
        case PlaceKind::File:
            return "file";
        case PlaceKind::Block:
            return "block";
        case PlaceKind::FirstPlayback:
            return "first_playback";
        case PlaceKind::TopMenu:
            return "top_menu";
        case PlaceKind::Title:
            return "title";
        case PlaceKind::MovieObject:
            return "movie_object";
        case PlaceKind::Command:
            return "command";
        case PlaceKind::PlayItem:
            return "play_item";
        case PlaceKind::Angle:
            return "angle";
        case PlaceKind::StnStream:
            return "stn_stream";
        case PlaceKind::SubPlayItem:
            return "sub_play_item";
        case PlaceKind::ClipEntry:
            return "clip_entry";
        case PlaceKind::Mark:
            return "mark";
        case PlaceKind::ProgramStream:
            return "program_stream";
        case PlaceKind::EpMap:
            return "ep_map";
        case PlaceKind::AtcDelta:
            return "atc_delta";
        case PlaceKind::Page:
            return "page";
        case PlaceKind::Bog:
            return "bog";
        case PlaceKind::Button:
            return "button";
        case PlaceKind::ButtonCommand:
            return "button_command";
        case PlaceKind::Effect:
            return "effect";
        case PlaceKind::SoundEntry:
            return "sound_entry";
        case PlaceKind::AccessiblePlaylist:
            return "accessible_playlist";
    }
    return "file";
}

std::string placeText(const FindingPlace& place) {
    switch (place.kind) {
        case PlaceKind::File:
            return "";
        case PlaceKind::Block:
            return place.name;
        case PlaceKind::FirstPlayback:
            return "First Playback";
        case PlaceKind::TopMenu:
            return "Top Menu";
        case PlaceKind::Title:
            return "Title " + number(place.first);
        case PlaceKind::MovieObject:
            return "Object " + digits4(place.first);
        case PlaceKind::Command:
            return "Object " + digits4(place.first) + ", Command line " + digits4(place.second);
        case PlaceKind::PlayItem:
            return "PlayItem " + number(place.first);
        case PlaceKind::Angle:
            return "PlayItem " + number(place.first) + ", angle " + number(place.second);
        case PlaceKind::StnStream:
            return "PlayItem " + number(place.first) + ", " + std::string(stnListText(place.list)) +
                   " stream " + number(place.second);
        case PlaceKind::SubPlayItem:
            return "SubPath " + number(place.first) + ", SubPlayItem " + number(place.second);
        case PlaceKind::ClipEntry:
            return "SubPath " + number(place.first) + ", SubPlayItem " + number(place.second) +
                   ", clip entry " + number(place.third);
        case PlaceKind::Mark:
            return "Mark " + number(place.first);
        case PlaceKind::ProgramStream:
            return "ProgramInfo stream " + number(place.first + 1);
        case PlaceKind::EpMap:
            return "EP map PID " + hexText(place.pid, 4) + ", " + place.name + " entry " +
                   number(place.second);
        case PlaceKind::AtcDelta:
            return "ATC delta entry " + number(place.first);
        case PlaceKind::Page:
            return "Page " + number(place.first);
        case PlaceKind::Bog:
            return "Page " + number(place.first) + ", BOG " + number(place.second);
        case PlaceKind::Button:
            return "Page " + number(place.first) + ", button " + hexText(place.second, 4);
        case PlaceKind::ButtonCommand:
            return "Page " + number(place.first) + ", button " + hexText(place.second, 4) +
                   ", command line " + digits4(place.third);
        case PlaceKind::Effect:
            return "Page " + number(place.first) + ", " + place.name + " " + number(place.second);
        case PlaceKind::SoundEntry:
            return "Sound entry " + number(place.first);
        case PlaceKind::AccessiblePlaylist:
            return "Accessible playlist " + number(place.first);
    }
    return "";
}

std::string findingText(const Finding& finding) {
    if (finding.fix.empty()) return finding.message;
    return finding.message + " Fix: " + finding.fix;
}

std::vector<std::string> findingCells(const Finding& finding) {
    return {std::string(severityText(finding.severity)), finding.rule, finding.file,
            placeText(finding.place), findingText(finding)};
}

std::string findingLine(const Finding& finding) {
    std::string line;
    for (const std::string& cell : findingCells(finding)) {
        if (!line.empty()) line += '\t';
        line += oneLine(cell);
    }
    return line;
}

FindingCounts countFindings(const std::vector<Finding>& findings) {
    FindingCounts counts;
    for (const Finding& finding : findings) {
        switch (finding.severity) {
            case Severity::Error:
                ++counts.errors;
                break;
            case Severity::Warning:
                ++counts.warnings;
                break;
            case Severity::Note:
                ++counts.notes;
                break;
        }
    }
    return counts;
}

std::string countText(const FindingCounts& counts) {
    return pluralOf(counts.errors, "error") + ", " + pluralOf(counts.warnings, "warning") + ", " +
           pluralOf(counts.notes, "note");
}

}  // namespace lumora
