// Helpers shared by the fuzz targets: the input as bytes, a quiet reporter,
// and the check that stops the run when a property fails, so the fuzzer (or
// the replay driver) reports the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/bytes.h"
#include "core/report.h"

namespace lumora::fuzz {

[[noreturn]] inline void propertyFailed(const char* what) {
    std::fprintf(stderr, "Property failed: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char* what) {
    if (!holds) propertyFailed(what);
}

inline ByteView inputBytes(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? ByteView() : ByteView(data, size);
}

inline std::string_view inputText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A reporter whose log goes nowhere; the readers report through it.
class QuietReporter {
public:
    Reporter& get() { return reporter_; }

private:
    SilentSink sink_;
    Reporter reporter_{sink_};
};

// The common property of a structure file that is read and written: what
// the reader accepted, the writer writes and the reader reads back without
// error and equal, and writing that again gives the same bytes.
// `takeLayout(from, to)` copies into the model first read what the writer
// lays out anew (start addresses, lengths) and what it writes as zero.
template <class Model, class Parse, class Write, class TakeLayout>
int checkRewrite(const std::uint8_t* data, std::size_t size, std::string_view name, Parse parse,
                 Write write, TakeLayout takeLayout) {
    Model first, second;
    if (!parse(inputBytes(data, size), name, first).good()) return 0;
    const Bytes written = write(first);
    require(parse(ByteView(written), name, second).good(),
            "the written file reads back without error");
    require(write(second) == written, "the file read back is written to the same bytes");
    takeLayout(second, first);
    require(first == second, "the file read back equals the file read");
    return 0;
}

}  // namespace lumora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
