// The value lists that index.bdmv, the STN tables and the clip information
// share (index = the 4-bit value).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {

const std::vector<std::string>& videoFormatItems();  // "-", "480i", ... "576p", "2160p" (0..8)
const std::vector<std::string>& frameRateItems();    // "-", "23.976", ... "59.94" (values 0..7)
// The dynamic range of a disc (index.bdmv) and of an HEVC stream: "SDR",
// "HDR10", "Dolby Vision" (values 0..2).
const std::vector<std::string>& dynamicRangeItems();
// The colour space of an HEVC stream: "-", "BT.709", "BT.2020" (values 0..2).
const std::vector<std::string>& colorSpaceItems();
// A value's text in one of the lists above; values beyond the list are "res.".
std::string valueText(const std::vector<std::string>& items, std::uint8_t value);

}  // namespace lumora
