#include "stream/demux.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>

#include "core/file_io.h"
#include "core/text.h"
#include "menu/menu_model.h"
#include "stream/source_packet.h"

namespace lumora {
namespace {

using Clock = std::chrono::steady_clock;

// Source packets per block: 8 x 341 packets, about 512 KiB.  The packets are
// looked at in blocks of this size (pending events run before each, a Cancel
// is honoured after each), and a source that cannot be mapped is read in
// blocks of this size into one reused buffer.
//
// A regular file is mapped instead, in windows of 64 MiB with sequential
// read-ahead: on a 2 GB file in the page cache the mapped run measured about
// 1.6 times as fast as the reads (which copy every packet once more), and
// faster than `cat` reading the file.  A page the system cannot read raises
// SIGBUS in a mapping where a read returns an error; the scan of a mapped
// window turns that signal into the read error (see MappedWindows::look).
constexpr std::size_t kReadPackets = 341 * 8;
constexpr std::size_t kReadBytes = kReadPackets * kSourcePacketSize;
// The output is handed on in pieces of this size.
constexpr std::size_t kOutputBytes = 1 << 20;
// The status line and the progress bar move every this many packets.
constexpr std::uint64_t kStatusInterval = 32768;

std::uint64_t millisecondsSince(Clock::time_point start) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The demultiplexer's output, collected and handed on in large pieces.
class OutputBuffer {
public:
    OutputBuffer(std::function<void(ByteView)> handOn, std::size_t capacity = kOutputBytes)
        // Not filled with zeros first: only what is put is handed on.
        : handOn_(std::move(handOn)), buffer_(new std::uint8_t[capacity]), capacity_(capacity) {}

    void put(const std::uint8_t* data, std::size_t size) {
        if (size > capacity_ - used_) {
            flush();
            if (size >= capacity_) {
                handOn_(ByteView(data, size));
                written_ += size;
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, data, size);
        used_ += size;
    }
    void flush() {
        if (used_ == 0) return;
        handOn_(ByteView(buffer_.get(), used_));
        written_ += used_;
        used_ = 0;
    }
    std::uint64_t written() const { return written_ + used_; }

private:
    std::function<void(ByteView)> handOn_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
};

void putBigEndian32(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

// Walks the source packets of one run and writes the selected PID's data.
class PidDemuxer {
public:
    PidDemuxer(std::uint16_t pid, DemuxMode mode, OutputBuffer& out, Reporter& reporter,
               DemuxResult& result, std::uint64_t totalPackets)
        : pid_(pid),
          mode_(mode),
          out_(out),
          reporter_(reporter),
          result_(result),
          totalPackets_(totalPackets),
          start_(Clock::now()) {
        letters_[0] = mode == DemuxMode::Sup ? 'P' : 'I';
        letters_[1] = 'G';
    }

    // Looks at the packets of `data` (`offset` = its file offset) and returns
    // how many bytes it used; the rest (less than a packet, or the bytes a
    // search for the sync byte still needs) comes again in front of the next
    // data.  `atEnd`: no data follows.
    std::size_t scan(const std::uint8_t* data, std::size_t size, bool atEnd, std::uint64_t offset) {
        std::size_t pos = 0;
        for (;;) {
            if (searching_) {
                const auto found = findSync(data, size, pos, atEnd);
                if (!found) return pos;
                reportSyncLoss();
            }
            const std::size_t from = pos;
            pos = skipOtherPids(data, size, pos);
            countPackets((pos - from) / kSourcePacketSize);
            if (size - pos < kSourcePacketSize) {
                if (atEnd) result_.trailingBytes = size - pos;
                return atEnd ? size : pos;
            }
            const std::uint8_t* packet = data + pos;
            countPacket();
            if (packet[kExtraHeaderSize] != kSyncByte) {
                syncLost(offset + pos);
                ++pos;
                continue;
            }
            if (!handlePacket(packet)) {
                stopped_ = true;
                return pos;
            }
            pos += kSourcePacketSize;
        }
    }

    // A Cancel stopped the run at a PES packet start.
    bool stopped() const { return stopped_; }

    void finish() {
        if (searching_) reportSyncLoss();
        endPes();
        result_.elapsedMs = millisecondsSince(start_);
    }

private:
    enum class PesState { Idle, Header, Payload, Skip };

    // Packets of other PIDs (with their sync byte, and not the video PID the
    // SUP base still waits for) need nothing but counting: they pass in a
    // loop of their own, which keeps the run at the speed of the reads.
    std::size_t skipOtherPids(const std::uint8_t* data, std::size_t size, std::size_t pos) const {
        const std::uint16_t waitedFor = findingBase_ ? kPrimaryVideoPid : pid_;
        while (size - pos >= kSourcePacketSize) {
            const std::uint8_t* ts = data + pos + kExtraHeaderSize;
            if (ts[0] != kSyncByte) break;
            const std::uint16_t pid = packetPid(ts);
            if (pid == pid_ || pid == waitedFor) break;
            pos += kSourcePacketSize;
        }
        return pos;
    }

    void countPacket() { countPackets(1); }

    // The status line and the progress bar move each time the count passes a
    // multiple of the interval.
    void countPackets(std::uint64_t count) {
        const std::uint64_t before = result_.packets;
        result_.packets += count;
        if (before / kStatusInterval == result_.packets / kStatusInterval) return;
        const std::uint64_t passed = result_.packets / kStatusInterval * kStatusInterval;
        const std::uint64_t elapsed = millisecondsSince(start_);
        reporter_.slog(demuxProgressText(passed, totalPackets_, elapsed), 1);
        const std::uint64_t total = std::max<std::uint64_t>(totalPackets_, 1);
        reporter_.progress(static_cast<int>(std::min<std::uint64_t>(passed * 100 / total, 100)));
    }

    // ---- Sync loss ----

    void syncLost(std::uint64_t at) {
        ++result_.syncLosses;
        searching_ = true;
        lostAt_ = at;
        skipped_ = 1;
    }

    // Moves `pos` to the next place where a packet's sync byte is, and the
    // next packet's too (or the data ends there).  False when the data ran
    // out first; at the end of the data every byte left is skipped.
    bool findSync(const std::uint8_t* data, std::size_t size, std::size_t& pos, bool atEnd) {
        constexpr std::size_t kSync = kExtraHeaderSize;
        constexpr std::size_t kNextSync = kSourcePacketSize + kExtraHeaderSize;
        for (; pos + kSync < size; ++pos, ++skipped_) {
            if (data[pos + kSync] != kSyncByte) continue;
            if (pos + kNextSync < size) {
                if (data[pos + kNextSync] == kSyncByte) return true;
                continue;
            }
            if (atEnd) return true;
            return false;  // the next packet decides; it comes with the next data
        }
        if (atEnd) {
            skipped_ += size - pos;
            pos = size;
        }
        return false;
    }

    void reportSyncLoss() {
        searching_ = false;
        result_.skippedBytes += skipped_;
        reporter_.log("  Sync byte missing at byte " + std::to_string(lostAt_ + kExtraHeaderSize) +
                      ": " + std::to_string(skipped_) + " bytes skipped.");
    }

    // ---- Packets ----

    // False when a Cancel stops the run here.
    bool handlePacket(const std::uint8_t* packet) {
        const std::uint8_t* ts = packet + kExtraHeaderSize;
        const std::uint16_t pid = packetPid(ts);
        if (pid == kNullPid) return true;
        if (pid != pid_) {
            if (findingBase_ && pid == kPrimaryVideoPid) lookForBase(packet);
            return true;
        }
        ++result_.savedPackets;
        const int size = payloadSize(ts);
        if (size <= 0 || !hasPayload(ts)) return true;
        const auto g = static_cast<std::size_t>(size);
        const std::uint8_t* payload = packet + kSourcePacketSize - g;
        if (mode_ == DemuxMode::Pes) {
            out_.put(payload, g);
            return true;
        }
        if (startsPes(ts, payload, g)) {
            if (reporter_.cancelRequested()) return false;
            beginPes(packet);
        }
        consume(payload, g);
        return true;
    }

    // The payload unit start indicator marks a PES packet start.  Streams
    // that leave it unset still start one with a start code once the
    // previous PES packet has ended.
    bool startsPes(const std::uint8_t* ts, const std::uint8_t* payload, std::size_t size) const {
        if (payloadUnitStart(ts)) return true;
        return state_ == PesState::Idle && size >= 4 && startsWithStartCode(payload) &&
               isPesStreamId(payload[3]);
    }

    // SUP mode: the first video PES header with a PTS sets the base that the
    // subtitle times are taken relative to.
    void lookForBase(const std::uint8_t* packet) {
        const std::uint8_t* ts = packet + kExtraHeaderSize;
        const int size = payloadSize(ts);
        if (size < 14 || !hasPayload(ts)) return;
        const std::uint8_t* p = packet + kSourcePacketSize - size;
        if (!startsWithStartCode(p) || !isPesStreamId(p[3]) || isHeaderlessStreamId(p[3])) return;
        if ((p[7] & 0x80) == 0 || p[8] < 5) return;
        ptsBase_ = pesTimeStamp(p + 9);
        findingBase_ = false;
    }

    // ---- PES packets ----

    void beginPes(const std::uint8_t* packet) {
        endPes();
        ++result_.pesPackets;
        state_ = PesState::Header;
        headerHave_ = 0;
        headerNeed_ = 6;
        lengthKnown_ = false;
        std::memcpy(extraHeader_, packet, kExtraHeaderSize);
    }

    void endPes() {
        if (pendingLog_) logPes(0);
        state_ = PesState::Idle;
    }

    void consume(const std::uint8_t* data, std::size_t size) {
        while (size > 0 && state_ != PesState::Idle) {
            std::size_t take = size;
            if (bounded()) take = std::min<std::size_t>(take, left_);
            if (state_ == PesState::Header) take = std::min(take, headerNeed_ - headerHave_);
            if (state_ == PesState::Header) {
                std::memcpy(header_ + headerHave_, data, take);
                headerHave_ += take;
            } else if (state_ == PesState::Payload) {
                writePayload(data, take);
            }
            data += take;
            size -= take;
            if (bounded()) left_ -= static_cast<std::uint32_t>(take);
            if (state_ == PesState::Header && headerHave_ == headerNeed_) advanceHeader();
            if (bounded() && left_ == 0) endPes();  // the rest is stuffing
        }
    }

    bool bounded() const { return lengthKnown_ && pesLength_ != 0; }

    void advanceHeader() {
        if (headerNeed_ == 6) {
            if (!startsWithStartCode(header_) || !isPesStreamId(header_[3])) {
                state_ = PesState::Idle;  // no PES packet: nothing of it is written
                return;
            }
            pesLength_ = static_cast<std::uint16_t>(header_[4] << 8 | header_[5]);
            left_ = pesLength_;
            lengthKnown_ = true;
            if (isHeaderlessStreamId(header_[3])) {
                state_ = PesState::Skip;
                return;
            }
            headerNeed_ = kPesFixedHeader;
            return;
        }
        if (headerNeed_ == kPesFixedHeader && header_[8] > 0) {
            headerNeed_ = kPesFixedHeader + header_[8];
            return;
        }
        headerComplete();
    }

    void headerComplete() {
        state_ = PesState::Payload;
        if (mode_ != DemuxMode::Sup && mode_ != DemuxMode::Menu) return;
        const std::uint8_t flags = header_[7] >> 6;
        const std::size_t dataLength = header_[8];
        if ((flags & 2) != 0 && dataLength >= 5) {
            lastPts_ = pesTimeStamp(header_ + 9) - ptsBase_;
            lastDts_ = flags == 3 && dataLength >= 10 ? pesTimeStamp(header_ + 14) - ptsBase_ : 0;
            pendingLog_ = true;
        }
        std::uint8_t segmentHeader[10] = {static_cast<std::uint8_t>(letters_[0]),
                                          static_cast<std::uint8_t>(letters_[1])};
        putBigEndian32(segmentHeader + 2, lastPts_);
        putBigEndian32(segmentHeader + 6, lastDts_);
        out_.put(segmentHeader, sizeof segmentHeader);
    }

    void writePayload(const std::uint8_t* data, std::size_t size) {
        if (pendingLog_) logPes(data[0]);
        out_.put(data, size);
    }

    void logPes(std::uint8_t segmentType) {
        pendingLog_ = false;
        reporter_.log(pesLogLine(lastPts_, lastDts_, segmentType, extraHeader_));
    }

    const std::uint16_t pid_;
    const DemuxMode mode_;
    OutputBuffer& out_;
    Reporter& reporter_;
    DemuxResult& result_;
    const std::uint64_t totalPackets_;
    const Clock::time_point start_;
    char letters_[2];
    bool stopped_ = false;

    bool searching_ = false;
    std::uint64_t lostAt_ = 0;
    std::uint64_t skipped_ = 0;

    bool findingBase_ = mode_ == DemuxMode::Sup;
    std::uint32_t ptsBase_ = 0;

    PesState state_ = PesState::Idle;
    std::uint8_t header_[kPesFixedHeader + 255] = {};
    std::size_t headerHave_ = 0;
    std::size_t headerNeed_ = 0;
    bool lengthKnown_ = false;
    std::uint16_t pesLength_ = 0;
    std::uint32_t left_ = 0;  // bytes of a bounded PES packet still to come
    std::uint8_t extraHeader_[kExtraHeaderSize] = {};
    std::uint32_t lastPts_ = 0;
    std::uint32_t lastDts_ = 0;
    bool pendingLog_ = false;
};

// ---- Reading the stream ----

// A stretch of the stream: `size` bytes from file offset `offset` on.
struct StreamWindow {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::uint64_t offset = 0;
    bool atEnd = false;  // the stream ends with this window
};

// Runs the demultiplexer over the windows a source gives.  `source.window(from)`
// returns the stream from offset `from` on, and `source.look(scan)` runs a
// scan of its bytes.  Each window is looked at in blocks, with pending events
// run before each block and a Cancel honoured after it, so the window's size
// changes nothing the user sees.  What a window leaves over at its end (part
// of a packet, the bytes a search for the sync byte still needs) starts the
// next window.
template <class Source>
void runWindows(Source& source, PidDemuxer& demuxer, Reporter& reporter, DemuxResult& result) {
    for (std::uint64_t from = 0;;) {
        const StreamWindow window = source.window(from);
        std::size_t pos = 0;
        for (;;) {
            reporter.sink().processEvents();
            const std::size_t block = std::min(window.size - pos, kReadBytes);
            const bool last = pos + block == window.size;
            const bool atEnd = last && window.atEnd;
            pos += source.look(
                [&] { return demuxer.scan(window.data + pos, block, atEnd, window.offset + pos); });
            if (demuxer.stopped() || atEnd) return;
            if (reporter.cancelRequested()) {
                result.cancelled = true;
                return;
            }
            if (last) break;
        }
        from = window.offset + pos;
    }
}

// A stream in memory, given in windows of a chosen size.
class MemoryWindows {
public:
    MemoryWindows(ByteView stream, std::size_t windowBytes)
        // A window must hold more than what a scan can leave over (part of a
        // packet, or the next packet a sync search looks at).
        : stream_(stream),
          windowBytes_(std::max<std::size_t>(windowBytes, 2 * kSourcePacketSize)) {}

    StreamWindow window(std::uint64_t from) const {
        const auto at = static_cast<std::size_t>(from);
        const std::size_t size = std::min(windowBytes_, stream_.size() - at);
        return {stream_.data() + at, size, from, at + size == stream_.size()};
    }
    template <class Scan>
    std::size_t look(Scan scan) const {
        return scan();
    }

private:
    ByteView stream_;
    std::size_t windowBytes_;
};

// ---- A mapped file that cannot be read ----
//
// A page of a mapping that the system cannot read (a failing disc, a file cut
// shorter by another program while it is mapped) raises SIGBUS where a read
// would return an error.  While the packets of a mapped window are looked at,
// such a signal inside the window is turned into the read error; any other
// goes on to the handler that was there before.  The code a scan runs holds
// only trivially destructible locals, so the jump skips no destructor.

struct MappedScan {
    const std::uint8_t* begin = nullptr;
    std::size_t size = 0;
    sigjmp_buf jump;
};

thread_local MappedScan* tMappedScan = nullptr;
struct sigaction gPreviousBusAction {};

void onBusError(int signal, siginfo_t* info, void* context) {
    MappedScan* scan = tMappedScan;
    const auto* address = static_cast<const std::uint8_t*>(info->si_addr);
    if (scan != nullptr && address >= scan->begin && address < scan->begin + scan->size)
        siglongjmp(scan->jump, 1);
    if ((gPreviousBusAction.sa_flags & SA_SIGINFO) != 0) {
        gPreviousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (gPreviousBusAction.sa_handler != SIG_DFL && gPreviousBusAction.sa_handler != SIG_IGN) {
        gPreviousBusAction.sa_handler(signal);
        return;
    }
    ::sigaction(SIGBUS, &gPreviousBusAction, nullptr);  // the default: the fault ends the program
}

// Installs the handler for the time of a run (once, for the first run of the
// program; later runs find it there).
void catchBusErrors() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &gPreviousBusAction) == 0;
    }();
    (void)installed;
}

std::string systemReason(int error) {
    return std::strerror(error);
}

// The source file, opened for reading.
class SourceFile {
public:
    explicit SourceFile(const std::string& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw openError(errno);
        struct stat st {};
        int error = 0;
        if (::fstat(fd_, &st) != 0) {
            error = errno;
        } else if (S_ISDIR(st.st_mode)) {
            error = EISDIR;
        }
        if (error != 0) {
            ::close(fd_);
            throw openError(error);
        }
        regular_ = S_ISREG(st.st_mode);
        size_ = regular_ ? static_cast<std::uint64_t>(st.st_size) : 0;
        device_ = st.st_dev;
        inode_ = st.st_ino;
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~SourceFile() { ::close(fd_); }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    std::uint64_t size() const { return size_; }
    // A regular file, which can be mapped (a pipe or a device cannot).
    bool regular() const { return regular_; }
    bool isFile(const std::string& path) const {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
    }

    // Fills `out` as far as the file goes; fewer bytes only at its end.
    std::size_t read(std::uint8_t* out, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd_, out + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw readError(errno);
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    FileError readError(int error) const {
        return FileError("Cannot read file \"" + path_ + "\". " + systemReason(error), path_);
    }

private:
    FileError openError(int error) const {
        return FileError("Cannot open file \"" + path_ + "\". " + systemReason(error), path_);
    }

    std::string path_;
    int fd_ = -1;
    bool regular_ = false;
    std::uint64_t size_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// The file read through a memory mapping, one window at a time: no copy of
// the packets at all, and the address space holds one window whatever the
// file's size.  Each window starts on the page where the stream goes on and
// is read ahead sequentially.
class MappedWindows {
public:
    MappedWindows(SourceFile& file, std::uint64_t windowBytes)
        : file_(file),
          page_(static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE))),
          windowBytes_(std::max(windowBytes / page_ * page_, 2 * page_)) {
        catchBusErrors();
    }
    ~MappedWindows() { unmap(); }
    MappedWindows(const MappedWindows&) = delete;
    MappedWindows& operator=(const MappedWindows&) = delete;

    StreamWindow window(std::uint64_t from) {
        unmap();
        const std::uint64_t start = from / page_ * page_;
        const std::uint64_t end = std::min(file_.size(), start + windowBytes_);
        StreamWindow window;
        window.offset = from;
        window.atEnd = end == file_.size();
        if (end <= from) {
            window.atEnd = true;  // (only when the file ends before `from`)
            return window;
        }
        length_ = static_cast<std::size_t>(end - start);
        void* mapped =
            ::mmap(nullptr, length_, PROT_READ, MAP_SHARED, file_.fd(), static_cast<off_t>(start));
        if (mapped == MAP_FAILED) {
            length_ = 0;
            throw file_.readError(errno);
        }
        mapped_ = static_cast<std::uint8_t*>(mapped);
        ::madvise(mapped_, length_, MADV_SEQUENTIAL);
        ::madvise(mapped_, length_, MADV_WILLNEED);
        window.data = mapped_ + (from - start);
        window.size = static_cast<std::size_t>(end - from);
        return window;
    }

    // Runs `scan` over the mapped window; a page that cannot be read is the
    // read error (FileError).
    template <class Scan>
    std::size_t look(Scan scan) {
        MappedScan guard;
        guard.begin = mapped_;
        guard.size = length_;
        if (sigsetjmp(guard.jump, 1) != 0) {
            tMappedScan = nullptr;
            throw file_.readError(EIO);
        }
        tMappedScan = &guard;
        const std::size_t used = scan();
        tMappedScan = nullptr;
        return used;
    }

private:
    void unmap() {
        if (mapped_ != nullptr) ::munmap(mapped_, length_);
        mapped_ = nullptr;
        length_ = 0;
    }

    SourceFile& file_;
    const std::uint64_t page_;
    const std::uint64_t windowBytes_;
    std::uint8_t* mapped_ = nullptr;
    std::size_t length_ = 0;
};

// The file read front to back into one buffer that is reused for the whole
// run (for sources that cannot be mapped); what a window leaves over moves to
// the buffer's front, so no byte is read from the file twice.
class ReadWindows {
public:
    explicit ReadWindows(SourceFile& file)
        : file_(file), buffer_(kReadBytes + 2 * kSourcePacketSize) {}

    StreamWindow window(std::uint64_t from) {
        const std::size_t keep = static_cast<std::size_t>(offset_ + have_ - from);
        std::memmove(buffer_.data(), buffer_.data() + (have_ - keep), keep);
        have_ = keep;
        offset_ = from;
        // Whole blocks of packets as long as the packets stand where they
        // should; the buffer's spare room takes what a lost sync carries over.
        const std::size_t wanted = have_ < kReadBytes ? kReadBytes - have_ : buffer_.size() - have_;
        const std::size_t got = file_.read(buffer_.data() + have_, wanted);
        have_ += got;
        return {buffer_.data(), have_, offset_, got < wanted};
    }
    template <class Scan>
    std::size_t look(Scan scan) const {
        return scan();
    }

private:
    SourceFile& file_;
    Bytes buffer_;
    std::size_t have_ = 0;
    std::uint64_t offset_ = 0;  // file offset of buffer_[0]
};

std::string cellPart(std::string_view cell) {
    std::string part;
    for (const char c : cell) {
        if (c == ',') continue;
        part += c == ' ' || c == ':' || c == '/' || c == '\\' ? '_' : c;
    }
    return part;
}

}  // namespace

bool isPgPid(std::uint16_t pid) {
    return pid >= 0x1200 && pid <= 0x12FF;
}

bool isIgPid(std::uint16_t pid) {
    return pid >= 0x1400 && pid <= 0x14FF;
}

DemuxMode chooseDemuxMode(std::uint16_t pid, const SavePidFormat& format) {
    if (isPgPid(pid) && format.saveSup) return DemuxMode::Sup;
    if (isIgPid(pid) && format.saveMnu && !format.savePes) return DemuxMode::Menu;
    if (format.savePes) return DemuxMode::Pes;
    return DemuxMode::Elementary;
}

std::string streamAbbreviation(std::uint16_t pid) {
    if (pid == kPrimaryVideoPid) return "vis";
    switch (pid >> 8) {
        case 0x11:
            return "aus";
        case 0x1B:
            return "svs";
        case 0x1A:
            return "sas";
        case 0x12:
            return "pgs";
        case 0x14:
            return "igs";
        case 0x18:
            return "txs";
        default:
            return "";
    }
}

std::string demuxExtension(std::uint16_t pid, DemuxMode mode) {
    switch (mode) {
        case DemuxMode::Sup:
            return "sup";
        case DemuxMode::Menu:
            return "mnu";
        case DemuxMode::Pes:
            return "PES." + streamAbbreviation(pid);
        case DemuxMode::Elementary:
            break;
    }
    return streamAbbreviation(pid);
}

std::string codingExtension(std::uint8_t codingType) {
    switch (codingType) {
        case 0x01:
            return "m1v";
        case 0x02:
            return "m2v";
        case 0x1B:
            return "h264";
        case 0x20:
            return "mvc";
        case 0x24:
            return "hevc";
        case 0xEA:
            return "vc1";
        case 0x03:
        case 0x04:
            return "mpa";
        case 0x80:
            return "pcm";
        case 0x81:
            return "ac3";
        case 0x82:
            return "dts";
        case 0x83:
            return "thd";
        case 0x84:
        case 0xA1:
            return "eac3";
        case 0x85:
        case 0x86:
        case 0xA2:
            return "dtshd";
        case 0x90:
            return "pgs";
        case 0x91:
            return "igs";
        case 0x92:
            return "textst";
        default:
            return {};
    }
}

std::string savePidExtension(std::uint16_t pid, DemuxMode mode, std::uint8_t codingType) {
    const std::string coding = codingExtension(codingType);
    if (coding.empty() || mode == DemuxMode::Sup || mode == DemuxMode::Menu)
        return demuxExtension(pid, mode);
    return mode == DemuxMode::Pes ? coding + ".pes" : coding;
}

std::string demuxFileName(std::string_view clipName, std::string_view pidCell,
                          std::string_view typeCell, std::string_view detailsCell,
                          std::string_view extension) {
    return std::string(clipName) + "_PID" + cellPart(pidCell) + "_" + cellPart(typeCell) + "_" +
           cellPart(detailsCell) + "." + std::string(extension);
}

std::string elapsedText(std::uint64_t milliseconds) {
    return menuClockText(milliseconds / 1000 * 90000);
}

std::string demuxProgressText(std::uint64_t count, std::uint64_t total,
                              std::uint64_t elapsedMilliseconds) {
    const std::uint64_t projected = count == 0 ? 0 : elapsedMilliseconds * total / count;
    const std::uint64_t remaining =
        (projected > elapsedMilliseconds ? projected - elapsedMilliseconds : 0) + 1000;
    return "Packet: " + std::to_string(count) + "/" + std::to_string(total) +
           "   Elapsed: " + elapsedText(elapsedMilliseconds) +
           "   Remaining: " + elapsedText(remaining);
}

std::string pesLogLine(std::uint32_t pts, std::uint32_t dts, std::uint8_t segmentType,
                       const std::uint8_t* extraHeader) {
    std::string line = hexText(pts, 8) + ", " + hexText(dts, 8) + " : " + menuTimeText(pts) + ", " +
                       menuTimeText(dts) + "   " + hexText(segmentType, 2) + "   ";
    for (std::size_t i = 0; i < kExtraHeaderSize; ++i)
        line += hexText(extraHeader[i], 2);
    return line;
}

DemuxResult Demux(const std::string& source, const std::string& target, std::uint16_t pid,
                  DemuxMode mode, Reporter& reporter, const DemuxReading& reading) {
    SourceFile in(source);
    if (in.isFile(target)) {
        throw FileError("Cannot save into \"" + target + "\": it is the stream file itself.",
                        target);
    }
    SafeFileWriter writer(target);
    OutputBuffer out([&writer](ByteView bytes) { writer.write(bytes); });
    DemuxResult result;
    PidDemuxer demuxer(pid, mode, out, reporter, result, in.size() / kSourcePacketSize);
    if (reading.method == DemuxReading::Method::Map && in.regular()) {
        MappedWindows windows(in, reading.windowBytes);
        runWindows(windows, demuxer, reporter, result);
    } else {
        ReadWindows windows(in);
        runWindows(windows, demuxer, reporter, result);
    }
    result.cancelled = result.cancelled || demuxer.stopped();
    demuxer.finish();
    out.flush();
    result.bytesWritten = out.written();
    writer.commit();
    return result;
}

DemuxResult demuxBytes(ByteView stream, Bytes& out, std::uint16_t pid, DemuxMode mode,
                       Reporter& reporter, std::size_t windowBytes) {
    // Output that stays in memory is handed on in smaller pieces.
    OutputBuffer buffer(
        [&out](ByteView bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); },
        kOutputBytes / 16);
    DemuxResult result;
    PidDemuxer demuxer(pid, mode, buffer, reporter, result, stream.size() / kSourcePacketSize);
    MemoryWindows windows(stream, windowBytes);
    runWindows(windows, demuxer, reporter, result);
    result.cancelled = result.cancelled || demuxer.stopped();
    demuxer.finish();
    buffer.flush();
    result.bytesWritten = buffer.written();
    return result;
}

}  // namespace lumora
