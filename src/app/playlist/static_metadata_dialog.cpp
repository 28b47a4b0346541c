#include "app/playlist/static_metadata_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/widgets/field_helpers.h"
#include "core/stream_values.h"
#include "playlist/playlist_rows.h"

namespace lumora::app {
namespace {

constexpr int kMaxValue = 0xFFFF;

QLabel* meaningLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0.0000 cd/m__")));
    return label;
}

}  // namespace

StaticMetadataDialog::StaticMetadataDialog(const QString& titlePrefix,
                                           std::vector<TStaticMetadata> entries, QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)) {
    setObjectName("fStaticMetadata");
    setWindowTitle(titlePrefix + " HDR static metadata");
    auto* layout = new QVBoxLayout(this);

    cbSMEntry = listBox(this, "cbSMEntry", "Static metadata entry");
    for (std::size_t i = 0; i < entries_.size(); ++i)
        cbSMEntry->addItem(QStringLiteral("Entry %1").arg(i));
    cbSMEntry->setVisible(entries_.size() > 1);
    layout->addWidget(cbSMEntry, 0, Qt::AlignLeft);

    auto* range = new QFormLayout;
    coSMRange =
        listBox(this, "coSMRange", "Dynamic range of the entry", toQList(dynamicRangeItems()));
    range->addRow("Dynamic range", coSMRange);
    layout->addLayout(range);
    layout->addLayout(buildDisplayGrid());
    layout->addLayout(buildLightLevels());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(cbSMEntry, &QComboBox::activated, this, &StaticMetadataDialog::showEntry);
    connect(coSMRange, &QComboBox::activated, this, [this](int item) {
        if (showing_ || entries_.empty() || item < 0) return;
        shown().dynamicRangeType = static_cast<std::uint8_t>(item);
    });
    showEntry(0);
}

QSpinBox* StaticMetadataDialog::valueField(const QString& name, const QString& hint) {
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setRange(0, kMaxValue);
    return box;
}

// The primaries and the white point: x and y in the file's units of 0.00002,
// each with its chromaticity beside it.
QLayout* StaticMetadataDialog::buildDisplayGrid() {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Mastering display", this), 0, 0);
    grid->addWidget(new QLabel("x", this), 0, 1, 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel("y", this), 0, 3, 1, 2, Qt::AlignHCenter);
    for (std::size_t i = 0; i < sePrimaryX.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const QString number = QString::number(i);
        grid->addWidget(new QLabel("Primary " + number, this), row, 0);
        sePrimaryX[i] = valueField("sePrimaryX" + number, "x of primary " + number + " (0.00002)");
        sePrimaryY[i] = valueField("sePrimaryY" + number, "y of primary " + number + " (0.00002)");
        lPrimaryX_[i] = meaningLabel(this);
        lPrimaryY_[i] = meaningLabel(this);
        grid->addWidget(sePrimaryX[i], row, 1);
        grid->addWidget(lPrimaryX_[i], row, 2);
        grid->addWidget(sePrimaryY[i], row, 3);
        grid->addWidget(lPrimaryY_[i], row, 4);
        connect(sePrimaryX[i], &QSpinBox::valueChanged, this, [this, i](int value) {
            if (showing_ || entries_.empty()) return;
            shown().displayPrimariesX[i] = static_cast<std::uint16_t>(value);
            showMeanings();
        });
        connect(sePrimaryY[i], &QSpinBox::valueChanged, this, [this, i](int value) {
            if (showing_ || entries_.empty()) return;
            shown().displayPrimariesY[i] = static_cast<std::uint16_t>(value);
            showMeanings();
        });
    }
    const int white = static_cast<int>(sePrimaryX.size()) + 1;
    grid->addWidget(new QLabel("White point", this), white, 0);
    seWhiteX = valueField("seWhiteX", "x of the white point (0.00002)");
    seWhiteY = valueField("seWhiteY", "y of the white point (0.00002)");
    lWhiteX_ = meaningLabel(this);
    lWhiteY_ = meaningLabel(this);
    grid->addWidget(seWhiteX, white, 1);
    grid->addWidget(lWhiteX_, white, 2);
    grid->addWidget(seWhiteY, white, 3);
    grid->addWidget(lWhiteY_, white, 4);
    connectField(seWhiteX, [](TStaticMetadata& m) -> std::uint16_t& { return m.whitePointX; });
    connectField(seWhiteY, [](TStaticMetadata& m) -> std::uint16_t& { return m.whitePointY; });
    return grid;
}

QLayout* StaticMetadataDialog::buildLightLevels() {
    auto* grid = new QGridLayout;
    seMaxLum = valueField("seMaxLum", "Maximum display mastering luminance (cd/m\u00B2)");
    seMinLum = valueField("seMinLum", "Minimum display mastering luminance (0.0001 cd/m\u00B2)");
    seMaxCLL = valueField("seMaxCLL", "Maximum content light level (cd/m\u00B2)");
    seMaxFALL = valueField("seMaxFALL", "Maximum frame-average light level (cd/m\u00B2)");
    lMaxLum_ = meaningLabel(this);
    lMinLum_ = meaningLabel(this);
    grid->addWidget(new QLabel("Max. luminance", this), 0, 0);
    grid->addWidget(seMaxLum, 0, 1);
    grid->addWidget(lMaxLum_, 0, 2);
    grid->addWidget(new QLabel("Min. luminance", this), 1, 0);
    grid->addWidget(seMinLum, 1, 1);
    grid->addWidget(lMinLum_, 1, 2);
    grid->addWidget(new QLabel("MaxCLL", this), 2, 0);
    grid->addWidget(seMaxCLL, 2, 1);
    grid->addWidget(new QLabel("MaxFALL", this), 3, 0);
    grid->addWidget(seMaxFALL, 3, 1);
    grid->setColumnStretch(3, 1);
    connectField(seMaxLum, [](TStaticMetadata& m) -> std::uint16_t& { return m.maxLuminance; });
    connectField(seMinLum, [](TStaticMetadata& m) -> std::uint16_t& { return m.minLuminance; });
    connectField(seMaxCLL, [](TStaticMetadata& m) -> std::uint16_t& { return m.maxCLL; });
    connectField(seMaxFALL, [](TStaticMetadata& m) -> std::uint16_t& { return m.maxFALL; });
    return grid;
}

void StaticMetadataDialog::connectField(QSpinBox* box, std::uint16_t& (*field)(TStaticMetadata&)) {
    connect(box, &QSpinBox::valueChanged, this, [this, field](int value) {
        if (showing_ || entries_.empty()) return;
        field(shown()) = static_cast<std::uint16_t>(value);
        showMeanings();
    });
}

void StaticMetadataDialog::showEntry(int entry) {
    if (entries_.empty()) return;
    entry_ = std::clamp(entry, 0, static_cast<int>(entries_.size()) - 1);
    showing_ = true;
    cbSMEntry->setCurrentIndex(entry_);
    showValues();
    showing_ = false;
    showMeanings();
}

void StaticMetadataDialog::showValues() {
    const TStaticMetadata& m = shown();
    showItem(coSMRange, m.dynamicRangeType);
    for (std::size_t i = 0; i < sePrimaryX.size(); ++i) {
        sePrimaryX[i]->setValue(m.displayPrimariesX[i]);
        sePrimaryY[i]->setValue(m.displayPrimariesY[i]);
    }
    seWhiteX->setValue(m.whitePointX);
    seWhiteY->setValue(m.whitePointY);
    seMaxLum->setValue(m.maxLuminance);
    seMinLum->setValue(m.minLuminance);
    seMaxCLL->setValue(m.maxCLL);
    seMaxFALL->setValue(m.maxFALL);
}

void StaticMetadataDialog::showMeanings() {
    const TStaticMetadata& m = shown();
    for (std::size_t i = 0; i < lPrimaryX_.size(); ++i) {
        lPrimaryX_[i]->setText(toQ(chromaticityText(m.displayPrimariesX[i])));
        lPrimaryY_[i]->setText(toQ(chromaticityText(m.displayPrimariesY[i])));
    }
    lWhiteX_->setText(toQ(chromaticityText(m.whitePointX)));
    lWhiteY_->setText(toQ(chromaticityText(m.whitePointY)));
    lMaxLum_->setText(toQ(maxLuminanceText(m.maxLuminance)));
    lMinLum_->setText(toQ(minLuminanceText(m.minLuminance)));
}

}  // namespace lumora::app
