// index.bdmv: the reader survives any bytes; an index it accepted is written,
// read back equal (but for the start addresses the writer lays out anew) and
// written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "navigation/index_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parse = [](ByteView bytes, TINDX& index) {
        return parseIndex(bytes, "index.bdmv", index);
    };
    TINDX first, second;
    if (!fuzz::rewriteHolds(fuzz::inputBytes(data, size), parse, indexBytes, first, second))
        return 0;
    first.indexesStart = second.indexesStart;
    first.extensionDataStart = second.extensionDataStart;
    fuzz::require(first == second, "the index read back equals the index read");
    return 0;
}
