// IG menu files (.mnu): the reader survives any bytes; a menu it read without
// error is written (every object re-encoded from its decoded pixels), read
// back without error and written to the same bytes again.
#include "fuzz/fuzz_support.h"
#include "menu/menu_reader.h"
#include "menu/menu_writer.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietReporter reporter;
    TIGMenu first;
    if (!parseMenu(fuzz::inputBytes(data, size), "fuzz.mnu", first, reporter.get()).good())
        return 0;
    const auto written = igsBytes(first, IGSForm::MenuFile, reporter.get());
    if (!written) return 0;  // a count or size the stream fields cannot hold
    TIGMenu second;
    fuzz::require(parseMenu(ByteView(*written), "written.mnu", second, reporter.get()).good(),
                  "the written menu reads back without error");
    const auto again = igsBytes(second, IGSForm::MenuFile, reporter.get());
    fuzz::require(again && *again == *written, "the menu read back is written to the same bytes");
    return 0;
}
