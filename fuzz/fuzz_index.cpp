// index.bdmv: the reader survives any bytes; an index it accepted is written,
// read back equal (but for the start addresses the writer lays out anew) and
// written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "navigation/index_file.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::checkRewrite<TINDX>(data, size, "index.bdmv", parseIndex, indexBytes,
                                     [](const TINDX& from, TINDX& to) {
                                         to.indexesStart = from.indexesStart;
                                         to.extensionDataStart = from.extensionDataStart;
                                     });
}
