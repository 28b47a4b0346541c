// sound.bdmv and the BD-J objects: sizes and addresses, the sound formats a
// player plays, and the playlists a BD-J object may play.
#include <algorithm>

#include "check/rule_support.h"
#include "core/text.h"

namespace lumora::checks {
namespace {

constexpr std::uint32_t kSoundHeader = 46;  // header and index up to the first entry
constexpr std::uint32_t kSoundEntry = 10;
constexpr std::uint32_t kBdjoHeader = 48;

std::string address(std::uint64_t value) {
    return "$" + hexText(value, 8) + " (" + std::to_string(value) + ")";
}

void checkSoundIndex(const CheckedFile<TSND>& file, FindingList& out) {
    const TSND& sound = file.model;
    const std::uint64_t count = sound.index.entries.size();
    const std::uint64_t length = 2 + kSoundEntry * count;
    if (sound.index.length != length) {
        out.add("sound-layout", file.file, FindingPlace::block("SoundIndex()"),
                "Index length " + std::to_string(sound.index.length) + " does not match its " +
                    std::to_string(count) + " entries, which take " + std::to_string(length) +
                    " bytes.",
                "Set the index length to " + std::to_string(length) + ".");
    }
    const std::uint64_t indexEnd = kSoundHeader + kSoundEntry * count;
    if (sound.soundDataStart < indexEnd) {
        out.add("sound-layout", file.file, FindingPlace::block("header"),
                "Sound data start address " + address(sound.soundDataStart) +
                    " lies inside the sound index, which ends at " + address(indexEnd) + ".",
                "Save the file again: the sound data then follows the index.");
    }
}

void checkSoundEntries(const CheckedFile<TSND>& file, FindingList& out) {
    const auto& entries = file.model.index.entries;
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&entries](std::size_t a, std::size_t b) {
        return entries[a].start < entries[b].start;
    });
    for (std::size_t k = 1; k < order.size(); ++k) {
        const TSoundEntries& before = entries[order[k - 1]];
        const TSoundEntries& entry = entries[order[k]];
        const std::uint64_t end = std::uint64_t{before.start} + before.length;
        if (entry.start >= end) continue;
        out.add("sound-layout", file.file, FindingPlace::soundEntry(order[k]),
                "The data at " + address(entry.start) + " overlaps entry " +
                    std::to_string(order[k - 1]) + ", whose data ends at " + address(end) + ".",
                "Save the file again: every entry then gets data of its own.");
    }
    const std::uint64_t extension = file.model.extensionDataStart;
    if (extension != 0 && !entries.empty()) {
        const auto last = std::max_element(
            entries.begin(), entries.end(), [](const TSoundEntries& a, const TSoundEntries& b) {
                return std::uint64_t{a.start} + a.length < std::uint64_t{b.start} + b.length;
            });
        const std::uint64_t dataEnd =
            std::uint64_t{file.model.soundDataStart} + last->start + last->length;
        if (extension < dataEnd) {
            out.add("sound-layout", file.file, FindingPlace::block("header"),
                    "ExtensionData start address " + address(extension) +
                        " lies inside the sound data, which ends at " + address(dataEnd) + ".",
                    "Save the file again: ExtensionData() then follows the sound data.");
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TSoundEntries& entry = entries[i];
        std::vector<std::string> faults;
        if (entry.channelConfiguration != kSoundMono && entry.channelConfiguration != kSoundStereo)
            faults.push_back("channel configuration " + std::to_string(entry.channelConfiguration) +
                             " (1 mono, 3 stereo)");
        if (entry.samplingFrequency != kSound48kHz)
            faults.push_back("sampling frequency " + std::to_string(entry.samplingFrequency) +
                             " (1 = 48 kHz)");
        if (entry.bitsPerSample != kSound16Bits)
            faults.push_back("bits per sample " + std::to_string(entry.bitsPerSample) +
                             " (1 = 16 bits)");
        if (faults.empty()) continue;
        out.add("sound-format", file.file, FindingPlace::soundEntry(i),
                "The entry has " + joined(faults) + ".",
                "Insert the sound again from a 48 kHz 16-bit WAV file.");
    }
}

struct BdjoBlock {
    const char* name;
    std::uint64_t start;
    std::uint64_t size;
};

void checkBdjoLayout(const CheckedFile<TBDJO>& file, FindingList& out) {
    const TBDJO& bdjo = file.model;
    const auto& starts = bdjo.startAddresses;
    std::vector<BdjoBlock> blocks = {
        {"TerminalInfo()", starts[0], 4 + std::uint64_t{bdjo.terminalInfoLength}},
        {"AppCacheInfo()", starts[1], 4 + std::uint64_t{bdjo.appCache.length}},
        {"TableOfAccessiblePlayLists()", starts[2], 4 + std::uint64_t{bdjo.playlists.length}},
        {"ApplicationManagementTable()", starts[3], 4 + std::uint64_t{bdjo.applications.length}},
        {"KeyInterestTable()", starts[4], 4},
        {"FileAccessInfo()", starts[5], 2 + std::uint64_t{bdjo.directoryPath.size()}},
    };
    for (const BdjoBlock& block : blocks) {
        if (block.start >= kBdjoHeader) continue;
        out.add("bdjo-layout", file.file, FindingPlace::block(block.name),
                std::string(block.name) + " starts at " + address(block.start) +
                    ", inside the 48-byte header.",
                "Write the BD-J object again with its blocks after the header.");
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const BdjoBlock& a, const BdjoBlock& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const BdjoBlock& before = blocks[i - 1];
        if (blocks[i].start >= before.start + before.size) continue;
        out.add("bdjo-layout", file.file, FindingPlace::block(blocks[i].name),
                std::string(blocks[i].name) + " starts at " + address(blocks[i].start) +
                    ", inside " + before.name + ", which ends at " +
                    address(before.start + before.size) + ".",
                "Write the BD-J object again with its blocks one after the other.");
    }
}

void checkBdjoPlaylists(const DiscLookup& disc, const CheckedFile<TBDJO>& file, FindingList& out) {
    const auto& playlists = file.model.playlists.playlists;
    for (std::size_t i = 0; i < playlists.size(); ++i) {
        if (disc.playlistIndex(playlists[i])) continue;
        const std::string name =
            "PLAYLIST/" + playlists[i] + std::string(disc.model().disc.names().playlistExt);
        out.add("bdjo-playlist-missing", file.file, FindingPlace::accessiblePlaylist(i),
                "Accessible playlist " + playlists[i] + " names no playlist: " + name +
                    " is not there.",
                "Add " + name + ", or remove it from the accessible playlists.");
    }
}

}  // namespace

void checkSoundRules(const DiscLookup& disc, FindingList& out) {
    const auto& sound = disc.model().sound;
    if (!sound || !sound->usable()) return;
    checkSoundIndex(*sound, out);
    checkSoundEntries(*sound, out);
}

void checkBdjRules(const DiscLookup& disc, FindingList& out) {
    for (const auto& bdjo : disc.model().bdjos) {
        if (!bdjo.usable()) continue;
        checkBdjoLayout(bdjo, out);
        checkBdjoPlaylists(disc, bdjo, out);
    }
}

}  // namespace lumora::checks
