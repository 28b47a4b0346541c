// The folder Read of a large disc: thousands of playlists and clips, each clip
// with its stream file.
#include "bench.h"
#include "core/folder.h"
#include "core/report.h"
#include "large_disc.h"

namespace lumora::bench {
namespace {

std::function<void()> largeDiscRead() {
    const auto disc = largeDisc("folder");
    return [disc] {
        SilentSink sink;
        Reporter reporter(sink);
        DiscFolder read;
        read.folder = disc->folder();
        readFolder(read, reporter, {});
    };
}

const Register kFolderRead{
    {"folder Read, 2000 playlists+clips", largeDiscRead, "entries", kLargeDiscEntries}};

}  // namespace
}  // namespace lumora::bench
