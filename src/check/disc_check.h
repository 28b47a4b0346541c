// The disc consistency check: every cross-reference of a BDMV folder checked
// at once.  The rules run over the disc model (disc_model.h); each has a
// stable id, a severity, and reports each fault once, with the file, the
// place in it, a message naming the field and its value, and the fix where
// there is one.  docs/lint-rules.md describes every rule with an example.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/disc_model.h"
#include "check/finding.h"
#include "core/report.h"

namespace lumora {

struct RuleInfo {
    std::string_view id;  // kebab-case, stable
    Severity severity;    // the usual severity (a few rules lower it when they cannot be sure)
    std::string_view summary;
};

// Every rule, grouped by the file it looks at, in the order the findings come.
const std::vector<RuleInfo>& checkRules();
const RuleInfo* findRule(std::string_view id);

struct CheckOptions {
    // Take the IG menus out of the clips' stream files and check them (reads
    // every stream file that carries a menu).
    bool menus = false;
    // Only these rules (ids of checkRules()); every rule when empty.
    std::vector<std::string> rules;
};

struct CheckResult {
    std::vector<Finding> findings;
    bool cancelled = false;  // nothing was checked to its end
};

// The rules over a loaded disc, findings sorted by file (index, movie
// objects, playlists, clips, streams, sound, BD-J objects, BACKUP) and, within
// a file, in the order of its structure.
std::vector<Finding> runRules(const DiscModel& model, const CheckOptions& options);

// The whole check of a BDMV folder text (ending with "/"): the load with
// progress and Cancel, then the rules.
CheckResult checkDisc(const std::string& folder, bool use83, const CheckOptions& options,
                      Reporter& reporter);

// The summary line the log keeps: "Check disc: 1 error, 2 warnings, 0 notes."
// or "Check disc: cancelled.".
std::string checkSummary(const CheckResult& result);

}  // namespace lumora
