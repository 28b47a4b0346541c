// "Check disc" on the Status tab: the check runs on the folder read, its
// findings fill the grid and the log keeps a summary line; Cancel stops it;
// a double click opens the file on its tab at the finding's place.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/bdmv/bdmv_tab.h"
#include "app/bdmv/index_view.h"
#include "app/bdmv/movie_object_view.h"
#include "app/bdmv/sound_view.h"
#include "app/menu/menu_bog_view.h"
#include "app/menu/menu_tab.h"
#include "app/playlist/playlist_items_view.h"
#include "app/playlist/playlist_mark_view.h"
#include "app/playlist/playlist_stn_view.h"
#include "app/playlist/playlist_tab.h"
#include "app/shell/log_view.h"
#include "app/shell/main_window.h"
#include "app/status/check_view.h"
#include "app/status/status_tab.h"
#include "app/widgets/string_grid.h"
#include "app_test_support.h"
#include "core/file_io.h"
#include "demo/demo_disc.h"
#include "menu/menu_reader.h"
#include "navigation/index_file.h"
#include "navigation/movie_object_file.h"
#include "playlist/clip_info_file.h"
#include "playlist/playlist_file.h"
#include "sound/sound_file.h"
#include "stream/mux.h"
#include "support/test_support.h"

using namespace lumora::app;

namespace {

// The demo disc with faults a test plants, read by a window whose boxes never
// block.
struct Checked {
    Checked() : folder(lumora::makeDemoDisc(dir.path().string()).folder) {
        window.settingsFactory = [this] {
            return std::make_unique<QSettings>(QString::fromStdString(dir / "settings.ini"),
                                               QSettings::IniFormat);
        };
        window.fileErrorBox = [](const QString& message) { qWarning("%s", qPrintable(message)); };
    }
    void start() { window.startUp({QString::fromStdString(folder + "index.bdmv")}); }
    CheckView& view() { return *window.statusTab->checkView; }
    // Runs the check and gives the row of the finding of `rule` (1-based; 0
    // when there is none).
    int check(const std::string& rule, bool menus = false) {
        view().cbCheckMenus->setChecked(menus);
        view().bCheckDisc->click();
        const auto& findings = view().findings();
        for (std::size_t i = 0; i < findings.size(); ++i) {
            if (findings[i].rule == rule) return static_cast<int>(i) + 1;
        }
        return 0;
    }
    void open(int row) { emit view().sgFindings->cellDoubleClicked(row - 1, 0); }

    lumora::test::TempDir dir;
    std::string folder;
    TfMain window;
};

template <class Model, class Parse, class Write, class Change>
void edit(const std::string& path, Parse parse, Write write, Change change) {
    Model model;
    QVERIFY(parse(lumora::readFileBytes(path), "f", model).good());
    change(model);
    lumora::writeFileSafely(path, write(model));
}

}  // namespace

class CheckViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { lumora::apptest::isolateSettings(); }
    void findingsFillTheGridAndTheLogKeepsASummary();
    void cancelStopsTheCheck();
    void aCommandFindingOpensItsLine();
    void aTitleFindingOpensItsRow();
    void aMarkAndAStreamOpenOnThePlaylistTab();
    void aButtonFindingOpensItsMenuPage();
    void aSoundFindingSelectsTheEntry();
};

void CheckViewTest::findingsFillTheGridAndTheLogKeepsASummary() {
    Checked c;
    c.start();
    QCOMPARE(c.check("backup-missing"), 2);
    StringGrid& grid = *c.view().sgFindings;
    QCOMPARE(grid.dataRows(), 2);
    QCOMPARE(grid.cell(1, 0), QString("severity"));
    QCOMPARE(grid.cell(5, 0), QString("message"));
    QCOMPARE(grid.cell(1, 1), QString("note"));
    QCOMPARE(grid.cell(2, 1), QString("movie-object-unreachable"));
    QCOMPARE(grid.cell(3, 1), QString("MovieObject.bdmv"));
    QCOMPARE(grid.cell(4, 1), QString("Object 0005"));
    QVERIFY(grid.cell(5, 1).endsWith("Fix: Let a title or command lead to it, or delete it."));
    const QStringList log = c.window.statusTab->reMessage->lines();
    QCOMPARE(log.last(), QString(" Check disc: 0 errors, 1 warning, 1 note."));
    QCOMPARE(log.count(" Check disc: 0 errors, 1 warning, 1 note."), 1);
    QCOMPARE(c.view().lFindings->text(), QString("Check disc: 0 errors, 1 warning, 1 note."));
    QVERIFY(!c.window.bCancel->isEnabled());
    QVERIFY(c.view().bCheckDisc->isEnabled());

    // With the menus read, the check is sure about movie object 5.
    c.check("", true);
    QCOMPARE(grid.cell(1, 1), QString("warning"));
    // A new folder Read drops the findings of the last one.
    c.window.readFolder();
    QCOMPARE(c.view().findings().size(), std::size_t{0});
}

void CheckViewTest::cancelStopsTheCheck() {
    Checked c;
    c.start();
    bool cancelEnabled = false;
    // The first pending events of the check press Cancel.
    QTimer::singleShot(0, &c.window, [&c, &cancelEnabled] {
        cancelEnabled = c.window.bCancel->isEnabled();
        c.window.bCancel->click();
    });
    c.check("");
    QVERIFY(cancelEnabled);
    QVERIFY(c.view().findings().empty());
    QCOMPARE(c.window.statusTab->reMessage->lines().last(), QString(" Check disc: cancelled."));
    QVERIFY(!c.window.bCancel->isEnabled());
}

void CheckViewTest::aCommandFindingOpensItsLine() {
    Checked c;
    edit<lumora::TMOBJ>(c.folder + "MovieObject.bdmv", lumora::parseMovieObjects,
                        lumora::movieObjectBytes, [](lumora::TMOBJ& objects) {
                            objects.objects[4].commands[3] = {0x22800000, 9, 0};  // Play PL 9
                        });
    c.start();
    const int row = c.check("command-playlist-missing");
    QVERIFY(row > 0);
    c.window.PageControl->setCurrentIndex(TfMain::kStatus);
    c.open(row);
    QCOMPARE(c.window.PageControl->currentIndex(), int(TfMain::kBdmv));
    MovieObjectView& objects = *c.window.bdmvTab->movieObjectView;
    QCOMPARE(objects.selectedObject(), 4);
    QCOMPARE(objects.sgCommands->gridRow(), 4);  // command line 3
}

void CheckViewTest::aTitleFindingOpensItsRow() {
    Checked c;
    edit<lumora::TINDX>(c.folder + "index.bdmv", lumora::parseIndex, lumora::indexBytes,
                        [](lumora::TINDX& index) { index.indexes.titles[2].objectId = 40; });
    c.start();
    const int row = c.check("title-object-missing");
    QVERIFY(row > 0);
    c.open(row);
    QCOMPARE(c.window.PageControl->currentIndex(), int(TfMain::kBdmv));
    QCOMPARE(c.window.bdmvTab->indexView->selectedTitle(), 2);
}

void CheckViewTest::aMarkAndAStreamOpenOnThePlaylistTab() {
    Checked c;
    edit<lumora::TMPLS>(c.folder + "PLAYLIST/00000.mpls", lumora::parsePlaylist,
                        lumora::playlistBytes, [](lumora::TMPLS& p) {
                            p.marks.marks[3].time = 1;  // before PlayItem 1
                            p.playList.playItems[2].stn.pg[1].language = "deu";
                        });
    c.start();
    const int mark = c.check("mark-outside-playitem");
    const int stream = c.check("stn-attributes-differ");
    QVERIFY(mark > 0 && stream > 0);
    c.open(mark);
    QCOMPARE(c.window.PageControl->currentIndex(), int(TfMain::kPlaylist));
    QVERIFY(c.window.playlistTab->showing("00000"));
    QCOMPARE(c.window.playlistTab->markView->selectedMark(), 3);
    c.open(stream);
    QCOMPARE(c.window.playlistTab->playItemsView->selectedPlayItem(), 2);
    StnView& stn = *c.window.playlistTab->playItemsView->stnView;
    QCOMPARE(stn.selectedList(), lumora::StnList::Pg);
    QCOMPARE(stn.selectedStream(), 1);
}

void CheckViewTest::aButtonFindingOpensItsMenuPage() {
    Checked c;
    // The demo menu with a neighbour of page 1's button 1 gone, multiplexed
    // as the menu clip's stream, the clip following the new stream.
    lumora::RecordingSink sink;
    lumora::Reporter reporter(sink);
    lumora::TIGMenu menu;
    QVERIFY(lumora::loadMNU(c.dir / "demo.mnu", menu, reporter).good());
    menu.ics.pages[1].bogs[1].buttons[0].lower = 9;
    const std::string stream = c.folder + "STREAM/00001.m2ts";
    QVERIFY(lumora::muxMenu(menu, stream, reporter).has_value());
    edit<lumora::TCLPI>(c.folder + "CLIPINF/00001.clpi", lumora::parseClipInfo,
                        lumora::clipInfoBytes, [&stream](lumora::TCLPI& clip) {
                            clip.clipInfo.numberOfSourcePackets =
                                static_cast<std::uint32_t>(lumora::fileSize(stream) / 192);
                        });
    c.start();
    const int row = c.check("button-neighbour-missing", true);
    QVERIFY(row > 0);
    c.open(row);
    QCOMPARE(c.window.PageControl->currentIndex(), int(TfMain::kMenu));
    QVERIFY(c.window.menuTab->menuLoaded());
    QCOMPARE(c.window.menuTab->currentPage(), 1);
    StringGrid& buttons = *c.window.menuTab->bogView->sgButtons;
    QCOMPARE(buttons.cell(0, buttons.gridRow()), QString("0001"));  // "id"
}

void CheckViewTest::aSoundFindingSelectsTheEntry() {
    Checked c;
    edit<lumora::TSND>(c.folder + "AUXDATA/sound.bdmv", lumora::parseSound, lumora::soundBytes,
                       [](lumora::TSND& sound) { sound.index.entries[1].samplingFrequency = 4; });
    c.start();
    const int row = c.check("sound-format");
    QVERIFY(row > 0);
    c.open(row);
    QCOMPARE(c.window.PageControl->currentIndex(), int(TfMain::kBdmv));
    QCOMPARE(c.window.bdmvTab->soundView->sgSounds->gridRow(), 2);
}

QTEST_MAIN(CheckViewTest)
#include "check_view_test.moc"
