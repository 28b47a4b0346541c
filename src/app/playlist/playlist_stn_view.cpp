#include "app/playlist/playlist_stn_view.h"

#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/widgets/field_helpers.h"
#include "app/widgets/string_grid.h"
#include "core/stream_values.h"
#include "playlist/languages.h"
#include "playlist/stream_coding.h"

namespace lumora::app {
namespace {

// The stream list's columns before "attrib" (row numbers and frame included)
// take this much, unless the font needs more to show their texts whole;
// "attrib" gets the rest of the grid.
constexpr int kFixedColumnsWidth = 215;
constexpr int kCellPadding = 8;
constexpr int kCountColumnWidth = 27;
// Share of the "attrib" cell each drop-down list of the edit row takes.
constexpr std::array<int, 3> kVideoShares{3, 2, 2};
constexpr std::array<int, 4> kHevcShares{5, 5, 6, 7};
constexpr std::array<int, 4> kAudioShares{4, 3, 5, 2};
constexpr int kLanguageWidth = 64;

QStringList languageItems() {
    QStringList items;
    for (const std::string_view code : languageCodes())
        items << QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    return items;
}

int languageItem(const std::string& language) {
    const auto& codes = languageCodes();
    const auto found = std::find(codes.begin(), codes.end(), language);
    return found == codes.end() ? -1 : static_cast<int>(found - codes.begin());
}

// Overlay fields take the size of the cell they cover.
void freeWidth(QWidget* w) {
    w->setMinimumWidth(0);
    w->setMaximumWidth(QWIDGETSIZE_MAX);
}

// The width a control of the edit row needs to show its text whole.
int widthNeeded(const QWidget* control) {
    if (const auto* box = qobject_cast<const QComboBox*>(control))
        return comboWidthFor(box, box->currentText());
    return control->sizeHint().width();
}

template <std::size_t N>
int neededWidth(const std::array<QWidget*, N>& controls) {
    int needed = 0;
    for (const QWidget* control : controls)
        needed += widthNeeded(control);
    return needed;
}

// Each control gets what its text needs; what the cell has beyond that is
// shared out by `shares`, the last control taking what remains.
template <std::size_t N>
void placeSideBySide(const QRect& cell, const std::array<QWidget*, N>& controls,
                     const std::array<int, N>& shares) {
    int total = 0;
    for (const int share : shares)
        total += share;
    const int spare = std::max(cell.width() - neededWidth(controls), 0);
    int left = cell.left();
    for (std::size_t i = 0; i < N; ++i) {
        const int needed = widthNeeded(controls[i]);
        const int width = i + 1 == N ? std::max(cell.right() + 1 - left, needed)
                                     : needed + spare * shares[i] / total;
        controls[i]->setGeometry(left, cell.top(), width, cell.height());
        left += width;
    }
}

}  // namespace

template <typename Change>
void StnView::writeStream(Change change) {
    if (showing_ || !document_.good) return;
    TSTNStream* s = streamOf(loaded_);
    if (s == nullptr) return;
    change(*s);
    if (loaded_.item == item_ && loaded_.list == list_) showStreamRow(loaded_.index);
    showSelectedStream();
}

StnView::StnView(PlaylistDocument& document, QWidget* parent)
    : QGroupBox("STN", parent), document_(document) {
    setObjectName("gbSTN");
    // Enter in the edit row's fields hands the focus back to the group.
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(buildCountRow());
    buildStreamGrid();
    layout->addWidget(sgStreamEntry, 1);
    buildEditRow();
    fitFixedColumns();
    connectControls();
    clear();
}

QLayout* StnView::buildCountRow() {
    sgSTN = new StringGrid(this);
    sgSTN->setObjectName("sgSTN");
    sgSTN->setToolTip("STN table (stream numbers)");
    QStringList headers{QString()};
    for (const std::string& header : stnListHeaders())
        headers << toQ(header);
    sgSTN->setHeaders(headers);
    sgSTN->setDataRows(1);
    // No number column: the seven columns are the seven lists.
    sgSTN->verticalHeader()->hide();
    sgSTN->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgSTN->setSelectionMode(QAbstractItemView::SingleSelection);
    sgSTN->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgSTN->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int col = 1; col <= kStnLists; ++col)
        sgSTN->setGridColumnWidth(col, kCountColumnWidth);
    const int frame = 2 * sgSTN->frameWidth();
    sgSTN->setFixedSize(kStnLists * kCountColumnWidth + frame,
                        sgSTN->horizontalHeader()->height() + sgSTN->rowHeight(0) + frame);

    bbInsSTN = narrowButton(this, "+", "bbInsSTN", "Insert STN item");
    bbDelSTN = narrowButton(this, "-", "bbDelSTN", "Delete STN item");
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    row->addWidget(sgSTN);
    row->addWidget(bbInsSTN, 0, Qt::AlignBottom);
    row->addWidget(bbDelSTN, 0, Qt::AlignBottom);
    row->addStretch(1);
    return row;
}

void StnView::buildStreamGrid() {
    sgStreamEntry = new StringGrid(this);
    sgStreamEntry->setObjectName("sgStreamEntry");
    sgStreamEntry->setHeaders({"", "type", "mPID", "SPid", "sCid", "sPID", "attrib"});
    sgStreamEntry->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows as high as the drop-down lists laid over them.
    sgStreamEntry->setDefaultRowHeight(sgStreamEntry->fontMetrics().height() + 8);
    sgStreamEntry->setMinimumHeight(40);
    sgStreamEntry->viewport()->installEventFilter(this);
}

// Each column before "attrib" is as wide as its header and its widest value;
// the number column takes what is left of the fixed part.
void StnView::fitFixedColumns() {
    const QFontMetrics metrics = sgStreamEntry->fontMetrics();
    const auto width = [&metrics, this](int col, const QString& value) {
        const QString header = sgStreamEntry->cell(col, 0);
        return std::max(metrics.horizontalAdvance(header), metrics.horizontalAdvance(value)) +
               kCellPadding;
    };
    const std::array<std::pair<int, QString>, 4> samples{
        {{kMainPid, "0000"}, {kSubPathId, "00"}, {kSubClipId, "00"}, {kSubPid, "0000"}}};
    // The entry type's list shows its longest item whole.
    // (The cell is a pixel narrower than its column: the grid line.)
    sgStreamEntry->setGridColumnWidth(
        kType, std::max(width(kType, QString()), widestComboItem(coEntryType) + 1));
    int fixed = 2 * sgStreamEntry->frameWidth() + sgStreamEntry->gridColumnWidth(kType);
    for (const auto& [col, value] : samples) {
        sgStreamEntry->setGridColumnWidth(col, width(col, value));
        fixed += sgStreamEntry->gridColumnWidth(col);
    }
    const int number = metrics.horizontalAdvance(QStringLiteral("000")) + kCellPadding;
    sgStreamEntry->setGridColumnWidth(0, std::max(number, kFixedColumnsWidth - fixed));
}

// The edit row lives on the stream list's viewport, so it scrolls and clips
// with the rows.
void StnView::buildEditRow() {
    QWidget* host = sgStreamEntry->viewport();
    coEntryType = listBox(host, "coEntryType", QString(), toQList(entryTypeItems()));
    heMainPID = hexField(host, "heMainPID", "PID of mainClip", 4);
    heSubPID = hexField(host, "heSubPID", "PID of subClip", 4);
    ieSubPath = numberField(host, "ieSubPath", "SubPath id", 2);
    ieSubClip = numberField(host, "ieSubClip", "subClip entry id", 2);
    coVideo = listBox(host, "coVideo", QString(), toQList(videoCodingItems()));
    coResol = listBox(host, "coResol", QString(), toQList(videoFormatItems()));
    coFrmRate = listBox(host, "coFrmRate", QString(), toQList(frameRateItems()));
    buildHdrButton(host);
    coAudio = listBox(host, "coAudio", QString(), toQList(audioCodingItems()));
    coAuType = listBox(host, "coAuType", QString(), toQList(presentationTypeItems()));
    coFreq = listBox(host, "coFreq", QString(), toQList(samplingFrequencyItems()));
    coLang = listBox(host, "coLang", QString(), languageItems());
    coLang->setMaxVisibleItems(20);
    for (QWidget* field :
         std::initializer_list<QWidget*>{heMainPID, heSubPID, ieSubPath, ieSubClip})
        freeWidth(field);
}

// The menu: the dynamic ranges, the colour spaces (one of each checked), then
// the two flags.
void StnView::buildHdrButton(QWidget* host) {
    tbHdr = new QToolButton(host);
    tbHdr->setObjectName("tbHdr");
    tbHdr->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(tbHdr);
    const auto choices = [menu](const QString& section, const std::vector<std::string>& items,
                                std::vector<QAction*>& actions) {
        menu->addSection(section);
        auto* group = new QActionGroup(menu);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (const std::string& item : items) {
            QAction* action = menu->addAction(toQ(item));
            action->setCheckable(true);
            group->addAction(action);
            actions.push_back(action);
        }
    };
    choices("Dynamic range", dynamicRangeItems(), acDynRange);
    choices("Colour space", colorSpaceItems(), acColorSpace);
    menu->addSeparator();
    acCR = menu->addAction("CR");
    acHdrPlus = menu->addAction("HDR10+");
    for (QAction* flag : {acCR, acHdrPlus})
        flag->setCheckable(true);
    tbHdr->setMenu(menu);
}

// `triggered` comes from the user only.
void StnView::connectHdrMenu() {
    for (std::size_t i = 0; i < acDynRange.size(); ++i) {
        connect(acDynRange[i], &QAction::triggered, this, [this, i] {
            writeStream([i](TSTNStream& s) { s.dynamicRangeType = static_cast<std::uint8_t>(i); });
        });
    }
    for (std::size_t i = 0; i < acColorSpace.size(); ++i) {
        connect(acColorSpace[i], &QAction::triggered, this, [this, i] {
            writeStream([i](TSTNStream& s) { s.colorSpace = static_cast<std::uint8_t>(i); });
        });
    }
    connect(acCR, &QAction::triggered, this,
            [this](bool on) { writeStream([on](TSTNStream& s) { s.crFlag = on ? 1 : 0; }); });
    connect(acHdrPlus, &QAction::triggered, this,
            [this](bool on) { writeStream([on](TSTNStream& s) { s.hdrPlusFlag = on ? 1 : 0; }); });
}

// A value outside a list checks none of its entries.
void StnView::showHdr(const TSTNStream& s) {
    for (std::size_t i = 0; i < acDynRange.size(); ++i)
        acDynRange[i]->setChecked(i == s.dynamicRangeType);
    for (std::size_t i = 0; i < acColorSpace.size(); ++i)
        acColorSpace[i]->setChecked(i == s.colorSpace);
    acCR->setChecked(s.crFlag != 0);
    acHdrPlus->setChecked(s.hdrPlusFlag != 0);
    tbHdr->setText(toQ(valueText(dynamicRangeItems(), s.dynamicRangeType)));
    tbHdr->setToolTip(
        "Dynamic range, colour space, CR and HDR10+: " +
        toQ(hevcAttributesText(s.dynamicRangeType, s.colorSpace, s.crFlag, s.hdrPlusFlag)));
}

void StnView::connectControls() {
    connect(sgSTN, &QTableWidget::currentCellChanged, this,
            [this](int, int col, int, int previousCol) {
                if (col != previousCol) listChosen(col);
            });
    connect(sgStreamEntry, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (row != previousRow) streamRowChosen(row + 1);
            });
    connect(sgStreamEntry, &StringGrid::insertPressed, this, &StnView::insertStream);
    connect(sgStreamEntry, &StringGrid::deletePressed, this, &StnView::deleteStream);
    connect(bbInsSTN, &QPushButton::clicked, this, &StnView::insertStream);
    connect(bbDelSTN, &QPushButton::clicked, this, &StnView::deleteStream);
    connect(sgStreamEntry->horizontalHeader(), &QHeaderView::sectionResized, this,
            &StnView::placeEditRow);
    connect(sgStreamEntry->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &StnView::placeEditRow);

    // `activated` comes from the user only.
    connect(coEntryType, &QComboBox::activated, this, [this](int item) {
        writeStream([item](TSTNStream& s) { s.entryType = static_cast<std::uint8_t>(item); });
    });
    connect(coVideo, &QComboBox::activated, this, [this](int item) {
        writeStream([item](TSTNStream& s) { s.codingType = videoCodingForItem(item); });
    });
    connect(coResol, &QComboBox::activated, this, [this](int item) {
        writeStream([item](TSTNStream& s) { s.videoFormat = static_cast<std::uint8_t>(item); });
    });
    connect(coFrmRate, &QComboBox::activated, this, [this](int item) {
        writeStream([item](TSTNStream& s) { s.frameRate = static_cast<std::uint8_t>(item); });
    });
    connectHdrMenu();
    connect(coAudio, &QComboBox::activated, this, [this](int item) {
        writeStream([item](TSTNStream& s) { s.codingType = audioCodingForItem(item); });
    });
    connect(coAuType, &QComboBox::activated, this, [this](int item) {
        writeStream(
            [item](TSTNStream& s) { s.presentationType = static_cast<std::uint8_t>(item); });
    });
    connect(coFreq, &QComboBox::activated, this, [this](int item) {
        writeStream(
            [item](TSTNStream& s) { s.samplingFrequency = static_cast<std::uint8_t>(item); });
    });
    connect(coLang, &QComboBox::activated, this, [this](int item) {
        const std::string code(languageCodes()[static_cast<std::size_t>(item)]);
        writeStream([&code](TSTNStream& s) { s.language = code; });
    });

    // The fields write what the user typed when they are left (or with
    // Enter).
    connectField(heMainPID,
                 [](TSTNStream& s, std::uint32_t v) { s.mainPid = static_cast<std::uint16_t>(v); });
    connectField(heSubPID,
                 [](TSTNStream& s, std::uint32_t v) { s.subPid = static_cast<std::uint16_t>(v); });
    connectField(ieSubPath, [](TSTNStream& s, std::uint32_t v) {
        s.subPathId = static_cast<std::uint8_t>(v);
    });
    connectField(ieSubClip, [](TSTNStream& s, std::uint32_t v) {
        s.subClipEntryId = static_cast<std::uint8_t>(v);
    });
    for (QLineEdit* field : {heMainPID, heSubPID, ieSubPath, ieSubClip}) {
        connect(field, &QLineEdit::returnPressed, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}

void StnView::connectField(QLineEdit* field, void (*store)(TSTNStream&, std::uint32_t)) {
    const bool hex = field == heMainPID || field == heSubPID;
    connect(field, &QLineEdit::editingFinished, this, [this, field, store, hex] {
        if (!field->isModified()) return;
        const std::uint32_t value = hex ? hexOf(*field) : numberOf(*field);
        writeStream([store, value](TSTNStream& s) { store(s, value); });
    });
}

bool StnView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgStreamEntry->viewport() && event->type() == QEvent::Resize) {
        fitAttributeColumn();
        placeEditRow();
    }
    return QGroupBox::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Showing

TSTN* StnView::stn() const {
    auto& items = document_.playlist.playList.playItems;
    if (item_ < 0 || item_ >= static_cast<int>(items.size())) return nullptr;
    return &items[static_cast<std::size_t>(item_)].stn;
}

TSTNStream* StnView::streamOf(const StreamRef& ref) const {
    auto& items = document_.playlist.playList.playItems;
    if (ref.item < 0 || ref.item >= static_cast<int>(items.size()) || ref.index < 0) return nullptr;
    TSTN& table = items[static_cast<std::size_t>(ref.item)].stn;
    if (ref.index >= static_cast<int>(stnListCount(table, ref.list))) return nullptr;
    return &stnStream(table, ref.list, static_cast<std::size_t>(ref.index));
}

StnView::Kind StnView::kindOf(StnList list) {
    switch (list) {
        case StnList::Video:
        case StnList::SecondaryVideo:
            return Kind::Video;
        case StnList::Audio:
        case StnList::SecondaryAudio:
            return Kind::Audio;
        default:
            return Kind::Graphics;
    }
}

// The audio, PG and IG lists show even when empty, since streams can be
// inserted into them; the others only when they hold streams.
bool StnView::listShown() const {
    const TSTN* table = stn();
    if (table == nullptr) return false;
    switch (list_) {
        case StnList::Audio:
        case StnList::Pg:
        case StnList::Ig:
            return true;
        default:
            return stnListCount(*table, list_) > 0;
    }
}

int StnView::selectedStream() const {
    const TSTN* table = stn();
    if (table == nullptr || !listShown()) return -1;
    const int count = static_cast<int>(stnListCount(*table, list_));
    const int row = sgStreamEntry->gridRow();
    return count == 0 ? -1 : std::clamp(row, 1, count) - 1;
}

void StnView::clear() {
    item_ = -1;
    showing_ = true;
    sgSTN->clearGrid();
    showing_ = false;
    showList();
}

void StnView::showPlayItem(int item) {
    item_ = item;
    showCounts();
    showList();
}

void StnView::showCounts() {
    const TSTN* table = stn();
    showing_ = true;
    if (table == nullptr) {
        sgSTN->clearGrid();
    } else {
        const auto cells = stnCountCells(*table);
        for (int i = 0; i < kStnLists; ++i)
            sgSTN->setCell(i + 1, 1, toQ(cells[static_cast<std::size_t>(i)]));
        sgSTN->setEnabled(true);
        sgSTN->setGridCursor(static_cast<int>(list_) + 1, 1);
    }
    showing_ = false;
}

void StnView::selectList(StnList list) {
    list_ = list;
    showing_ = true;
    sgSTN->setGridCursor(static_cast<int>(list) + 1, 1);
    showing_ = false;
    showList();
}

void StnView::listChosen(int col) {
    if (showing_ || col < 0 || col >= kStnLists) return;
    list_ = static_cast<StnList>(col);
    showList();
}

void StnView::showList() {
    const TSTN* table = stn();
    const std::size_t count = listShown() ? stnListCount(*table, list_) : 0;
    const int row =
        std::clamp(sgStreamEntry->gridRow(), 1, std::max<int>(1, static_cast<int>(count)));
    showing_ = true;
    sizeGrid(sgStreamEntry, count);
    for (std::size_t i = 0; i < count; ++i)
        showStreamRow(static_cast<int>(i));
    if (count > 0) selectGridRow(sgStreamEntry, row);
    showing_ = false;
    enableButtons();
    showSelectedStream();
}

void StnView::showStreamRow(int index) {
    const TSTN* table = stn();
    if (table == nullptr) return;
    const auto i = static_cast<std::size_t>(index);
    showRow(sgStreamEntry, index + 1, stnStreamCells(list_, i, stnStream(*table, list_, i)));
}

void StnView::selectStream(int index) {
    showing_ = true;
    selectGridRow(sgStreamEntry, index + 1);
    showing_ = false;
    showSelectedStream();
}

void StnView::streamRowChosen(int row) {
    if (showing_ || row < 1) return;
    showSelectedStream();
}

void StnView::enableButtons() {
    const TSTN* table = stn();
    const bool editable = document_.good && table != nullptr;
    bbInsSTN->setEnabled(editable && canInsertStream(*table, list_));
    bbDelSTN->setEnabled(editable && canDeleteStream(*table, list_));
}

void StnView::hideEditRow() {
    showEditRow({});
}

// Hides the controls the stream does not use and shows the others.  A field
// that stays keeps the focus and the cursor.
void StnView::showEditRow(const std::vector<QWidget*>& shown) {
    showing_ = true;  // a field losing the focus this way has nothing to write
    for (QWidget* w : editRowControls()) {
        if (std::find(shown.begin(), shown.end(), w) == shown.end()) w->hide();
    }
    showing_ = false;
    fitAttributeColumn();
    placeEditRow();
    for (QWidget* w : shown) {
        w->setEnabled(document_.good);
        w->show();
    }
}

std::vector<QWidget*> StnView::editRowControls() const {
    return {coEntryType, heMainPID, ieSubPath, ieSubClip, heSubPID, coVideo, coResol,
            coFrmRate,   tbHdr,     coAudio,   coAuType,  coFreq,   coLang};
}

// The controls of a stream: the entry type and the fields its type uses, then
// the attribute lists of its list's kind.
std::vector<QWidget*> StnView::editRowFor(const TSTNStream& s) const {
    std::vector<QWidget*> shown{coEntryType};
    if (s.entryType == kEntryPlayItem || s.entryType == kEntryInMuxPip) shown.push_back(heMainPID);
    if (s.entryType == kEntrySubPath || s.entryType == kEntryInMuxPip) shown.push_back(ieSubPath);
    if (s.entryType == kEntrySubPath) shown.insert(shown.end(), {ieSubClip, heSubPID});
    switch (kindOf(list_)) {
        case Kind::Video:
            shown.insert(shown.end(), {coVideo, coResol, coFrmRate});
            if (s.codingType == kHevcCoding) shown.push_back(tbHdr);
            break;
        case Kind::Audio:
            shown.insert(shown.end(), {coAudio, coAuType, coFreq, coLang});
            break;
        case Kind::Graphics:
            shown.push_back(coLang);
            break;
    }
    return shown;
}

void StnView::showSelectedStream() {
    loaded_ = StreamRef{item_, list_, selectedStream()};
    const TSTNStream* s = streamOf(loaded_);
    if (s == nullptr) {
        hideEditRow();
        return;
    }
    showing_ = true;
    showItem(coEntryType, s->entryType);
    showHex(heMainPID, s->mainPid, 4);
    showHex(heSubPID, s->subPid, 4);
    showNumber(ieSubPath, s->subPathId);
    showNumber(ieSubClip, s->subClipEntryId);
    showItem(coVideo, videoCodingItem(s->codingType));
    showItem(coResol, s->videoFormat);
    showItem(coFrmRate, s->frameRate);
    showHdr(*s);
    showItem(coAudio, audioCodingItem(s->codingType));
    showItem(coAuType, s->presentationType);
    showItem(coFreq, s->samplingFrequency);
    showItem(coLang, languageItem(s->language));
    showHints();
    showing_ = false;
    showEditRow(editRowFor(*s));
}

void StnView::showHints() {
    const TSTNStream* s = streamOf(loaded_);
    if (s == nullptr) return;
    coEntryType->setToolTip(toQ(entryTypeHint(s->entryType)));
    coVideo->setToolTip(toQ(videoCodingHint(coVideo->currentIndex())));
    coAudio->setToolTip(toQ(audioCodingHint(coAudio->currentIndex())));
    // Presentation types without a hint leave the one shown before.
    if (const std::string hint = presentationTypeHint(s->presentationType); !hint.empty())
        coAuType->setToolTip(toQ(hint));
}

// "attrib" takes the rest of the grid, or what the shown lists need to show
// their texts whole when that is more (the grid then scrolls sideways).
void StnView::fitAttributeColumn() {
    int fixed = 0;
    for (int col = kType; col < kAttributes; ++col)
        fixed += sgStreamEntry->gridColumnWidth(col);
    const int rest = sgStreamEntry->viewport()->width() - fixed;
    sgStreamEntry->setGridColumnWidth(kAttributes, std::max({rest, 60, neededAttributesWidth()}));
}

int StnView::neededAttributesWidth() const {
    if (streamOf(loaded_) == nullptr) return 0;
    switch (kindOf(loaded_.list)) {
        case Kind::Video:
            if (streamOf(loaded_)->codingType == kHevcCoding)
                return neededWidth<4>({coVideo, coResol, coFrmRate, tbHdr});
            return neededWidth<3>({coVideo, coResol, coFrmRate});
        case Kind::Audio:
            return neededWidth<4>({coAudio, coAuType, coFreq, coLang});
        case Kind::Graphics:
            return std::max(kLanguageWidth, neededWidth<1>({coLang}));
    }
    return 0;
}

void StnView::placeEditRow() {
    const int row = sgStreamEntry->gridRow();
    if (row < 1 || loaded_.index < 0) return;
    const auto cell = [this, row](int col) {
        return sgStreamEntry->visualRect(sgStreamEntry->model()->index(row - 1, col - 1));
    };
    coEntryType->setGeometry(cell(kType));
    heMainPID->setGeometry(cell(kMainPid));
    ieSubPath->setGeometry(cell(kSubPathId));
    ieSubClip->setGeometry(cell(kSubClipId));
    heSubPID->setGeometry(cell(kSubPid));
    const QRect attributes = cell(kAttributes);
    switch (kindOf(loaded_.list)) {
        case Kind::Video: {
            const TSTNStream* s = streamOf(loaded_);
            if (s != nullptr && s->codingType == kHevcCoding) {
                placeSideBySide<4>(attributes, {coVideo, coResol, coFrmRate, tbHdr}, kHevcShares);
            } else {
                placeSideBySide<3>(attributes, {coVideo, coResol, coFrmRate}, kVideoShares);
            }
            break;
        }
        case Kind::Audio:
            placeSideBySide<4>(attributes, {coAudio, coAuType, coFreq, coLang}, kAudioShares);
            break;
        case Kind::Graphics:
            coLang->setGeometry(
                attributes.left(), attributes.top(),
                std::min(std::max(kLanguageWidth, neededWidth<1>({coLang})), attributes.width()),
                attributes.height());
            break;
    }
}

// ---------------------------------------------------------------------------
// Insert and delete

// The new stream follows the selected one (or starts an empty list).
void StnView::insertStream() {
    if (!document_.good || stn() == nullptr) return;
    const int at = selectedStream() + 1;
    if (!lumora::insertStream(document_.playlist, static_cast<std::size_t>(item_), list_,
                              static_cast<std::size_t>(at)))
        return;
    showCounts();
    showList();
    selectStream(at);
}

// The selection moves up one row, unless it was on the first.
void StnView::deleteStream() {
    const int index = selectedStream();
    if (!document_.good || index < 0) return;
    if (!lumora::deleteStream(document_.playlist, static_cast<std::size_t>(item_), list_,
                              static_cast<std::size_t>(index)))
        return;
    showCounts();
    showList();
    if (selectedStream() >= 0) selectStream(std::max(index - 1, 0));
}

}  // namespace lumora::app
