// The keys a player's remote control gives the navigation engine, with their
// names as scripts write them: up, down, left, right, enter, timeout, end,
// topmenu, popup, title:N and wait:MS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class PlayerKeyKind {
    Up,
    Down,
    Left,
    Right,
    Enter,
    TimeOut,  // the menu's user time-out elapses
    End,      // the playing playlist reaches its end
    TopMenu,
    PopUp,
    Title,  // title search: title N
    Wait,   // time passes: MS milliseconds
};

struct PlayerKey {
    PlayerKeyKind kind = PlayerKeyKind::Enter;
    std::uint32_t number = 0;  // the title of title:N, the milliseconds of wait:MS
    bool operator==(const PlayerKey&) const = default;
};

// The key's name as a script writes it ("title:3", "wait:500").
std::string playerKeyName(const PlayerKey& key);
// A key of a script; nothing for a text that names none.
std::optional<PlayerKey> parsePlayerKey(std::string_view text);

struct PlayerKeyList {
    std::vector<PlayerKey> keys;
    std::string problem;  // the first item that is no key; empty when all are
};
// Comma-separated keys; empty items are skipped.
PlayerKeyList parsePlayerKeys(std::string_view list);

}  // namespace lumora
