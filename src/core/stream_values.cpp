#include "core/stream_values.h"

namespace lumora {

const std::vector<std::string>& videoFormatItems() {
    static const std::vector<std::string> items{"-",    "480i",  "576i", "480p", "1080i",
                                                "720p", "1080p", "576p", "2160p"};
    return items;
}

const std::vector<std::string>& frameRateItems() {
    static const std::vector<std::string> items{"-",     "23.976", "24", "25",
                                                "29.97", "-",      "50", "59.94"};
    return items;
}

const std::vector<std::string>& dynamicRangeItems() {
    static const std::vector<std::string> items{"SDR", "HDR10", "Dolby Vision"};
    return items;
}

const std::vector<std::string>& colorSpaceItems() {
    static const std::vector<std::string> items{"-", "BT.709", "BT.2020"};
    return items;
}

std::string valueText(const std::vector<std::string>& items, std::uint8_t value) {
    return value < items.size() ? items[value] : "res.";
}

}  // namespace lumora
