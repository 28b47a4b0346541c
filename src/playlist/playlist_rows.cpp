#include "playlist/playlist_rows.h"

#include "core/stream_values.h"
#include "core/text.h"
#include "playlist/stream_coding.h"

namespace lumora {
namespace {

std::string number3(std::size_t index) {
    return zeroPad(static_cast<std::int64_t>(index), 3);
}

}  // namespace

std::array<std::string, 9> playItemRowCells(std::size_t index, const TPlayItem& item) {
    const std::uint32_t length = item.outTime >= item.inTime ? item.outTime - item.inTime : 0;
    return {number3(index),
            latin1ToUtf8(item.clipName),
            latin1ToUtf8(item.codecId),
            timeText45(item.inTime),
            timeText45(item.outTime),
            timeText45(length),
            hexText(item.uoMask1, 8),
            hexText(item.uoMask2, 8),
            std::to_string(item.isMultiAngle ? item.angles.clips.size() : 0)};
}

std::array<std::string, 4> subPathRowCells(std::size_t index, const TSubPath& path) {
    return {number3(index), subPathTypeText(path.type), path.repeat != 0 ? "Yes" : "No",
            std::to_string(path.subPlayItems.size())};
}

std::array<std::string, 11> subPlayItemRowCells(std::size_t index, const TSubPlayItem& item) {
    return {number3(index),
            latin1ToUtf8(item.clipName),
            latin1ToUtf8(item.codecId),
            std::to_string(item.connectionCondition),
            item.isMultiClipEntries ? "Yes" : "No",
            std::to_string(item.stcId),
            timeText45(item.inTime),
            timeText45(item.outTime),
            std::to_string(item.syncPlayItemId),
            timeText45(item.syncStartPts),
            std::to_string(item.clips.size())};
}

std::array<std::string, 4> clipRefRowCells(std::size_t index, const TClipRef& clip) {
    return {std::to_string(index + 1), latin1ToUtf8(clip.clipName), latin1ToUtf8(clip.codecId),
            std::to_string(clip.stcId)};
}

std::string playlistPlaybackTypeText(std::uint8_t type) {
    switch (type) {
        case 1:
            return "Sequential";
        case 2:
            return "Random";
        case 3:
            return "Shuffle";
        default:
            return std::to_string(type);
    }
}

const std::array<std::string, 14>& staticMetadataHeaders() {
    static const std::array<std::string, 14> headers{
        "No.",  "range", "P0 x", "P0 y",     "P1 x",     "P1 y",   "P2 x",
        "P2 y", "W x",   "W y",  "max lum.", "min lum.", "MaxCLL", "MaxFALL"};
    return headers;
}

std::array<std::string, 14> staticMetadataRowCells(std::size_t index, const TStaticMetadata& m) {
    const auto n = [](std::uint16_t value) { return std::to_string(value); };
    return {number3(index),
            valueText(dynamicRangeItems(), m.dynamicRangeType),
            n(m.displayPrimariesX[0]),
            n(m.displayPrimariesY[0]),
            n(m.displayPrimariesX[1]),
            n(m.displayPrimariesY[1]),
            n(m.displayPrimariesX[2]),
            n(m.displayPrimariesY[2]),
            n(m.whitePointX),
            n(m.whitePointY),
            n(m.maxLuminance),
            n(m.minLuminance),
            n(m.maxCLL),
            n(m.maxFALL)};
}

namespace {

// `value` / 10^decimals with exactly that many decimals.
std::string fixedPoint(std::uint64_t value, int decimals) {
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    return std::to_string(value / unit) + "." +
           zeroPad(static_cast<std::int64_t>(value % unit), decimals);
}

}  // namespace

std::string chromaticityText(std::uint16_t value) {
    return fixedPoint(std::uint64_t{value} * 2, 5);  // units of 0.00002
}

std::string maxLuminanceText(std::uint16_t value) {
    return std::to_string(value) + " cd/m\u00B2";
}

std::string minLuminanceText(std::uint16_t value) {
    return fixedPoint(value, 4) + " cd/m\u00B2";
}

std::string staticMetadataSummary(const TMPLS& playlist) {
    const std::size_t n = playlist.staticMetadata.size();
    if (n == 0) return "no HDR static metadata";
    return "HDR static metadata: " + std::to_string(n) + (n == 1 ? " entry" : " entries");
}

}  // namespace lumora
