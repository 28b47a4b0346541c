// The grid rows of a playlist as the PLAYLIST tab and the command line show
// them.
#pragma once

#include <array>
#include <string>

#include "playlist/playlist_file.h"

namespace lumora {

// number, "file", "type", "IN time", "OUT time", "length", "UO1", "UO2", "An"
std::array<std::string, 9> playItemRowCells(std::size_t index, const TPlayItem& item);
// number, "type", "repeat", "item"
std::array<std::string, 4> subPathRowCells(std::size_t index, const TSubPath& path);
// number, "file", "type", "conn", "multi", "STC", "IN time", "OUT time",
// "sync PI", "sync PTS", "An"
std::array<std::string, 11> subPlayItemRowCells(std::size_t index, const TSubPlayItem& item);
// number, "file", "type", "STC" of an angle or clip entry (numbered from 1)
std::array<std::string, 4> clipRefRowCells(std::size_t index, const TClipRef& clip);

std::string playlistPlaybackTypeText(std::uint8_t type);  // "Sequential", "Random", "Shuffle"

// The HDR static metadata grid: "No.", "range", the x and y of the three
// primaries ("P0 x" ... "P2 y") and of the white point, "max lum.",
// "min lum.", "MaxCLL", "MaxFALL".
const std::array<std::string, 14>& staticMetadataHeaders();
// An entry's row: the number (from 0, three digits), the dynamic range text,
// then the raw values in decimal.
std::array<std::string, 14> staticMetadataRowCells(std::size_t index, const TStaticMetadata& m);
// What the raw values stand for: a chromaticity coordinate in units of
// 0.00002 ("0.31270"), the maximum luminance in cd/m² ("1000 cd/m²"), the
// minimum in units of 0.0001 cd/m² ("0.0050 cd/m²").
std::string chromaticityText(std::uint16_t value);
std::string maxLuminanceText(std::uint16_t value);
std::string minLuminanceText(std::uint16_t value);
// "no HDR static metadata", "HDR static metadata: 1 entry" / "... 2 entries".
std::string staticMetadataSummary(const TMPLS& playlist);

}  // namespace lumora
