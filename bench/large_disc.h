// A large disc for the benchmarks: 2,000 playlists and 2,000 clips, each clip
// with its stream file and every structure file with its copy in BACKUP,
// made from the demo disc.
#pragma once

#include <memory>
#include <string>

namespace lumora::bench {

inline constexpr int kLargeDiscEntries = 2000;

class LargeDisc {
public:
    explicit LargeDisc(const std::string& name);
    ~LargeDisc();
    LargeDisc(const LargeDisc&) = delete;
    LargeDisc& operator=(const LargeDisc&) = delete;

    // The BDMV folder text, ending with "/".
    const std::string& folder() const { return folder_; }

private:
    std::string root_;
    std::string folder_;
};

// The disc is removed when the last pass holding it is gone.
std::shared_ptr<const LargeDisc> largeDisc(const std::string& name);

}  // namespace lumora::bench
