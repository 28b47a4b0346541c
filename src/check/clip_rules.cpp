// Clip information against its stream file: that it is there, the packet
// count, the EP map, and the clips the ATC delta entries name.
#include <set>

#include "check/rule_support.h"
#include "core/text.h"

namespace lumora::checks {
namespace {

constexpr std::uint64_t kPacketSize = 192;
// A stream file on a disc is a whole number of aligned units of 32 packets.
constexpr std::uint64_t kAlignedUnit = 32 * kPacketSize;
constexpr std::uint32_t kFineSpnBits = 0x1FFFF;

std::string streamFile(const DiscModel& model, std::string_view entry) {
    return "STREAM/" + std::string(entry) + std::string(model.disc.names().streamExt);
}

void checkStreamFile(const DiscLookup& disc, std::size_t c, FindingList& out) {
    const DiscModel& model = disc.model();
    const std::string& entry = model.disc.clipinfs[c];
    const auto packets = streamPackets(model, c);
    if (!packets) {
        out.add("stream-file-missing", model.clips[c].file, FindingPlace::file(),
                "Its stream file " + streamFile(model, entry) + " is not there.",
                "Add the stream file, or remove the clip and the playlists' references to it.");
        return;
    }
    const auto size = static_cast<std::uint64_t>(model.disc.streams[c].size);
    if (size % kAlignedUnit != 0) {
        out.add("stream-size-unaligned", streamFile(model, entry), FindingPlace::file(),
                "The file holds " + std::to_string(size) + " bytes, " +
                    std::to_string(size % kAlignedUnit) +
                    " bytes more than a whole number of aligned units of 6144 bytes.",
                "Multiplex the stream again so it ends on a whole aligned unit.");
    }
    const TCLPI* clip = disc.clip(c);
    if (clip == nullptr || clip->clipInfo.numberOfSourcePackets == *packets) return;
    out.add("packet-count", model.clips[c].file, FindingPlace::block("ClipInfo()"),
            "Number of source packets " + std::to_string(clip->clipInfo.numberOfSourcePackets) +
                " differs from the " + std::to_string(*packets) + " packets of " +
                streamFile(model, entry) + " (" + std::to_string(size) + " bytes).",
            "Set the number to " + std::to_string(*packets) +
                " (the CLIPINF tab offers to when it reads the clip).");
}

void checkProgramPids(const CheckedFile<TCLPI>& clip, FindingList& out) {
    std::size_t row = 0;
    for (const auto& sequence : clip.model.programInfo.programSequences) {
        std::set<std::uint16_t> seen;
        for (const auto& stream : sequence.streams) {
            if (!seen.insert(stream.streamPid).second) {
                out.add("program-pid-duplicate", clip.file, FindingPlace::programStream(row),
                        "PID " + hexText(stream.streamPid, 4) +
                            " is listed twice in the same program sequence.",
                        "Remove the second entry.");
            }
            ++row;
        }
    }
}

// Fine entries of coarse entry i: from its reference to the next one's.
std::size_t fineEnd(const TEP_map_fosPID& map, std::size_t i) {
    return i + 1 < map.coarse.size() ? map.coarse[i + 1].refToEPFineId : map.fine.size();
}

bool fineReferencesGood(const TEP_map_fosPID& map) {
    for (std::size_t i = 0; i < map.coarse.size(); ++i) {
        if (map.coarse[i].refToEPFineId >= map.fine.size()) return false;
        if (i > 0 && map.coarse[i].refToEPFineId < map.coarse[i - 1].refToEPFineId) return false;
    }
    return true;
}

void checkFineReferences(const CheckedFile<TCLPI>& clip, std::size_t p, FindingList& out) {
    const TEPMapPIDEntry& entry = clip.model.cpi.pidEntries[p];
    const TEP_map_fosPID& map = clip.model.cpi.epMaps[p];
    for (std::size_t i = 0; i < map.coarse.size(); ++i) {
        const std::uint32_t ref = map.coarse[i].refToEPFineId;
        const bool beyond = ref >= map.fine.size();
        const bool back = i > 0 && ref < map.coarse[i - 1].refToEPFineId;
        if (!beyond && !back) continue;
        out.add("ep-map-fine-reference", clip.file, FindingPlace::epCoarse(p, entry.streamPid, i),
                "The reference to EP fine entry " + std::to_string(ref) +
                    (beyond ? " lies beyond the fine table, which has " +
                                  countedRange(map.fine.size(), "entry", "entries") + "."
                            : " goes back behind the previous coarse entry's " +
                                  std::to_string(map.coarse[i - 1].refToEPFineId) + "."),
                "Make the EP map again from the stream.");
        return;
    }
}

void checkEntriesInFile(const CheckedFile<TCLPI>& clip, std::size_t p, std::uint64_t packets,
                        const std::string& whose, FindingList& out) {
    const TEPMapPIDEntry& entry = clip.model.cpi.pidEntries[p];
    const TEP_map_fosPID& map = clip.model.cpi.epMaps[p];
    std::size_t beyond = 0;
    std::optional<FindingPlace> first;
    std::uint64_t firstSpn = 0;
    const auto note = [&](FindingPlace place, std::uint64_t spn) {
        if (spn < packets) return;
        if (!first) {
            first = std::move(place);
            firstSpn = spn;
        }
        ++beyond;
    };
    for (std::size_t i = 0; i < map.coarse.size(); ++i)
        note(FindingPlace::epCoarse(p, entry.streamPid, i), map.coarse[i].spnEPCoarse);
    if (fineReferencesGood(map)) {
        for (std::size_t i = 0; i < map.coarse.size(); ++i) {
            const std::uint32_t high = map.coarse[i].spnEPCoarse & ~kFineSpnBits;
            for (std::size_t f = map.coarse[i].refToEPFineId; f < fineEnd(map, i); ++f) {
                note(FindingPlace::epFine(p, entry.streamPid, f),
                     high | (map.fine[f].spnEPFine & kFineSpnBits));
            }
        }
    }
    if (!first) return;
    out.add("ep-map-beyond-file", clip.file, *first,
            std::to_string(beyond) + (beyond == 1 ? " entry points" : " entries point") +
                " beyond the " + std::to_string(packets) + " source packets of " + whose +
                ", the first to packet " + std::to_string(firstSpn) + ".",
            "Make the EP map again from the stream.");
}

void checkEpMap(const DiscLookup& disc, std::size_t c, FindingList& out) {
    const CheckedFile<TCLPI>& clip = disc.model().clips[c];
    const TCPI& cpi = clip.model.cpi;
    const auto streamPacketCount = streamPackets(disc.model(), c);
    const std::uint64_t packets =
        streamPacketCount.value_or(clip.model.clipInfo.numberOfSourcePackets);
    const std::string whose = streamPacketCount
                                  ? streamFile(disc.model(), disc.model().disc.clipinfs[c])
                                  : std::string("the clip (ClipInfo)");
    for (std::size_t p = 0; p < cpi.pidEntries.size() && p < cpi.epMaps.size(); ++p) {
        const std::uint16_t pid = cpi.pidEntries[p].streamPid;
        if (disc.clipStream(c, pid) == nullptr) {
            out.add("ep-map-pid-missing", clip.file, FindingPlace::epCoarse(p, pid, 0),
                    "The EP map has entries for PID " + hexText(pid, 4) +
                        ", which ProgramInfo does not list.",
                    "List the stream in ProgramInfo, or make the EP map for the clip's video.");
        }
        checkFineReferences(clip, p, out);
        checkEntriesInFile(clip, p, packets, whose, out);
    }
}

void checkAtcDelta(const DiscLookup& disc, const CheckedFile<TCLPI>& clip, FindingList& out) {
    const TClipInfo& info = clip.model.clipInfo;
    if (info.isATCdelta == 0) return;
    for (std::size_t i = 0; i < info.atcDeltaEntries.size(); ++i) {
        const std::string& name = info.atcDeltaEntries[i].followingClipName;
        if (disc.clipIndex(name)) continue;
        const std::string file = "CLIPINF/" + name + std::string(disc.model().disc.names().clipExt);
        out.add("atc-delta-clip-missing", clip.file, FindingPlace::atcDelta(i),
                "Following clip name " + name + " names no clip: " + file + " is not there.",
                "Point the entry at the clip that follows, or add it.");
    }
}

}  // namespace

void checkClipRules(const DiscLookup& disc, FindingList& out) {
    const DiscModel& model = disc.model();
    for (std::size_t c = 0; c < model.clips.size(); ++c) {
        checkStreamFile(disc, c, out);
        if (!model.clips[c].usable()) continue;
        checkProgramPids(model.clips[c], out);
        checkEpMap(disc, c, out);
        checkAtcDelta(disc, model.clips[c], out);
    }
    for (const std::string& stream : model.streamFiles) {
        if (disc.clipIndex(stream)) continue;
        out.add("stream-without-clip-info", streamFile(model, stream), FindingPlace::file(),
                "No clip information file describes the stream: CLIPINF/" + stream +
                    std::string(model.disc.names().clipExt) + " is not there.",
                "Add its clip information file, or remove the stream file.");
    }
}

}  // namespace lumora::checks
