#include "player/player_keys.h"

#include <charconv>

namespace lumora {
namespace {

struct PlainKey {
    std::string_view name;
    PlayerKeyKind kind;
};
constexpr PlainKey kPlainKeys[] = {
    {"up", PlayerKeyKind::Up},       {"down", PlayerKeyKind::Down},
    {"left", PlayerKeyKind::Left},   {"right", PlayerKeyKind::Right},
    {"enter", PlayerKeyKind::Enter}, {"timeout", PlayerKeyKind::TimeOut},
    {"end", PlayerKeyKind::End},     {"topmenu", PlayerKeyKind::TopMenu},
    {"popup", PlayerKeyKind::PopUp},
};

// A decimal number that fills the whole text.
std::optional<std::uint32_t> numberOf(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::string playerKeyName(const PlayerKey& key) {
    if (key.kind == PlayerKeyKind::Title) return "title:" + std::to_string(key.number);
    if (key.kind == PlayerKeyKind::Wait) return "wait:" + std::to_string(key.number);
    for (const PlainKey& plain : kPlainKeys) {
        if (plain.kind == key.kind) return std::string(plain.name);
    }
    return {};
}

std::optional<PlayerKey> parsePlayerKey(std::string_view text) {
    for (const PlainKey& plain : kPlainKeys) {
        if (text == plain.name) return PlayerKey{plain.kind, 0};
    }
    const auto withNumber = [&](std::string_view prefix,
                                PlayerKeyKind kind) -> std::optional<PlayerKey> {
        if (!text.starts_with(prefix)) return std::nullopt;
        const std::optional<std::uint32_t> number = numberOf(text.substr(prefix.size()));
        if (!number) return std::nullopt;
        return PlayerKey{kind, *number};
    };
    if (auto key = withNumber("title:", PlayerKeyKind::Title)) return key;
    return withNumber("wait:", PlayerKeyKind::Wait);
}

PlayerKeyList parsePlayerKeys(std::string_view list) {
    PlayerKeyList result;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        if (item.empty()) continue;
        const std::optional<PlayerKey> key = parsePlayerKey(item);
        if (!key) {
            result.problem = std::string(item);
            return result;
        }
        result.keys.push_back(*key);
    }
    return result;
}

}  // namespace lumora
