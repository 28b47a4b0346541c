// The program list loader (.lst text and .bin): any bytes are taken or
// refused in either form; a list taken is written in both forms and each
// reads back as the same commands.
#include "fuzz/fuzz_support.h"
#include "navigation/command_list.h"

using namespace lumora;

namespace {

void checkForm(ByteView input, ProgramFormat format) {
    std::string error;
    const auto commands = parseProgramList(input, format, error);
    if (!commands) {
        fuzz::require(!error.empty(), "a refused program list says why");
        return;
    }
    const std::string text = programListText(*commands);
    const auto fromText =
        parseProgramList(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                         ProgramFormat::List, error);
    fuzz::require(fromText && *fromText == *commands, "the list form reads back the same commands");
    const Bytes binary = programListBinary(*commands);
    const auto fromBinary = parseProgramList(binary, ProgramFormat::Binary, error);
    fuzz::require(fromBinary && *fromBinary == *commands,
                  "the binary form reads back the same commands");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input = fuzz::inputBytes(data, size);
    checkForm(input, ProgramFormat::List);
    checkForm(input, ProgramFormat::Binary);
    return 0;
}
