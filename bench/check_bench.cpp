// The disc check of a large disc with every rule (the IG menus included),
// against the folder Read of the same disc; and the check's two halves:
// reading every structure file into the disc model, and the rules over it.
// The Read lists the playlists and clips without reading them, the check
// reads each with its copy in BACKUP: "the files alone" is that reading
// without any parsing, the floor under every check.
#include <filesystem>

#include "bench.h"
#include "check/disc_check.h"
#include "core/file_io.h"
#include "core/report.h"
#include "large_disc.h"

namespace lumora::bench {
namespace {

CheckOptions everyRule() {
    CheckOptions options;
    options.menus = true;
    return options;
}

std::function<void()> wholeCheck() {
    const auto disc = largeDisc("check");
    return [disc] {
        SilentSink sink;
        Reporter reporter(sink);
        checkDisc(disc->folder(), false, everyRule(), reporter);
    };
}

std::function<void()> modelLoad() {
    const auto disc = largeDisc("check-load");
    return [disc] {
        SilentSink sink;
        Reporter reporter(sink);
        DiscLoadOptions options;
        options.menus = true;
        loadDisc(disc->folder(), false, options, reporter);
    };
}

std::function<void()> rulesAlone() {
    const auto disc = largeDisc("check-rules");
    SilentSink sink;
    Reporter reporter(sink);
    DiscLoadOptions options;
    options.menus = true;
    auto model =
        std::make_shared<DiscModel>(loadDisc(disc->folder(), false, options, reporter).model);
    return [model] { runRules(*model, everyRule()); };
}

std::function<void()> filesAlone() {
    const auto disc = largeDisc("check-files");
    return [disc] {
        namespace fs = std::filesystem;
        for (const char* dir : {"", "BACKUP/"}) {
            for (const char* folder : {"PLAYLIST", "CLIPINF"}) {
                for (const auto& file : fs::directory_iterator(disc->folder() + dir + folder))
                    readFileBytes(file.path().string());
            }
        }
    };
}

const Register kCheck{{"check, 2000 playlists+clips", wholeCheck, "entries", kLargeDiscEntries}};
const Register kLoad{{"check: disc model load", modelLoad, "entries", kLargeDiscEntries}};
const Register kRules{{"check: rules on the model", rulesAlone, "entries", kLargeDiscEntries}};
const Register kFiles{{"check: the files alone", filesAlone, "entries", kLargeDiscEntries}};
// Printed as how many times faster the Read ran than the check: the check
// takes that many Reads.
const Compare kAgainstRead{{"folder Read, 2000 playlists+clips", "check, 2000 playlists+clips"}};

}  // namespace
}  // namespace lumora::bench
