// The chapter file importers (PTS, frame and time formats): any text is taken
// or refused whole.  The first byte chooses the format and the video's frame
// rate, the rest is the file.  When the text is taken, the playlist with its
// new marks is written and read back equal, and its chapter file, imported
// again into the same playlist, gives the same chapter file (and, in 45 kHz
// ticks, the same marks).
#include "fuzz/fuzz_support.h"
#include "playlist/marks.h"
#include "playlist/playlist_file.h"

using namespace lumora;

namespace {

// Three PlayItems of unequal lengths whose IN times are no multiple of a
// frame or a millisecond, and a video stream at the chosen frame rate.
TMPLS basePlaylist(std::uint8_t frameRate) {
    TMPLS playlist;
    const std::uint32_t spans[3][2] = {
        {90001, 90001 + 45000u * 600}, {12345, 12345 + 45000u * 30}, {0, 45000u * 3600}};
    for (const auto& span : spans) {
        TPlayItem item;
        item.clipName = "00000";
        item.inTime = span[0];
        item.outTime = span[1];
        TSTNStream video;
        video.mainPid = 0x1011;
        video.codingType = 0x1B;
        video.videoFormat = 6;
        video.frameRate = frameRate;
        item.stn.video.push_back(video);
        playlist.playList.playItems.push_back(item);
    }
    // The writer computes every length; this gives the model the file's.
    TMPLS laidOut;
    const Bytes bytes = playlistBytes(playlist);
    fuzz::require(parsePlaylist(bytes, "00000.mpls", laidOut).good(), "the base playlist reads");
    return laidOut;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto format = static_cast<ChapterFormat>(data[0] % 3);
    const std::uint8_t frameRates[8] = {1, 2, 3, 4, 6, 7, 0, 5};
    const TMPLS base = basePlaylist(frameRates[(data[0] >> 2) & 7]);
    const std::string_view text = fuzz::inputText(fuzz::inputBytes(data + 1, size - 1));

    fuzz::QuietReporter reporter;
    TMPLS first = base;
    if (!importChapters(first, text, format, reporter.get()).ok) {
        fuzz::require(first == base, "a refused chapter file leaves the marks as they were");
        return 0;
    }
    TMPLS written;
    fuzz::require(parsePlaylist(playlistBytes(first), "00000.mpls", written).good(),
                  "the playlist with the imported marks reads back");
    written.playListStart = first.playListStart;
    written.markStart = first.markStart;
    written.extensionDataStart = first.extensionDataStart;
    fuzz::require(written == first, "the playlist with the imported marks reads back equal");

    const ChapterResult exported = exportChapters(first, format);
    if (!exported.ok) {
        // Frame numbers need the video's frame rate (an empty file imports
        // without it).
        fuzz::require(format == ChapterFormat::Frame && !chapterFrameRate(first),
                      "imported marks export");
        return 0;
    }
    TMPLS second = base;
    fuzz::require(importChapters(second, exported.text, format, reporter.get()).ok,
                  "an exported chapter file imports");
    fuzz::require(exportChapters(second, format).text == exported.text,
                  "an exported chapter file imports to the same chapters");
    if (format == ChapterFormat::Pts)
        fuzz::require(second.marks == first.marks, "chapters in ticks import to the same marks");
    return 0;
}
