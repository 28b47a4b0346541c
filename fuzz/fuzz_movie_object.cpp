// MovieObject.bdmv: the reader survives any bytes; movie objects it accepted
// are written, read back equal (but for the layout the writer computes) and
// written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "navigation/movie_object_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::checkRewrite<TMOBJ>(data, size, "MovieObject.bdmv", parseMovieObjects,
                                     movieObjectBytes, [](const TMOBJ& from, TMOBJ& to) {
                                         to.extensionDataStart = from.extensionDataStart;
                                         to.length = from.length;
                                     });
}
