// The PLAYLIST tab on Ultra HD playlists: the version, the STN edit row of an
// HEVC stream with its dynamic range, colour space and flags, and the HDR
// static metadata dialog; edits are saved and read back equal.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "app/playlist/playlist_items_view.h"
#include "app/playlist/playlist_stn_view.h"
#include "app/playlist/playlist_tab.h"
#include "app/playlist/static_metadata_dialog.h"
#include "app/widgets/string_grid.h"
#include "core/file_io.h"
#include "demo/demo_disc.h"
#include "playlist/playlist_file.h"
#include "playlist_test_disc.h"
#include "support/test_support.h"

using namespace lumora::app;
using lumora::StnList;
using lumora::TMPLS;
using lumora::TStaticMetadata;

namespace {

// The demo disc, Ultra HD or not, in a folder of its own.
struct Disc : lumora::apptest::PlaylistDisc {
    explicit Disc(bool uhd) : PlaylistDisc(lumora::DemoOptions{uhd}) {}
};

// The tab on a disc; the static metadata dialog runs through `metadata`.
struct Tab {
    explicit Tab(const Disc& disc) {
        PlaylistContext c;
        c.disc = [folder = disc.info.folder] {
            lumora::DiscFolder d;
            d.folder = folder;
            return d;
        };
        c.runStaticMetadata = [this](StaticMetadataDialog& dialog) {
            dialogTitle = dialog.windowTitle();
            return metadata ? metadata(dialog) : false;
        };
        tab.setContext(c);
        tab.setEntries({"00000", "00001", "00002"});
        tab.resize(900, 470);
        tab.show();
        (void)QTest::qWaitForWindowExposed(&tab);
    }
    void read(const QString& entry) {
        tab.selector()->setCurrentIndex(tab.selector()->findText(entry));
        tab.readSelected();
    }
    StnView& stn() const { return *tab.playItemsView->stnView; }

    PlaylistTab tab;
    std::function<bool(StaticMetadataDialog&)> metadata;
    QString dialogTitle;
};

void pick(QComboBox* box, int item) {
    box->setCurrentIndex(item);
    emit box->activated(item);
}

}  // namespace

class PlaylistUhdTest : public QObject {
    Q_OBJECT
private slots:
    void versionAndHevcRow();
    void hevcControlsOnlyForHevc();
    void staticMetadataEditedFieldByField();
    void staticMetadataRowOnlyWithMetadata();
};

void PlaylistUhdTest::versionAndHevcRow() {
    Disc disc(true);
    Tab t(disc);
    QCOMPARE(t.tab.lMVersion->text(), QString());
    t.read("00000");
    QCOMPARE(t.tab.lMVersion->text(), QString("Version 0300"));
    StnView& stn = t.stn();
    stn.selectList(StnList::Video);
    QCOMPARE(stn.sgStreamEntry->cell(StnView::kAttributes, 1),
             QString("HEVC, 2160p, 23.976, HDR10, BT.2020"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{stn.coVideo, stn.coResol, stn.coFrmRate, stn.tbHdr})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(stn.coVideo->currentText(), QString("HEVC"));
    QCOMPARE(stn.coResol->currentText(), QString("2160p"));
    QCOMPARE(stn.tbHdr->text(), QString("HDR10"));
    QVERIFY(stn.acDynRange[1]->isChecked());
    QVERIFY(stn.acColorSpace[2]->isChecked());
    QVERIFY(!stn.acColorSpace[1]->isChecked());
    QVERIFY(!stn.acCR->isChecked());
    QVERIFY(!stn.acHdrPlus->isChecked());

    // The stream's dynamic range and flags change at once, and are saved.
    stn.acDynRange[2]->trigger();
    stn.acHdrPlus->trigger();
    const lumora::TSTNStream& video = t.tab.playlist().playList.playItems[0].stn.video[0];
    QCOMPARE(video.dynamicRangeType, std::uint8_t{2});
    QCOMPARE(video.hdrPlusFlag, std::uint8_t{1});
    QCOMPARE(stn.sgStreamEntry->cell(StnView::kAttributes, 1),
             QString("HEVC, 2160p, 23.976, Dolby Vision, BT.2020, HDR10+"));
    QCOMPARE(stn.tbHdr->text(), QString("Dolby Vision"));
    QVERIFY(stn.acDynRange[2]->isChecked());
    QVERIFY(!stn.acDynRange[1]->isChecked());
    QVERIFY(t.tab.edited());
    QVERIFY(t.tab.save());
    QVERIFY(disc.parsed("00000") == t.tab.playlist());
    QCOMPARE(disc.parsed("00000").version, std::string("0300"));
}

void PlaylistUhdTest::hevcControlsOnlyForHevc() {
    Disc disc(false);
    Tab t(disc);
    t.read("00000");
    QCOMPARE(t.tab.lMVersion->text(), QString("Version 0200"));
    StnView& stn = t.stn();
    stn.selectList(StnList::Video);
    QVERIFY(stn.coVideo->isVisible());
    QVERIFY(!stn.tbHdr->isVisible());
    // An AVC stream made HEVC offers its dynamic range, colour space and
    // flags.
    pick(stn.coVideo, stn.coVideo->findText("HEVC"));
    QCOMPARE(t.tab.playlist().playList.playItems[0].stn.video[0].codingType, std::uint8_t{0x24});
    QVERIFY(stn.tbHdr->isVisible());
    QCOMPARE(stn.tbHdr->text(), QString("SDR"));
    stn.acCR->trigger();
    stn.acColorSpace[1]->trigger();
    const lumora::TSTNStream& video = t.tab.playlist().playList.playItems[0].stn.video[0];
    QCOMPARE(video.crFlag, std::uint8_t{1});
    QCOMPARE(video.colorSpace, std::uint8_t{1});
    QCOMPARE(stn.sgStreamEntry->cell(StnView::kAttributes, 1),
             QString("HEVC, 1080p, 23.976, SDR, BT.709, CR"));
}

void PlaylistUhdTest::staticMetadataEditedFieldByField() {
    Disc disc(true);
    Tab t(disc);
    t.read("00000");
    QVERIFY(t.tab.bMHdr->isVisible());
    QVERIFY(t.tab.bMHdr->isEnabled());
    QCOMPARE(t.tab.bMHdr->toolTip(), QString("HDR static metadata: 1 entry"));
    const TMPLS before = t.tab.playlist();

    // Cancel keeps everything.
    t.metadata = [](StaticMetadataDialog& dialog) {
        dialog.seMaxCLL->setValue(1);
        return false;
    };
    t.tab.bMHdr->click();
    QCOMPARE(t.dialogTitle, QString("00000.mpls HDR static metadata"));
    QVERIFY(t.tab.playlist() == before);

    // What the dialog showed before the edits.
    struct {
        bool entryChoice = true;
        QString range;
        int whiteX = 0, maxLuminance = 0;
    } shown;
    t.metadata = [&shown](StaticMetadataDialog& dialog) {
        shown.entryChoice = dialog.cbSMEntry->isVisibleTo(&dialog);
        shown.range = dialog.coSMRange->currentText();
        shown.whiteX = dialog.seWhiteX->value();
        shown.maxLuminance = dialog.seMaxLum->value();
        dialog.sePrimaryX[2]->setValue(34000);
        dialog.seMinLum->setValue(5);
        dialog.seMaxCLL->setValue(4000);
        dialog.seMaxFALL->setValue(1200);
        pick(dialog.coSMRange, 0);
        return true;
    };
    t.tab.bMHdr->click();
    QVERIFY(!shown.entryChoice);  // one entry: nothing to choose
    QCOMPARE(shown.range, QString("HDR10"));
    QCOMPARE(shown.whiteX, 15635);
    QCOMPARE(shown.maxLuminance, 1000);
    TStaticMetadata expected = before.staticMetadata[0];
    expected.displayPrimariesX[2] = 34000;
    expected.minLuminance = 5;
    expected.maxCLL = 4000;
    expected.maxFALL = 1200;
    expected.dynamicRangeType = 0;
    QVERIFY(t.tab.playlist().staticMetadata == std::vector<TStaticMetadata>{expected});
    QVERIFY(t.tab.edited());
    QVERIFY(t.tab.save());
    const TMPLS saved = disc.parsed("00000");
    QVERIFY(saved == t.tab.playlist());
    QVERIFY(saved.staticMetadata == std::vector<TStaticMetadata>{expected});
}

void PlaylistUhdTest::staticMetadataRowOnlyWithMetadata() {
    Disc disc(true);
    Tab t(disc);
    t.read("00001");  // the menu playlist carries none
    QVERIFY(!t.tab.bMHdr->isVisible());
    t.read("00000");
    QVERIFY(t.tab.bMHdr->isVisible());

    // The dialog shows what the values stand for.
    StaticMetadataDialog dialog("x.mpls", t.tab.playlist().staticMetadata);
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    QVERIFY2(texts.contains("0.31270"), qPrintable(texts.join("|")));
    QVERIFY2(texts.contains(QString::fromUtf8("1000 cd/m\u00B2")), qPrintable(texts.join("|")));
    QVERIFY2(texts.contains(QString::fromUtf8("0.0050 cd/m\u00B2")), qPrintable(texts.join("|")));
}

QTEST_MAIN(PlaylistUhdTest)
#include "playlist_uhd_test.moc"
