// Menus taken out of stream files.  The first byte's low bit chooses how the
// stream is built in memory from the rest of the input: as it is (source
// packets), or cut into IG transport packets by the multiplexer (the input
// then being a menu's PES form).  The menu on PID 0x1400 is taken out and
// read; a menu read without error is written in its PES form, multiplexed,
// taken out again and read back to the same PES form.
#include "fuzz/fuzz_support.h"
#include "menu/menu_writer.h"
#include "stream/mux.h"
#include "stream/stream_menu.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    fuzz::QuietReporter reporter;
    const ByteView rest = fuzz::inputBytes(data + 1, size - 1);
    const Bytes stream =
        (data[0] & 1) != 0 ? muxPesStream(rest, reporter.get()) : Bytes(rest.begin(), rest.end());
    TIGMenu first;
    const StreamMenuResult taken =
        menuFromStreamBytes(stream, "fuzz.m2ts", kMenuStreamPid, first, reporter.get());
    fuzz::require(!taken.cancelled(), "nothing cancels the extraction");
    if (!taken.outcome.good()) return 0;
    const auto pes = igsBytes(first, IGSForm::Pes, reporter.get());
    if (!pes) return 0;
    TIGMenu second;
    const StreamMenuResult again = menuFromStreamBytes(
        muxPesStream(*pes, reporter.get()), "written.m2ts", kMenuStreamPid, second, reporter.get());
    fuzz::require(again.outcome.good(), "the multiplexed menu is taken out without error");
    const auto pesAgain = igsBytes(second, IGSForm::Pes, reporter.get());
    fuzz::require(pesAgain && *pesAgain == *pes,
                  "the menu taken out again is written to the same PES form");
    return 0;
}
