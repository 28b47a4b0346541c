// The HDR static metadata of an Ultra HD playlist, field by field: for each
// entry the dynamic range, the mastering display's three primaries and white
// point, its maximum and minimum luminance, MaxCLL and MaxFALL.  The fields
// take the raw values of the file; beside each, what the value stands for.
// The dialog works on its own copy; the owner takes entries() after OK.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "playlist/playlist_file.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace lumora::app {

class StaticMetadataDialog : public QDialog {
    Q_OBJECT
public:
    StaticMetadataDialog(const QString& titlePrefix, std::vector<TStaticMetadata> entries,
                         QWidget* parent = nullptr);

    const std::vector<TStaticMetadata>& entries() const { return entries_; }
    // The entry the fields show (0-based).
    int shownEntry() const { return entry_; }
    void showEntry(int entry);

    QComboBox* cbSMEntry;  // the entry shown; only with more than one entry
    QComboBox* coSMRange;
    std::array<QSpinBox*, 3> sePrimaryX{};
    std::array<QSpinBox*, 3> sePrimaryY{};
    QSpinBox* seWhiteX;
    QSpinBox* seWhiteY;
    QSpinBox* seMaxLum;
    QSpinBox* seMinLum;
    QSpinBox* seMaxCLL;
    QSpinBox* seMaxFALL;

private:
    TStaticMetadata& shown() { return entries_[static_cast<std::size_t>(entry_)]; }
    QSpinBox* valueField(const QString& name, const QString& hint);
    QLayout* buildDisplayGrid();
    QLayout* buildLightLevels();
    // The spin box writes the field `field` picks from the shown entry.
    void connectField(QSpinBox* box, std::uint16_t& (*field)(TStaticMetadata&));
    void showValues();
    void showMeanings();

    std::vector<TStaticMetadata> entries_;
    int entry_ = 0;
    bool showing_ = false;
    std::array<QLabel*, 3> lPrimaryX_{};
    std::array<QLabel*, 3> lPrimaryY_{};
    QLabel* lWhiteX_ = nullptr;
    QLabel* lWhiteY_ = nullptr;
    QLabel* lMaxLum_ = nullptr;
    QLabel* lMinLum_ = nullptr;
};

}  // namespace lumora::app
