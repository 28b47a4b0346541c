// Playlists (.mpls): the reader survives any bytes; a playlist it accepted is
// written, read back equal (but for the start addresses the writer lays out
// anew, and the header's reserved bytes, which only a version 0300 file
// keeps) and written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "playlist/playlist_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::checkRewrite<TMPLS>(data, size, "00000.mpls", parsePlaylist, playlistBytes,
                                     [](const TMPLS& from, TMPLS& to) {
                                         to.playListStart = from.playListStart;
                                         to.markStart = from.markStart;
                                         to.extensionDataStart = from.extensionDataStart;
                                         // Kept only in a version 0300 file.
                                         to.headerReserved = from.headerReserved;
                                     });
}
