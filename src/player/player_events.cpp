#include "player/player_events.h"

#include "core/text.h"

namespace lumora {

std::string fileNumber(std::uint32_t number) {
    return zeroPad(number, 5);
}

std::string pidText(std::uint16_t pid) {
    return "0x" + hexText(pid, 4);
}

std::string playerEventName(PlayerEventKind kind) {
    switch (kind) {
        case PlayerEventKind::FirstPlayback:
            return "first-playback";
        case PlayerEventKind::TopMenu:
            return "top-menu";
        case PlayerEventKind::Title:
            return "title";
        case PlayerEventKind::Object:
            return "object";
        case PlayerEventKind::Command:
            return "command";
        case PlayerEventKind::Playlist:
            return "playlist";
        case PlayerEventKind::Menu:
            return "menu";
        case PlayerEventKind::Key:
            return "key";
        case PlayerEventKind::Button:
            return "button";
        case PlayerEventKind::PlaylistEnd:
            return "playlist-end";
        case PlayerEventKind::Psr:
            return "psr";
        case PlayerEventKind::Ignored:
            return "ignored";
        case PlayerEventKind::Suspend:
            return "suspend";
        case PlayerEventKind::Resume:
            return "resume";
        case PlayerEventKind::MenuOff:
            return "menu-off";
        case PlayerEventKind::Note:
            return "note";
        case PlayerEventKind::Stop:
            return "stop";
    }
    return {};
}

std::string playerEventLine(const PlayerEvent& event) {
    const std::string name = playerEventName(event.kind);
    const std::string number = std::to_string(event.number);
    switch (event.kind) {
        case PlayerEventKind::FirstPlayback:
        case PlayerEventKind::TopMenu:
            return name;
        case PlayerEventKind::Title:
        case PlayerEventKind::Object:
        case PlayerEventKind::Suspend:
        case PlayerEventKind::Resume:
            return name + ' ' + number;
        case PlayerEventKind::Command: {
            const std::string source = event.button ? "button:" + hexText(event.number, 4) : number;
            return name + ' ' + source + ' ' + zeroPad(static_cast<std::int64_t>(event.line), 4) +
                   ' ' + event.text;
        }
        case PlayerEventKind::Playlist:
            return name + ' ' + fileNumber(event.number) + " item " + std::to_string(event.item) +
                   " mark " + (event.mark ? std::to_string(*event.mark) : std::string("-"));
        case PlayerEventKind::Menu:
            return name + ' ' + event.clip + ' ' + pidText(event.pid) + " page " +
                   std::to_string(event.item);
        case PlayerEventKind::Button:
            return name + ' ' + std::to_string(event.item) + ' ' + hexText(event.number, 4);
        case PlayerEventKind::PlaylistEnd:
            return name + ' ' + fileNumber(event.number);
        case PlayerEventKind::Psr:
            return name + ' ' + number + ' ' + hexText(event.oldValue, 8) + ' ' +
                   hexText(event.newValue, 8);
        case PlayerEventKind::MenuOff:
            return name + ' ' + event.clip + ' ' + pidText(event.pid);
        case PlayerEventKind::Key:
        case PlayerEventKind::Ignored:
        case PlayerEventKind::Note:
        case PlayerEventKind::Stop:
            return name + ' ' + event.text;
    }
    return name;
}

}  // namespace lumora
