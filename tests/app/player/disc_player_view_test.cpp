// "Play disc" on the demo disc: the run takes the tabs' place and starts from
// First Playback; the view shows the menu page, the playlist, PlayItem, mark
// and time, and the menu's selected button; its keys drive the run, the trace
// and the message log follow it, the register panel shows what it changed,
// time passes on the view's clock; "Stop" returns to the editor.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "app/bdmv/bdmv_tab.h"
#include "app/commands/register_panel.h"
#include "app/menu/menu_page_view.h"
#include "app/player/disc_player_view.h"
#include "app/shell/log_view.h"
#include "app/shell/main_window.h"
#include "app/status/status_tab.h"
#include "app_test_support.h"
#include "demo/demo_disc.h"
#include "menu/menu_clock.h"
#include "support/test_support.h"

using namespace lumora::app;

namespace {

struct Window {
    Window() : info(lumora::makeDemoDisc(dir / "disc")) {
        window.settingsFactory = [file = QString::fromStdString(dir / "settings.ini")] {
            return std::make_unique<QSettings>(file, QSettings::IniFormat);
        };
        window.startUp({QString::fromStdString(info.folder + "index.bdmv")});
        window.resize(1000, 700);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        view().setClock(clock);
    }
    DiscPlayerView& view() { return *window.playerView; }
    QStringList trace() { return view().traceLines(); }
    QStringList log() { return window.statusTab->reMessage->lines(); }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    lumora::test::TempDir dir;
    lumora::DemoDiscInfo info;
    lumora::ManualMenuClock clock;
    TfMain window;
};

}  // namespace

class DiscPlayerViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { lumora::apptest::isolateSettings(); }
    void playDiscRunsInThePlaceOfTheTabs();
    void keysDriveTheRunAndTheRegisterPanelFollows();
    void timePassesOnTheViewsClock();
    void aBdjTitleStopsTheRunAndStopReturnsToTheEditor();
    void playDiscWaitsForAGoodRead();
};

void DiscPlayerViewTest::playDiscRunsInThePlaceOfTheTabs() {
    Window w;
    QPushButton* play = w.window.bdmvTab->bPlayDisc;
    QVERIFY(play->isEnabled());
    QCOMPARE(play->text(), QString("Pla&y disc"));
    w.click(play);
    QVERIFY(w.view().isVisible());
    QVERIFY(!w.window.PageControl->isVisible());
    QVERIFY(w.window.pRegisters->isVisible());
    QVERIFY(!w.window.bSave->isVisible());
    QVERIFY(!w.window.pExecute->isVisible());

    const QStringList trace = w.trace();
    QCOMPARE(trace.value(0), QString("first-playback"));
    QVERIFY(trace.contains("playlist 00001 item 0 mark 0"));
    QVERIFY(trace.contains("menu 00001 0x1400 page 0"));
    QCOMPARE(w.view().lTitle->text(), QString("First Playback, movie object 0"));
    QCOMPARE(w.view().lPlaylist->text(), QString("Playlist 00001, PlayItem 0 of 1, mark 0"));
    // The page's in-effects took their half second.
    QCOMPARE(w.view().lTime->text(), QString("00:00:00.500 / 00:00:10.000"));
    QCOMPARE(w.view().lMenu->text(),
             QString("Menu of clip 00001 (PID 0x1400)\npage 0, button 0000"));
    QCOMPARE(w.view().lState->text(), QString("Playing"));
    // The page view shows the menu page the renderer drew: its buttons stand
    // on the built-in background, not on the black of an empty view.
    const QImage shown = w.view().pageView->shownImage();
    QVERIFY(!shown.isNull());
    QVERIFY(shown.pixelColor(shown.width() / 2, shown.height() * 44 / 108) != QColor(Qt::black));
    // The trace is in the message log as well.
    const QStringList log = w.log();
    QVERIFY(log.contains(" first-playback"));
    QVERIFY(log.contains(" command 0 0001 Play PL 1"));
}

void DiscPlayerViewTest::keysDriveTheRunAndTheRegisterPanelFollows() {
    Window w;
    w.window.registerPanel->showPsr(10);
    w.click(w.window.bdmvTab->bPlayDisc);
    QCOMPARE(w.window.registerPanel->hePSRval->text(), QString("00000000"));
    w.click(w.view().bDown);
    QCOMPARE(w.window.registerPanel->hePSRval->text(), QString("00000001"));
    QCOMPARE(w.view().lMenu->text(),
             QString("Menu of clip 00001 (PID 0x1400)\npage 0, button 0001"));
    QCOMPARE(w.trace().mid(w.trace().indexOf("key down")),
             (QStringList{"key down", "psr 10 00000000 00000001", "button 0 0001"}));
    // The arrow keys on the page view are the same keys.
    QTest::keyClick(w.view().pageView->canvas(), Qt::Key_Up);
    QCOMPARE(w.window.registers().psr(10), 0u);
    // First Playback masks the menu key.
    w.click(w.view().bTopMenu);
    QCOMPARE(w.trace().last(), QString("ignored topmenu: menu call is masked by movie object 0"));
    w.click(w.view().bPopUp);
    QCOMPARE(w.trace().last(), QString("ignored popup: the menu of clip 00001 is always on"));
    // Button 0 leads to title 1, which plays the feature with the menu on
    // top; "End of playlist" brings the Top Menu back.
    w.click(w.view().bEnter);
    QCOMPARE(w.view().lTitle->text(), QString("Title 1, movie object 2"));
    QCOMPARE(w.view().lPlaylist->text(), QString("Playlist 00000, PlayItem 0 of 3, mark 0"));
    w.click(w.view().bEndOfPlaylist);
    QVERIFY(w.trace().contains("playlist-end 00000"));
    QCOMPARE(w.view().lTitle->text(), QString("Title 1, movie object 1"));
    QCOMPARE(w.view().lPlaylist->text(), QString("Playlist 00001, PlayItem 0 of 1, mark 0"));
}

void DiscPlayerViewTest::timePassesOnTheViewsClock() {
    Window w;
    w.click(w.window.bdmvTab->bPlayDisc);
    w.click(w.view().bEnter);
    w.clock.advance(25000);
    w.view().fireDue();
    QCOMPARE(w.view().lPlaylist->text(), QString("Playlist 00000, PlayItem 1 of 3, mark 2"));
    QCOMPARE(w.view().lTime->text(), QString("00:00:25.500 / 00:01:00.060"));
    QVERIFY(w.trace().contains("playlist 00000 item 1 mark 2"));
    w.clock.advance(40000);
    w.view().fireDue();
    QVERIFY(w.trace().contains("playlist-end 00000"));
    QCOMPARE(w.view().lPlaylist->text(), QString("Playlist 00001, PlayItem 0 of 1, mark 0"));
}

void DiscPlayerViewTest::aBdjTitleStopsTheRunAndStopReturnsToTheEditor() {
    Window w;
    w.click(w.window.bdmvTab->bPlayDisc);
    w.view().ieTitle->setValue(4);
    w.click(w.view().bTitleSearch);
    QCOMPARE(w.trace().last(), QString("stop BD-J title 4 (BD-J object 00001)"));
    QCOMPARE(w.view().lState->text(), QString("Stopped: a BD-J title"));
    QVERIFY(!w.view().bEnter->isEnabled());
    QVERIFY(!w.view().bTopMenu->isEnabled());
    QVERIFY(w.view().bStop->isEnabled());
    w.click(w.view().bStop);
    QVERIFY(!w.view().isVisible());
    QVERIFY(!w.view().playing());
    QVERIFY(w.window.PageControl->isVisible());
    QCOMPARE(w.window.PageControl->currentIndex(), int(TfMain::kBdmv));
    QVERIFY(w.window.bSave->isVisible());
    QVERIFY(w.window.pExecute->isVisible());
    // A second run starts from First Playback again.
    w.click(w.window.bdmvTab->bPlayDisc);
    QCOMPARE(w.trace().value(0), QString("first-playback"));
    QCOMPARE(w.window.registers().psr(4), 0xFFFFu);
}

void DiscPlayerViewTest::playDiscWaitsForAGoodRead() {
    lumora::test::TempDir dir;
    TfMain window;
    window.settingsFactory = [file = QString::fromStdString(dir / "settings.ini")] {
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    };
    window.startUp({});
    QVERIFY(!window.bdmvTab->bPlayDisc->isEnabled());
    window.playDisc();
    QVERIFY(!window.playerView->playing());
}

QTEST_MAIN(DiscPlayerViewTest)
#include "disc_player_view_test.moc"
