// "Check disc" on the Status tab: the disc consistency check of the BDMV
// folder, with progress and Cancel through the window's reporter, and its
// findings in a grid (severity, rule, file, place, message).  A double click
// on a finding asks the window to open the file on its tab at the place.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "check/finding.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace lumora {
class Reporter;
}

namespace lumora::app {

class StringGrid;

struct CheckContext {
    Reporter* reporter = nullptr;
    // The BDMV folder text to check ("" when none is chosen) and whether it
    // uses 8.3 names.
    std::function<QString()> folder;
    std::function<bool()> use83;
    // Files on disk are checked: edits not saved yet are not part of it.
    std::function<bool()> unsavedEdits;
};

class CheckView : public QWidget {
    Q_OBJECT
public:
    explicit CheckView(QWidget* parent = nullptr);

    void setContext(CheckContext context);
    // Runs the check and shows its findings; the log keeps its summary line.
    void runCheck();
    // No findings shown (a new folder was read).
    void clear();
    const std::vector<Finding>& findings() const { return findings_; }

    QPushButton* bCheckDisc;
    QCheckBox* cbCheckMenus;
    QLabel* lFindings;
    StringGrid* sgFindings;

signals:
    void findingActivated(const lumora::Finding& finding);

private:
    void showFindings();

    CheckContext context_;
    std::vector<Finding> findings_;
};

}  // namespace lumora::app
