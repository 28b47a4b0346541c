// The stream demultiplexer over a stream in memory.  The first four bytes
// choose the mode (low two bits of the first), the PID (the next two) and a
// window size (the fourth); the rest is the stream.  Looked at in windows of
// that size, as a mapped file is, the stream gives the same output, counts
// and log as looked at whole.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "stream/demux.h"

using namespace lumora;

namespace {

struct Run {
    Bytes out;
    DemuxResult result;
    std::vector<std::string> log;
};

Run demux(ByteView stream, std::uint16_t pid, DemuxMode mode, std::size_t window) {
    RecordingSink sink;
    Reporter reporter(sink);
    Run run;
    run.result = demuxBytes(stream, run.out, pid, mode, reporter, window);
    run.log = sink.texts();
    return run;
}

bool sameCounts(const DemuxResult& a, const DemuxResult& b) {
    return a.savedPackets == b.savedPackets && a.packets == b.packets &&
           a.pesPackets == b.pesPackets && a.bytesWritten == b.bytesWritten &&
           a.syncLosses == b.syncLosses && a.skippedBytes == b.skippedBytes &&
           a.trailingBytes == b.trailingBytes && a.cancelled == b.cancelled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const auto mode = static_cast<DemuxMode>(data[0] & 3);
    const auto pid = static_cast<std::uint16_t>((data[1] << 8 | data[2]) & 0x1FFF);
    const std::size_t window = 384 + std::size_t{data[3]} * 97;
    const ByteView stream = fuzz::inputBytes(data + 4, size - 4);

    const Run whole = demux(stream, pid, mode, SIZE_MAX);
    fuzz::require(whole.result.bytesWritten == whole.out.size(), "the bytes written are counted");
    fuzz::require(!whole.result.cancelled, "nothing cancels the run");
    const Run windowed = demux(stream, pid, mode, window);
    fuzz::require(windowed.out == whole.out, "windows give the same output");
    fuzz::require(sameCounts(windowed.result, whole.result), "windows give the same counts");
    fuzz::require(windowed.log == whole.log, "windows give the same log");
    return 0;
}
