// lumora-fuzz-corpus OUT [SAMPLES]: writes the seed folder of every fuzz
// target under OUT (OUT/index, OUT/menu, ...), from the real discs' files in
// SAMPLES (read in place) and from a demo disc written to OUT/demo.  The
// seeds are what each target takes: the files themselves for the structure
// readers, and the targets' own leading bytes (mode, PID, format) in front of
// streams and chapter files.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/file_io.h"
#include "core/report.h"
#include "demo/demo_disc.h"
#include "menu/menu_edit.h"
#include "menu/menu_reader.h"
#include "menu/menu_writer.h"
#include "menu/object_import.h"
#include "menu/picture_png.h"
#include "navigation/command_list.h"
#include "navigation/movie_object_file.h"
#include "playlist/marks.h"
#include "playlist/playlist_file.h"
#include "sound/sound_file.h"
#include "stream/demux.h"
#include "stream/mux.h"

namespace fs = std::filesystem;
using namespace lumora;

namespace {

// Source files larger than this are cut for the seeds of the stream
// targets: the fuzzer mutates small inputs much faster.
constexpr std::size_t kStreamSeedBytes = 64 * 192;

class Corpus {
public:
    explicit Corpus(fs::path root) : root_(std::move(root)) {}

    void add(const std::string& target, const std::string& name, ByteView bytes) {
        const fs::path folder = root_ / target;
        fs::create_directories(folder);
        writeFileSafely((folder / name).string(), bytes);
        ++count_;
    }
    void add(const std::string& target, const std::string& name, std::string_view text) {
        add(target, name,
            ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    int count() const { return count_; }

private:
    fs::path root_;
    int count_ = 0;
};

// Every file below `folder` whose name ends in one of `suffixes`, sorted.
std::vector<fs::path> filesEndingIn(const fs::path& folder,
                                    const std::vector<std::string>& suffixes) {
    std::vector<fs::path> found;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        for (const auto& suffix : suffixes) {
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                found.push_back(entry.path());
                break;
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A seed name that says where the seed comes from: "feature-disc_00002.mpls".
std::string seedName(const fs::path& file, const fs::path& root, const std::string& suffix = {}) {
    std::string name = fs::relative(file, root).string();
    std::replace(name.begin(), name.end(), '/', '_');
    return name + suffix;
}

Bytes withPrefix(Bytes prefix, ByteView rest) {
    prefix.insert(prefix.end(), rest.begin(), rest.end());
    return prefix;
}

Bytes cut(const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(),
                 bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())));
}

// ---- The structure files ----

void addStructureFiles(Corpus& corpus, const std::vector<fs::path>& roots) {
    struct Kind {
        const char* target;
        std::vector<std::string> suffixes;
    };
    const Kind kinds[] = {{"index", {"index.bdmv"}}, {"movie_object", {"MovieObject.bdmv"}},
                          {"playlist", {".mpls"}},   {"clip_info", {".clpi"}},
                          {"sound", {"sound.bdmv"}}, {"bdjo", {".bdjo"}},
                          {"menu", {".mnu", ".sup"}}};
    for (const fs::path& root : roots) {
        for (const Kind& kind : kinds) {
            for (const fs::path& file : filesEndingIn(root, kind.suffixes)) {
                if (file.string().find("/BACKUP/") != std::string::npos) continue;
                corpus.add(kind.target, seedName(file, root.parent_path()), readFileBytes(file));
            }
        }
    }
}

// The interactive composition of a real menu, which the samples hold without
// its segment header, as a menu file: the ICS segment and END.
void addCompositionSample(Corpus& corpus, const fs::path& samples) {
    const fs::path file = samples / "files" / "ics_menu_5_pages.bin";
    std::error_code error;
    if (!fs::exists(file, error)) return;
    const Bytes body = readFileBytes(file);
    Bytes menu = {'I', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0x18};
    appendBigEndian(menu, body.size() & 0xFFFF, 2);
    menu.insert(menu.end(), body.begin(), body.end());
    const Bytes end = {'I', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0};
    menu.insert(menu.end(), end.begin(), end.end());
    corpus.add("menu", "files_ics_menu_5_pages.mnu", menu);
}

// A new menu (one page, one BOG, one button) and the same with a small
// imported picture: menus small enough for the fuzzer to mutate quickly, in
// the menu file form and, for the stream target, in the PES form (raw and
// multiplexed).
void addSmallMenus(Corpus& corpus) {
    SilentSink sink;
    Reporter reporter(sink);
    TIGMenu plain;
    newMenu(plain, 720, 480);
    TIGMenu pictured;
    newMenu(pictured, 720, 480);
    PalettePicture picture;
    picture.width = 9;
    picture.height = 4;
    for (std::uint8_t i = 0; i < 36; ++i)
        picture.indices.push_back(i % 5 == 0 ? 3 : i % 3);
    picture.colours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {20, 40, 60}};
    picture.alphas = {0, 255, 128};
    importPictures(pictured, {picture}, ImportTarget{});
    const std::pair<const char*, TIGMenu*> menus[] = {{"new", &plain},
                                                      {"new_with_object", &pictured}};
    for (const auto& [name, menu] : menus) {
        if (const auto file = igsBytes(*menu, IGSForm::MenuFile, reporter))
            corpus.add("menu", std::string(name) + ".mnu", *file);
        if (const auto pes = igsBytes(*menu, IGSForm::Pes, reporter)) {
            corpus.add("stream_menu", std::string(name) + "_pes", withPrefix({1}, *pes));
            corpus.add("stream_menu", std::string(name) + "_stream",
                       withPrefix({0}, muxPesStream(*pes, reporter)));
        }
    }
}

// ---- What the program writes: program lists, chapters, WAV, PNG ----

void addProgramLists(Corpus& corpus, const std::vector<fs::path>& roots) {
    for (const fs::path& root : roots) {
        for (const fs::path& file : filesEndingIn(root, {"MovieObject.bdmv"})) {
            if (file.string().find("/BACKUP/") != std::string::npos) continue;
            TMOBJ objects;
            if (!parseMovieObjects(readFileBytes(file), file.string(), objects).good()) continue;
            const std::string name = seedName(file, root.parent_path());
            for (std::size_t i = 0; i < objects.objects.size() && i < 4; ++i) {
                const TCommands& commands = objects.objects[i].commands;
                corpus.add("program_list", name + "_" + std::to_string(i) + ".lst",
                           programListText(commands));
                corpus.add("program_list", name + "_" + std::to_string(i) + ".bin",
                           programListBinary(commands));
            }
        }
    }
}

// A chapter seed: the format in the first byte (frame rate choice 0, 23.976).
void addChapters(Corpus& corpus, const std::vector<fs::path>& roots) {
    const char* names[] = {"pts", "frame", "time"};
    for (const fs::path& root : roots) {
        for (const fs::path& file : filesEndingIn(root, {".mpls"})) {
            if (file.string().find("/BACKUP/") != std::string::npos) continue;
            TMPLS playlist;
            if (!parsePlaylist(readFileBytes(file), file.string(), playlist).good()) continue;
            if (playlist.marks.marks.empty()) continue;
            for (int format = 0; format < 3; ++format) {
                const ChapterResult chapters =
                    exportChapters(playlist, static_cast<ChapterFormat>(format));
                if (!chapters.ok) continue;
                const std::string& text = chapters.text;
                corpus.add("chapters",
                           seedName(file, root.parent_path(), std::string(".") + names[format]),
                           withPrefix({static_cast<std::uint8_t>(format)},
                                      ByteView(reinterpret_cast<const std::uint8_t*>(text.data()),
                                               text.size())));
            }
        }
    }
}

// A RIFF WAVE file of any format: `format` 1 PCM, 3 float.
Bytes wavFile(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
              std::size_t frames) {
    const auto little = [](Bytes& out, std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const std::size_t blockAlign = std::size_t{channels} * bits / 8;
    const std::size_t dataSize = blockAlign * frames;
    Bytes out = {'R', 'I', 'F', 'F'};
    little(out, 36 + dataSize, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    little(out, 16, 4);
    little(out, format, 2);
    little(out, channels, 2);
    little(out, rate, 4);
    little(out, rate * blockAlign, 4);
    little(out, blockAlign, 2);
    little(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    little(out, dataSize, 4);
    for (std::size_t i = 0; i < dataSize; ++i)
        out.push_back(static_cast<std::uint8_t>(i * 7 + i / 3));
    return out;
}

void addWavFiles(Corpus& corpus, const TSND& demoSound) {
    for (std::size_t i = 0; i < demoSound.index.entries.size() && i < 2; ++i) {
        TSoundEntries entry = demoSound.index.entries[i];
        entry.data = cut(entry.data, 4000);  // a short piece of the sound
        entry.length = static_cast<std::uint32_t>(entry.data.size());
        corpus.add("wav", "demo_sound_" + std::to_string(i) + ".wav", wavImage(entry));
    }
    corpus.add("wav", "pcm_48k_16bit_mono.wav", wavFile(1, 1, 48000, 16, 300));
    corpus.add("wav", "pcm_44k_8bit_stereo.wav", wavFile(1, 2, 44100, 8, 300));
    corpus.add("wav", "pcm_96k_24bit_6ch.wav", wavFile(1, 6, 96000, 24, 200));
    corpus.add("wav", "float_32k_32bit_mono.wav", wavFile(3, 1, 32000, 32, 200));
}

// A sound.bdmv of two short entries, small enough for the fuzzer.
void addSmallSound(Corpus& corpus) {
    TSND sound = newSound();
    TSoundEntries mono;
    mono.channelConfiguration = kSoundMono;
    mono.data = Bytes(22, 0x21);
    insertSoundEntry(sound, -1, mono);
    TSoundEntries stereo;
    stereo.data = Bytes(40, 0x42);
    insertSoundEntry(sound, 0, stereo);
    corpus.add("sound", "two_entries.bdmv", soundBytes(sound));
}

void addPictures(Corpus& corpus, TIGMenu& demoMenu) {
    int objects = 0;
    for (std::size_t id = 0; id < demoMenu.objects.size() && objects < 3; ++id) {
        if (!demoMenu.objects[id].filled) continue;
        const Bytes png = objectPngBytes(demoMenu, id, 0, "Lumora");
        if (png.empty()) continue;
        corpus.add("png", "demo_object_" + std::to_string(id) + ".png", png);
        ++objects;
    }
    Picture picture;
    picture.width = 12;
    picture.height = 7;
    for (std::uint32_t i = 0; i < picture.width * picture.height; ++i)
        picture.pixels.push_back(0x80000000u | i * 0x010305u);
    corpus.add("png", "rgba_12x7.png", rgbaPngBytes(picture));
}

// ---- Streams ----

// A PES packet of `streamId` with a PTS (and `length` 0 for unbounded video).
Bytes pesPacket(std::uint8_t streamId, std::size_t payload, std::uint32_t pts, bool bounded) {
    Bytes pes = {0x00, 0x00, 0x01, streamId, 0, 0, 0x81, 0x80, 0x05};
    const std::uint64_t stamp = pts;
    pes.push_back(static_cast<std::uint8_t>(0x21 | (stamp >> 29 & 0x0E)));
    pes.push_back(static_cast<std::uint8_t>(stamp >> 22));
    pes.push_back(static_cast<std::uint8_t>(stamp >> 14 | 1));
    pes.push_back(static_cast<std::uint8_t>(stamp >> 7));
    pes.push_back(static_cast<std::uint8_t>(stamp << 1 | 1));
    for (std::size_t i = 0; i < payload; ++i)
        pes.push_back(static_cast<std::uint8_t>(i * 13 + streamId));
    if (bounded) {
        pes[4] = static_cast<std::uint8_t>((pes.size() - 6) >> 8);
        pes[5] = static_cast<std::uint8_t>(pes.size() - 6);
    }
    return pes;
}

void appendPes(Bytes& stream, ByteView pes, std::uint16_t pid, std::uint8_t& counter) {
    PesPacketizer packets(pes, pid);
    while (!packets.done()) {
        const std::size_t at = stream.size();
        stream.resize(at + 192, 0xFF);
        stream[at] = 0x00;
        stream[at + 1] = 0x01;
        stream[at + 2] = 0x02;
        stream[at + 3] = static_cast<std::uint8_t>(at / 192);
        packets.next(stream.data() + at + 4, counter++);
    }
}

// Video, audio and PG PES packets of several sizes side by side, a damaged
// sync byte and bytes after the last packet.
Bytes mixedStream() {
    Bytes stream;
    std::uint8_t video = 0, audio = 0, pg = 0;
    appendPes(stream, pesPacket(0xE0, 500, 90000, false), 0x1011, video);
    appendPes(stream, pesPacket(0xBD, 700, 90100, true), 0x1100, audio);
    appendPes(stream, pesPacket(0xBD, 150, 90200, true), 0x1200, pg);
    appendPes(stream, pesPacket(0xE0, 300, 93003, false), 0x1011, video);
    appendPes(stream, pesPacket(0xBD, 170, 93103, true), 0x1100, audio);
    appendPes(stream, pesPacket(0xBD, 30, 93203, true), 0x1200, pg);
    stream[3 * 192 + 4] = 0x00;
    stream.insert(stream.end(), {0x47, 0x11, 0x00});
    return stream;
}

// A demux seed: mode, PID, window choice, then the stream.
Bytes demuxSeed(DemuxMode mode, std::uint16_t pid, std::uint8_t window, ByteView stream) {
    return withPrefix({static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(pid >> 8),
                       static_cast<std::uint8_t>(pid & 0xFF), window},
                      stream);
}

void addStreams(Corpus& corpus, const fs::path& demo, const fs::path& samples, TIGMenu& demoMenu) {
    const Bytes feature = readFileBytes((demo / "BDMV/STREAM/00000.m2ts").string());
    const Bytes menuClip = readFileBytes((demo / "BDMV/STREAM/00001.m2ts").string());
    const Bytes mixed = mixedStream();
    corpus.add("demux", "demo_00000_video_es",
               demuxSeed(DemuxMode::Elementary, 0x1011, 3, feature));
    corpus.add("demux", "demo_00001_menu_mnu",
               demuxSeed(DemuxMode::Menu, 0x1400, 40, cut(menuClip, kStreamSeedBytes)));
    corpus.add("demux", "mixed_audio_es", demuxSeed(DemuxMode::Elementary, 0x1100, 0, mixed));
    corpus.add("demux", "mixed_audio_pes", demuxSeed(DemuxMode::Pes, 0x1100, 1, mixed));
    corpus.add("demux", "mixed_pg_sup", demuxSeed(DemuxMode::Sup, 0x1200, 2, mixed));
    const fs::path real = samples / "progressive/BDMV/STREAM/00000.m2ts";
    std::error_code error;
    if (fs::exists(real, error)) {
        corpus.add("demux", "progressive_00000_video_es",
                   demuxSeed(DemuxMode::Elementary, 0x1011, 7,
                             cut(readFileBytes(real.string()), kStreamSeedBytes)));
    }

    corpus.add("stream_menu", "demo_00001_stream", withPrefix({0}, menuClip));
    SilentSink sink;
    Reporter reporter(sink);
    if (const auto pes = igsBytes(demoMenu, IGSForm::Pes, reporter))
        corpus.add("stream_menu", "demo_menu_pes", withPrefix({1}, *pes));
}

int makeCorpus(const fs::path& out, const fs::path& samples) {
    std::error_code error;
    fs::remove_all(out, error);
    const fs::path demo = out / "demo";
    makeDemoDisc(demo.string());
    Corpus corpus(out);
    std::vector<fs::path> roots = {demo};
    if (!samples.empty() && fs::is_directory(samples, error))
        roots.push_back(samples);
    else
        std::fprintf(stderr, "No samples folder: the seeds come from the demo disc alone.\n");

    addStructureFiles(corpus, roots);
    addCompositionSample(corpus, samples);
    addProgramLists(corpus, roots);
    addChapters(corpus, roots);
    addSmallSound(corpus);
    addSmallMenus(corpus);

    SilentSink sink;
    Reporter reporter(sink);
    TSND demoSound;
    parseSound(readFileBytes((demo / "BDMV/AUXDATA/sound.bdmv").string()), "sound.bdmv", demoSound);
    addWavFiles(corpus, demoSound);
    TIGMenu demoMenu;
    loadMNU((demo / "demo.mnu").string(), demoMenu, reporter);
    addPictures(corpus, demoMenu);
    addStreams(corpus, demo, samples, demoMenu);
    fs::remove_all(demo, error);
    std::printf("%d seeds written to %s\n", corpus.count(), out.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: lumora-fuzz-corpus OUT [SAMPLES]\n");
        return 2;
    }
    try {
        return makeCorpus(argv[1], argc > 2 ? fs::path(argv[2]) : fs::path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
