// BD-J objects (.bdjo), which the program only reads: the reader survives any
// bytes, and reading the same bytes twice gives the same object.
#include "bdj/bdjo_file.h"
#include "fuzz/fuzz_support.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input = fuzz::inputBytes(data, size);
    TBDJO first, second;
    const ReadOutcome outcome = parseBdjo(input, "00000.bdjo", first);
    parseBdjo(input, "00000.bdjo", second);
    if (outcome.good()) fuzz::require(first == second, "a BD-J object reads the same twice");
    return 0;
}
