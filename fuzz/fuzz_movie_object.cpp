// MovieObject.bdmv: the reader survives any bytes; movie objects it accepted
// are written, read back equal (but for the layout the writer computes) and
// written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "navigation/movie_object_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parse = [](ByteView bytes, TMOBJ& file) {
        return parseMovieObjects(bytes, "MovieObject.bdmv", file);
    };
    TMOBJ first, second;
    if (!fuzz::rewriteHolds(fuzz::inputBytes(data, size), parse, movieObjectBytes, first, second))
        return 0;
    first.extensionDataStart = second.extensionDataStart;
    first.length = second.length;
    fuzz::require(first == second, "the movie objects read back equal the ones read");
    return 0;
}
