// Playlists (.mpls): the reader survives any bytes; a playlist it accepted is
// written, read back equal (but for the start addresses the writer lays out
// anew) and written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "playlist/playlist_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parse = [](ByteView bytes, TMPLS& playlist) {
        return parsePlaylist(bytes, "00000.mpls", playlist);
    };
    TMPLS first, second;
    if (!fuzz::rewriteHolds(fuzz::inputBytes(data, size), parse, playlistBytes, first, second))
        return 0;
    first.playListStart = second.playListStart;
    first.markStart = second.markStart;
    first.extensionDataStart = second.extensionDataStart;
    fuzz::require(first == second, "the playlist read back equals the playlist read");
    return 0;
}
