// A copy of the demo disc in a scratch folder, and the edits that plant a
// fault in it the way a user's tool would: a structure file parsed, its
// model changed, and the file written again with the project's writers (the
// copy in BACKUP along with it, unless a test wants them to differ).
#pragma once

#include <functional>
#include <string>

#include "check/disc_check.h"
#include "menu/menu_model.h"
#include "navigation/index_file.h"
#include "navigation/movie_object_file.h"
#include "playlist/clip_info_file.h"
#include "playlist/playlist_file.h"
#include "sound/sound_file.h"
#include "support/test_support.h"

namespace lumora::test {

class DemoCopy {
public:
    DemoCopy();

    // The BDMV folder text, ending with "/".
    const std::string& folder() const { return folder_; }
    std::string path(const std::string& relative) const { return folder_ + relative; }

    // Each edit writes the file and, where the demo keeps one, its copy in
    // BACKUP; `backupToo` false leaves the copy as it was.
    void editIndex(const std::function<void(TINDX&)>& change);
    void editMovieObjects(const std::function<void(TMOBJ&)>& change);
    void editPlaylist(const std::string& entry, const std::function<void(TMPLS&)>& change,
                      bool backupToo = true);
    void editClip(const std::string& entry, const std::function<void(TCLPI&)>& change);
    void editSound(const std::function<void(TSND&)>& change);
    // The demo menu changed and multiplexed as the menu clip's stream file
    // (00001), the clip's packet count and entry point following the new
    // stream.
    void editMenu(const std::function<void(TIGMenu&)>& change);
    // Bytes of a file changed in place (formats the program only reads).
    void patch(const std::string& relative, const std::function<void(Bytes&)>& change);

    void copy(const std::string& from, const std::string& to) const;
    void remove(const std::string& relative) const;
    void append(const std::string& relative, const Bytes& bytes) const;

    std::vector<Finding> check(bool menus = false) const;

private:
    void write(const std::string& relative, ByteView bytes, bool backupToo = true);

    TempDir dir_;
    std::string folder_;
};

}  // namespace lumora::test
