// Playlists against their clips: every clip reference, the IN and OUT times
// against the clip's STC sequence, the marks against their PlayItems, and
// every STN stream against the ProgramInfo of the clip that carries it.
#include <algorithm>

#include "check/rule_support.h"
#include "core/text.h"
#include "playlist/stream_coding.h"

namespace lumora::checks {
namespace {

constexpr std::uint8_t kPgCoding = 0x90;
constexpr std::uint8_t kIgCoding = 0x91;
constexpr std::uint8_t kTextCoding = 0x92;
// PIDs a message lists at most.
constexpr std::size_t kListedPids = 12;

std::string codingText(std::uint8_t coding) {
    const std::string text = codingTypeText(coding);
    return hexText(coding, 2) + (text.empty() ? "" : " (" + text + ")");
}

// Whether a coding type belongs in a list; nothing for a coding type the
// program does not know, which no rule judges.
std::optional<bool> belongsTo(StnList list, std::uint8_t coding) {
    const StreamKind kind = streamKind(coding);
    if (kind == StreamKind::Unknown) return std::nullopt;
    switch (list) {
        case StnList::Video:
        case StnList::SecondaryVideo:
            return kind == StreamKind::Video;
        case StnList::Audio:
            return kind == StreamKind::Audio;
        case StnList::SecondaryAudio:
            return kind == StreamKind::SecondaryAudio;
        case StnList::Pg:
        case StnList::Pip:
            return coding == kPgCoding || coding == kTextCoding;
        case StnList::Ig:
            return coding == kIgCoding;
    }
    return std::nullopt;
}

// "format 1080p, STN 720p" pieces of the attributes that differ.
std::vector<std::string> attributeDifferences(const TSTNStream& stream,
                                              const TStreamCodingInfo& clip) {
    std::vector<std::string> differences;
    const auto differ = [&differences](const char* field, const std::string& stn,
                                       const std::string& inClip) {
        if (stn != inClip) {
            differences.push_back(std::string(field) + " " + stn + " (the clip says " + inClip +
                                  ")");
        }
    };
    switch (streamKind(stream.codingType)) {
        case StreamKind::Video:
            differ("video format", videoFormatText(stream.videoFormat),
                   videoFormatText(clip.videoFormat));
            differ("frame rate", frameRateText(stream.frameRate), frameRateText(clip.frameRate));
            break;
        case StreamKind::Audio:
        case StreamKind::SecondaryAudio:
            differ("presentation type", std::to_string(stream.presentationType),
                   std::to_string(clip.presentationType));
            differ("sampling frequency", std::to_string(stream.samplingFrequency),
                   std::to_string(clip.samplingFrequency));
            differ("language", stream.language, clip.audioLanguage);
            break;
        case StreamKind::Graphics:
            differ("language", stream.language,
                   stream.codingType == kIgCoding ? clip.igLanguage : clip.pgLanguage);
            break;
        case StreamKind::Text:
            differ("language", stream.language, clip.textLanguage);
            break;
        case StreamKind::Unknown:
            break;
    }
    return differences;
}

// The PIDs a clip lists, for a message: "1011, 1100, 1200".
std::string clipPids(const TCLPI& clip) {
    std::vector<std::string> pids;
    for (const auto& sequence : clip.programInfo.programSequences) {
        for (const auto& stream : sequence.streams)
            pids.push_back(hexText(stream.streamPid, 4));
    }
    if (pids.size() > kListedPids) {
        pids.resize(kListedPids);
        pids.emplace_back("...");
    }
    return pids.empty() ? std::string("none") : joined(pids);
}

const TSTCSequence* stcSequence(const TCLPI& clip, std::uint8_t stcId, std::size_t* count) {
    *count = 0;
    const TSTCSequence* found = nullptr;
    for (const auto& atc : clip.sequenceInfo.atcSequences) {
        for (std::size_t j = 0; j < atc.stcSequences.size(); ++j) {
            ++*count;
            if (found == nullptr && atc.offsetSTCId + j == stcId) found = &atc.stcSequences[j];
        }
    }
    return found;
}

class PlaylistChecker {
public:
    PlaylistChecker(const CheckedFile<TMPLS>& file, const DiscLookup& disc, FindingList& out)
        : file_(file), playlist_(file.model), disc_(disc), out_(out) {}

    void run() {
        const auto& items = playlist_.playList.playItems;
        if (items.empty()) {
            out_.add("playlist-empty", file_.file, FindingPlace::file(),
                     "The playlist has no PlayItem: there is nothing to play.",
                     "Add a PlayItem, or remove the playlist and what plays it.");
        }
        for (std::size_t k = 0; k < items.size(); ++k)
            checkPlayItem(k, items[k]);
        const auto& paths = playlist_.playList.subPaths;
        for (std::size_t s = 0; s < paths.size(); ++s) {
            for (std::size_t j = 0; j < paths[s].subPlayItems.size(); ++j)
                checkSubPlayItem(s, j, paths[s].subPlayItems[j]);
        }
        const auto& marks = playlist_.marks.marks;
        for (std::size_t m = 0; m < marks.size(); ++m)
            checkMark(m, marks[m]);
    }

private:
    // The clip entry a clip name names; reports a name without its clip
    // information file.
    std::optional<std::size_t> clipOf(const std::string& name, const FindingPlace& place) {
        if (const auto index = disc_.clipIndex(name)) return index;
        const std::string clipFile =
            "CLIPINF/" + name + std::string(disc_.model().disc.names().clipExt);
        out_.add("clip-info-missing", file_.file, place,
                 "The clip information file name " + name + " names no clip: " + clipFile +
                     " is not there.",
                 "Add " + clipFile + " and its stream file, or point at an existing clip.");
        return std::nullopt;
    }

    // IN and OUT against each other and against the clip's STC sequence.
    void checkTimes(std::optional<std::size_t> clip, std::uint8_t stcId, std::uint32_t in,
                    std::uint32_t out, const FindingPlace& place, bool checkOrder) {
        if (checkOrder && in >= out) {
            out_.add("in-out-reversed", file_.file, place,
                     "IN time " + ticksText(in) + " is not before OUT time " + ticksText(out) + ".",
                     "Set an OUT time after the IN time.");
            return;
        }
        const TCLPI* model = clip ? disc_.clip(*clip) : nullptr;
        if (model == nullptr) return;
        const std::string& clipFile = disc_.model().clips[*clip].file;
        std::size_t count = 0;
        const TSTCSequence* stc = stcSequence(*model, stcId, &count);
        if (stc == nullptr) {
            out_.add("stc-sequence-missing", file_.file, place,
                     "STC id " + std::to_string(stcId) + " names no STC sequence of " + clipFile +
                         ", which has " + countedRange(count, "STC sequence", "STC sequences") +
                         ".",
                     "Set the STC id of the sequence the times lie in.");
            return;
        }
        const std::uint32_t start = stc->presentationStartTime;
        const std::uint32_t end = stc->presentationEndTime;
        // A sequence whose times wrap around is not judged.
        if (start > end || (in >= start && out <= end)) return;
        out_.add("in-out-outside-clip", file_.file, place,
                 "IN time " + ticksText(in) + " to OUT time " + ticksText(out) +
                     " lies outside the presentation times " + ticksText(start) + " to " +
                     ticksText(end) + " of STC sequence " + std::to_string(stcId) + " in " +
                     clipFile + ".",
                 "Keep IN and OUT within the clip's presentation times.");
    }

    void checkPlayItem(std::size_t k, const TPlayItem& item) {
        const FindingPlace place = FindingPlace::playItem(k);
        const auto clip = clipOf(item.clipName, place);
        checkTimes(clip, item.stcId, item.inTime, item.outTime, place, true);
        if (item.isMultiAngle) {
            for (std::size_t a = 1; a < item.angles.clips.size(); ++a) {
                const TClipRef& ref = item.angles.clips[a];
                const FindingPlace anglePlace = FindingPlace::angle(k, a);
                checkTimes(clipOf(ref.clipName, anglePlace), ref.stcId, item.inTime, item.outTime,
                           anglePlace, false);
            }
        }
        checkStn(k, item, clip);
    }

    void checkStn(std::size_t k, const TPlayItem& item, std::optional<std::size_t> clip) {
        const TSTN& stn = item.stn;
        const auto list = [&](StnList which, const std::vector<TSTNStream>& streams) {
            for (std::size_t i = 0; i < streams.size(); ++i)
                checkStream(k, which, i + 1, streams[i], clip);
        };
        list(StnList::Video, stn.video);
        list(StnList::Audio, stn.audio);
        list(StnList::Pg, stn.pg);
        list(StnList::Ig, stn.ig);
        for (std::size_t i = 0; i < stn.secondaryAudio.size(); ++i)
            checkStream(k, StnList::SecondaryAudio, i + 1, stn.secondaryAudio[i].stream, clip);
        for (std::size_t i = 0; i < stn.secondaryVideo.size(); ++i)
            checkStream(k, StnList::SecondaryVideo, i + 1, stn.secondaryVideo[i].stream, clip);
        list(StnList::Pip, stn.pip);
    }

    // The clips a SubPath stream entry may lie in: the clip entry it names
    // in each SubPlayItem of its SubPath.  Nothing when the entry names a
    // SubPath or clip entry that does not exist (reported).
    std::optional<std::vector<std::size_t>> subClips(const TSTNStream& stream,
                                                     const FindingPlace& place) {
        const auto& paths = playlist_.playList.subPaths;
        if (stream.subPathId >= paths.size()) {
            out_.add("stn-subpath-missing", file_.file, place,
                     "SubPath id " + std::to_string(stream.subPathId) + " names no SubPath: the " +
                         "playlist has " + countedRange(paths.size(), "SubPath", "SubPaths") + ".",
                     "Point the stream at an existing SubPath.");
            return std::nullopt;
        }
        if (stream.entryType != kEntrySubPath) return std::vector<std::size_t>{};
        std::vector<std::size_t> clips;
        bool entryFound = false;
        for (const TSubPlayItem& sub : paths[stream.subPathId].subPlayItems) {
            const std::string* name = nullptr;
            if (stream.subClipEntryId == 0) {
                name = &sub.clipName;
            } else if (sub.isMultiClipEntries && stream.subClipEntryId < sub.clips.size()) {
                name = &sub.clips[stream.subClipEntryId].clipName;
            }
            if (name == nullptr) continue;
            entryFound = true;
            if (const auto index = disc_.clipIndex(*name)) clips.push_back(*index);
        }
        if (!entryFound) {
            out_.add("stn-subpath-missing", file_.file, place,
                     "subClip entry id " + std::to_string(stream.subClipEntryId) +
                         " names no clip entry of SubPath " + std::to_string(stream.subPathId) +
                         ".",
                     "Point the stream at a clip entry of its SubPath.");
            return std::nullopt;
        }
        return clips;
    }

    void checkStream(std::size_t k, StnList list, std::size_t number, const TSTNStream& stream,
                     std::optional<std::size_t> mainClip) {
        const FindingPlace place = FindingPlace::stnStream(k, list, number);
        const std::optional<bool> fits = belongsTo(list, stream.codingType);
        if (fits && !*fits) {
            out_.add("stn-wrong-list", file_.file, place,
                     "Coding type " + codingText(stream.codingType) + " does not belong in the " +
                         std::string(stnListText(list)) + " list.",
                     "Move the stream to its list, or correct its coding type.");
        }
        std::vector<std::size_t> clips;
        std::uint16_t pid = stream.mainPid;
        switch (stream.entryType) {
            case kEntryPlayItem:
                if (mainClip) clips.push_back(*mainClip);
                break;
            case kEntryInMuxPip:
            case kEntrySubPath: {
                const auto found = subClips(stream, place);
                if (!found) return;
                if (stream.entryType == kEntryInMuxPip) {
                    if (mainClip) clips.push_back(*mainClip);
                } else {
                    clips = *found;
                    pid = stream.subPid;
                }
                break;
            }
            default:
                out_.add("stn-entry-type", file_.file, place,
                         "Stream entry type " + std::to_string(stream.entryType) +
                             " is none of 1 (PlayItem), 2 (SubPath) and 3 (in-mux PiP).",
                         "Set the entry type of the clip that carries the stream.");
                return;
        }
        checkStreamInClips(place, stream, pid, clips, fits.value_or(true));
    }

    void checkStreamInClips(const FindingPlace& place, const TSTNStream& stream, std::uint16_t pid,
                            const std::vector<std::size_t>& clips, bool rightList) {
        const TStreamCodingInfo* found = nullptr;
        const TCLPI* firstUsable = nullptr;
        std::size_t firstClip = 0;
        for (const std::size_t clip : clips) {
            const TCLPI* model = disc_.clip(clip);
            if (model == nullptr) continue;
            if (firstUsable == nullptr) {
                firstUsable = model;
                firstClip = clip;
            }
            found = disc_.clipStream(clip, pid);
            if (found != nullptr) {
                firstClip = clip;
                break;
            }
        }
        if (firstUsable == nullptr) return;  // no clip to judge against
        const std::string& clipFile = disc_.model().clips[firstClip].file;
        if (found == nullptr) {
            out_.add("stn-pid-missing", file_.file, place,
                     "PID " + hexText(pid, 4) + " is not in the ProgramInfo of " + clipFile +
                         " (it lists " + clipPids(*firstUsable) + ").",
                     "Point the stream at a PID the clip carries, or remove the stream.");
            return;
        }
        if (!rightList) return;
        if (found->codingType != stream.codingType) {
            out_.add("stn-coding-differs", file_.file, place,
                     "Coding type " + codingText(stream.codingType) + " differs from " +
                         codingText(found->codingType) + ", which the ProgramInfo of " + clipFile +
                         " gives PID " + hexText(pid, 4) + ".",
                     "Correct the STN entry or the clip's ProgramInfo (\"Apply to clpi\" copies "
                     "the STN attributes into the clip).");
            return;
        }
        const auto differences = attributeDifferences(stream, *found);
        if (differences.empty()) return;
        out_.add("stn-attributes-differ", file_.file, place,
                 "PID " + hexText(pid, 4) + " differs from the ProgramInfo of " + clipFile +
                     " in " + joined(differences) + ".",
                 "Correct the STN entry or the clip's ProgramInfo (\"Apply to clpi\" copies the "
                 "STN attributes into the clip).");
    }

    void checkSubPlayItem(std::size_t s, std::size_t j, const TSubPlayItem& sub) {
        const FindingPlace place = FindingPlace::subPlayItem(s, j);
        checkTimes(clipOf(sub.clipName, place), sub.stcId, sub.inTime, sub.outTime, place, true);
        if (sub.isMultiClipEntries) {
            for (std::size_t e = 1; e < sub.clips.size(); ++e) {
                const FindingPlace entry = FindingPlace::clipEntry(s, j, e);
                checkTimes(clipOf(sub.clips[e].clipName, entry), sub.clips[e].stcId, sub.inTime,
                           sub.outTime, entry, false);
            }
        }
        const std::size_t items = playlist_.playList.playItems.size();
        if (items > 0 && sub.syncPlayItemId >= items) {
            out_.add("subpath-sync-missing", file_.file, place,
                     "Sync PlayItem id " + std::to_string(sub.syncPlayItemId) +
                         " names no PlayItem: the playlist has " +
                         countedRange(items, "PlayItem", "PlayItems") + ".",
                     "Point it at the PlayItem the SubPlayItem starts with.");
        }
    }

    void checkMark(std::size_t m, const TMark& mark) {
        const auto& items = playlist_.playList.playItems;
        const FindingPlace place = FindingPlace::mark(m);
        if (mark.playItemId >= items.size()) {
            out_.add("mark-playitem-missing", file_.file, place,
                     "PlayItem id " + std::to_string(mark.playItemId) +
                         " names no PlayItem: the playlist has " +
                         countedRange(items.size(), "PlayItem", "PlayItems") + ".",
                     "Point the mark at an existing PlayItem, or delete it.");
            return;
        }
        const TPlayItem& item = items[mark.playItemId];
        if (mark.time >= item.inTime && mark.time <= item.outTime) return;
        out_.add("mark-outside-playitem", file_.file, place,
                 "Mark time " + ticksText(mark.time) + " lies outside PlayItem " +
                     std::to_string(mark.playItemId) + ", which plays " + ticksText(item.inTime) +
                     " to " + ticksText(item.outTime) + ".",
                 "Move the mark into its PlayItem, or point it at the PlayItem it lies in.");
    }

    const CheckedFile<TMPLS>& file_;
    const TMPLS& playlist_;
    const DiscLookup& disc_;
    FindingList& out_;
};

}  // namespace

void checkPlaylistRules(const DiscLookup& disc, FindingList& out) {
    for (const auto& file : disc.model().playlists) {
        if (file.usable()) PlaylistChecker(file, disc, out).run();
    }
}

}  // namespace lumora::checks
