// Clip information (.clpi): the reader survives any bytes; a clip it accepted
// is written, read back equal (but for the start addresses the writer lays
// out anew) and written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "playlist/clip_info_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parse = [](ByteView bytes, TCLPI& clip) {
        return parseClipInfo(bytes, "00000.clpi", clip);
    };
    TCLPI first, second;
    if (!fuzz::rewriteHolds(fuzz::inputBytes(data, size), parse, clipInfoBytes, first, second))
        return 0;
    first.sequenceInfoStart = second.sequenceInfoStart;
    first.programInfoStart = second.programInfoStart;
    first.cpiStart = second.cpiStart;
    first.clipMarkStart = second.clipMarkStart;
    first.extensionDataStart = second.extensionDataStart;
    fuzz::require(first == second, "the clip information read back equals the one read");
    return 0;
}
