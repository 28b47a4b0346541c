// The main window's part of "Check disc": the check's folder and reporter,
// and a double-clicked finding opened on its tab at its place.
#include <QComboBox>
#include <algorithm>

#include "app/bdj/bdjo_tab.h"
#include "app/bdmv/bdmv_tab.h"
#include "app/bdmv/index_view.h"
#include "app/bdmv/movie_object_view.h"
#include "app/bdmv/sound_view.h"
#include "app/menu/menu_tab.h"
#include "app/options/options_tab.h"
#include "app/playlist/playlist_items_view.h"
#include "app/playlist/playlist_mark_view.h"
#include "app/playlist/playlist_stn_view.h"
#include "app/playlist/playlist_subpath_view.h"
#include "app/playlist/playlist_tab.h"
#include "app/shell/main_window.h"
#include "app/status/check_view.h"
#include "app/status/status_tab.h"
#include "app/widgets/string_grid.h"
#include "check/finding.h"
#include "core/folder.h"

namespace lumora::app {
namespace {

QString toQ(const std::string& text) {
    return QString::fromStdString(text);
}

int toInt(std::size_t value) {
    return static_cast<int>(value);
}

bool startsWith(const std::string& text, std::string_view head) {
    return text.rfind(head, 0) == 0;
}

// "00001" of "PLAYLIST/00001.mpls".
std::string entryOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return withoutExtension(slash == std::string::npos ? file : file.substr(slash + 1));
}

bool isMenuPlace(PlaceKind kind) {
    return kind == PlaceKind::Page || kind == PlaceKind::Bog || kind == PlaceKind::Button ||
           kind == PlaceKind::ButtonCommand || kind == PlaceKind::Effect;
}

}  // namespace

void TfMain::connectCheckView() {
    CheckContext context;
    context.reporter = reporter_.get();
    // The folder the Read takes, as it takes it.
    context.folder = [this] { return folderText(); };
    context.use83 = [this] { return optionsTab->use83(); };
    context.unsavedEdits = [this] { return anyEdited(); };
    statusTab->checkView->setContext(std::move(context));
    connect(statusTab->checkView, &CheckView::findingActivated, this, &TfMain::openFinding);
}

void TfMain::openFinding(const Finding& finding) {
    const FindingPlace& place = finding.place;
    const std::string& file = finding.file;
    const std::string entry = entryOf(file);
    const NameSet& names = nameSet(optionsTab->use83());
    if (file == names.index) {
        PageControl->setCurrentIndex(kBdmv);
        if (place.kind == PlaceKind::Title) bdmvTab->indexView->selectTitle(toInt(place.first) - 1);
        if (place.kind == PlaceKind::FirstPlayback) bdmvTab->indexView->cbFPOID->setFocus();
        if (place.kind == PlaceKind::TopMenu) bdmvTab->indexView->cbTMOID->setFocus();
    } else if (file == names.movieObject) {
        PageControl->setCurrentIndex(kBdmv);
        MovieObjectView* objects = bdmvTab->movieObjectView;
        objects->setObjectSG(toInt(place.first));
        if (place.kind == PlaceKind::Command) objects->selectCommandLine(toInt(place.second));
    } else if (startsWith(file, "PLAYLIST/")) {
        openPlaylistAt(toQ(entry), place);
    } else if (startsWith(file, "CLIPINF/")) {
        openClip(toQ(entry));
    } else if (startsWith(file, "STREAM/") && isMenuPlace(place.kind)) {
        PageControl->setCurrentIndex(kMenu);
        if (!menuTab->loadStreamFile(toQ(disc_.path(file)))) return;
        std::optional<std::uint16_t> button;
        if (place.kind == PlaceKind::Button || place.kind == PlaceKind::ButtonCommand)
            button = static_cast<std::uint16_t>(place.second);
        menuTab->showPageAndButton(toInt(place.first), button);
    } else if (startsWith(file, "STREAM/")) {
        openClip(toQ(entry));
    } else if (startsWith(file, "AUXDATA/")) {
        PageControl->setCurrentIndex(kBdmv);
        if (place.kind == PlaceKind::SoundEntry)
            bdmvTab->soundView->sgSounds->setGridCursor(1, toInt(place.first) + 1);
    } else if (startsWith(file, "BDJO/")) {
        const auto& bdjos = disc_.bdjos;
        const auto it = std::find(bdjos.begin(), bdjos.end(), entry);
        if (it != bdjos.end()) openBdjTitle(toInt(static_cast<std::size_t>(it - bdjos.begin())));
    } else {
        reporter_->slog(file + " is not shown on a tab", 1);
    }
}

void TfMain::openPlaylistAt(const QString& entry, const FindingPlace& place) {
    std::optional<std::uint32_t> item;
    const bool onPlayItem = place.kind == PlaceKind::PlayItem || place.kind == PlaceKind::Angle ||
                            place.kind == PlaceKind::StnStream;
    if (onPlayItem) item = static_cast<std::uint32_t>(place.first);
    openPlaylist(entry, item);
    if (!playlistTab->showing(entry)) return;
    switch (place.kind) {
        case PlaceKind::StnStream:
            playlistTab->playItemsView->stnView->selectList(place.list);
            playlistTab->playItemsView->stnView->selectStream(toInt(place.second) - 1);
            break;
        case PlaceKind::SubPlayItem:
        case PlaceKind::ClipEntry:
            playlistTab->subPathView->selectSubPath(toInt(place.first));
            playlistTab->subPathView->selectSubPlayItem(toInt(place.second));
            break;
        case PlaceKind::Mark:
            playlistTab->markView->selectMark(toInt(place.first));
            break;
        default:
            break;
    }
}

}  // namespace lumora::app
