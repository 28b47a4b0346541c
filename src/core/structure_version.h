// The versions of the structure files the readers take: "0100" and "0200"
// of Blu-ray discs, "0300" of Ultra HD Blu-ray discs.  A reader keeps the
// version as read and its writer writes it back.
#pragma once

#include <string_view>

namespace lumora {

inline bool knownStructureVersion(std::string_view version) {
    return version == "0100" || version == "0200" || version == "0300";
}

}  // namespace lumora
