// sound.bdmv: the reader survives any bytes; a file it accepted is written,
// read back equal (but for the addresses Save lays out anew and the reserved
// fields, written as zero) and written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "sound/sound_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::checkRewrite<TSND>(data, size, "sound.bdmv", parseSound, soundBytes,
                                    [](const TSND&, TSND& to) {
                                        layOutSound(to);
                                        to.reserved = Bytes(24, 0);
                                        to.index.reserved = 0;
                                        for (TSoundEntries& entry : to.index.entries)
                                            entry.reservedBits = 0;
                                    });
}
