// Clip information (.clpi): the reader survives any bytes; a clip it accepted
// is written, read back equal (but for the start addresses the writer lays
// out anew) and written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "playlist/clip_info_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::checkRewrite<TCLPI>(data, size, "00000.clpi", parseClipInfo, clipInfoBytes,
                                     [](const TCLPI& from, TCLPI& to) {
                                         to.sequenceInfoStart = from.sequenceInfoStart;
                                         to.programInfoStart = from.programInfoStart;
                                         to.cpiStart = from.cpiStart;
                                         to.clipMarkStart = from.clipMarkStart;
                                         to.extensionDataStart = from.extensionDataStart;
                                     });
}
