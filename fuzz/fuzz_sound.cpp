// sound.bdmv: the reader survives any bytes; a file it accepted, laid out as
// Save lays it out, is written, read back equal and written to the same bytes
// again.
#include "fuzz/fuzz_support.h"
#include "sound/sound_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parse = [](ByteView bytes, TSND& sound) {
        return parseSound(bytes, "sound.bdmv", sound);
    };
    TSND first, second;
    if (!fuzz::rewriteHolds(fuzz::inputBytes(data, size), parse, soundBytes, first, second))
        return 0;
    layOutSound(first);
    // The reserved fields are held as read and written as zero.
    second.reserved = first.reserved;
    second.index.reserved = first.index.reserved;
    for (std::size_t i = 0; i < first.index.entries.size() && i < second.index.entries.size(); ++i)
        second.index.entries[i].reservedBits = first.index.entries[i].reservedBits;
    fuzz::require(first == second, "the sound file read back equals the one read");
    return 0;
}
