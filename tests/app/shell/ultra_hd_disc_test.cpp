// The window on an Ultra HD disc: the BDMV tab shows the versions, the
// index's initial dynamic range and its UHD disc information, and takes edits
// of them that Save writes and a new Read gives back; the CLIPINF tab shows
// the HEVC attributes of ProgramInfo.  A disc of version 0200 shows no UHD
// disc information.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>
#include <memory>

#include "app/bdmv/bdmv_tab.h"
#include "app/bdmv/index_view.h"
#include "app/bdmv/movie_object_view.h"
#include "app/clipinf/clipinf_grids.h"
#include "app/clipinf/clipinf_info_view.h"
#include "app/clipinf/clipinf_tab.h"
#include "app/shell/main_window.h"
#include "app/widgets/string_grid.h"
#include "app_test_support.h"
#include "core/file_io.h"
#include "demo/demo_disc.h"
#include "navigation/index_file.h"
#include "support/test_support.h"

using namespace lumora::app;

namespace {

// A main window on the demo disc, Ultra HD or not, whose settings and boxes
// stay private.
struct Window {
    Window(const std::string& settingsFile, bool uhd)
        : folder(lumora::makeDemoDisc(dir / "disc", lumora::DemoOptions{uhd}).folder) {
        window.settingsFactory = [file = QString::fromStdString(settingsFile)] {
            return std::make_unique<QSettings>(file, QSettings::IniFormat);
        };
        window.fileErrorBox = [](const QString&) {};
        window.startUp({QString::fromStdString(folder + "index.bdmv")});
        window.resize(1000, 700);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    IndexView& index() const { return *window.bdmvTab->indexView; }
    lumora::TINDX savedIndex() const {
        lumora::TINDX index;
        lumora::parseIndex(lumora::test::readFile(folder + "index.bdmv"), "index.bdmv", index);
        return index;
    }

    lumora::test::TempDir dir;
    std::string folder;
    TfMain window;
};

void pick(QComboBox* box, int item) {
    box->setCurrentIndex(item);
    emit box->activated(item);
}

}  // namespace

class UltraHdDiscTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bdmvTabShowsAndEditsTheUhdFields();
    void plainDiscShowsNoUhdDiscInfo();
    void clipinfTabShowsTheHevcAttributes();

private:
    std::string settingsFile() const { return *settingsDir_ / "lumora.ini"; }
    std::unique_ptr<lumora::test::TempDir> settingsDir_;
};

void UltraHdDiscTest::initTestCase() {
    lumora::apptest::isolateSettings();
    settingsDir_ = std::make_unique<lumora::test::TempDir>();
}

void UltraHdDiscTest::bdmvTabShowsAndEditsTheUhdFields() {
    Window w(settingsFile(), true);
    IndexView& iv = w.index();
    QCOMPARE(iv.lIndexVersion->text(), QString("Version 0300"));
    QCOMPARE(w.window.bdmvTab->movieObjectView->lObjVersion->text(), QString("Version 0300"));
    QCOMPARE(iv.cbDynamicRange->currentText(), QString("HDR10"));
    QCOMPARE(iv.cbVideoFormat->currentText(), QString("2160p"));
    QVERIFY(iv.pUhdDiscInfo->isVisible());
    QVERIFY(iv.pUhdDiscInfo->isEnabled());
    QCOMPARE(iv.ieUhdDiscType->value(), 1);
    QVERIFY(iv.cbUhd4k->isChecked());
    QVERIFY(!iv.cbUhdHdrPlus->isChecked());
    QVERIFY(!iv.cbUhdDolbyVision->isChecked());
    QCOMPARE(iv.ieUhdHdrFlags->value(), 2);

    pick(iv.cbDynamicRange, 2);
    iv.cbUhdHdrPlus->click();
    iv.cbUhdDolbyVision->click();
    iv.ieUhdHdrFlags->setValue(3);
    iv.ieUhdDiscType->setValue(2);
    const lumora::TINDX& model = w.window.bdmvTab->context().models->index;
    QCOMPARE(model.initialDynamicRange, std::uint8_t{2});
    QVERIFY(model.uhdDiscInfo == (lumora::TUhdDiscInfo{8, 2, 1, 1, 1, 3}));
    QVERIFY(model.extensionData != w.savedIndex().extensionData);  // the entry follows

    w.window.save();
    const lumora::TINDX saved = w.savedIndex();
    QVERIFY(saved == model);
    w.window.readFolder();
    QCOMPARE(w.index().cbDynamicRange->currentText(), QString("Dolby Vision"));
    QVERIFY(w.index().cbUhdDolbyVision->isChecked());
    QCOMPARE(w.index().ieUhdHdrFlags->value(), 3);
}

void UltraHdDiscTest::plainDiscShowsNoUhdDiscInfo() {
    Window w(settingsFile(), false);
    QCOMPARE(w.index().lIndexVersion->text(), QString("Version 0200"));
    QCOMPARE(w.index().cbDynamicRange->currentText(), QString("SDR"));
    QVERIFY(!w.index().pUhdDiscInfo->isVisible());
}

void UltraHdDiscTest::clipinfTabShowsTheHevcAttributes() {
    Window w(settingsFile(), true);
    w.window.PageControl->setCurrentIndex(TfMain::kClipinf);
    ClipinfTab& tab = *w.window.clipinfTab;
    tab.selector()->setCurrentIndex(tab.selector()->findText("00000"));
    tab.readSelected();
    QCOMPARE(tab.clipInfoView->lCIVersion->text(), QString("Version 0300"));
    const StringGrid& program = *tab.programInfoView->sgCI;
    QCOMPARE(program.cell(2, 1), QString("HEVC"));
    QCOMPARE(program.cell(3, 1), QString("2160p, 23.976, 16:9, HDR10, BT.2020"));
}

QTEST_MAIN(UltraHdDiscTest)
#include "ultra_hd_disc_test.moc"
