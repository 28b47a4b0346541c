// The WAV readers: the 48 kHz 16-bit PCM reader and the converting reader
// (libsndfile and libsamplerate) survive any bytes; an entry either takes is
// written as a WAV image that the strict reader reads back as the same entry.
#include "fuzz/fuzz_support.h"
#include "sound/sound_file.h"

using namespace lumora;

namespace {

void checkImage(const TSoundEntries& entry, const char* what) {
    const WavRead back = entryFromWav(wavImage(entry));
    fuzz::require(back.entry && *back.entry == entry, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input = fuzz::inputBytes(data, size);
    const WavRead strict = entryFromWav(input);
    if (strict.entry) {
        checkImage(*strict.entry, "a WAV entry's image reads back as the same entry");
    } else {
        fuzz::require(!strict.error.empty(), "a refused WAV file says why");
    }
    const WavRead converted = convertedEntryFromWav(input);
    if (converted.entry) {
        checkImage(*converted.entry, "a converted entry's image reads back as the same entry");
    }
    return 0;
}
