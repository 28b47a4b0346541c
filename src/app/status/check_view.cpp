#include "app/status/check_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/string_grid.h"
#include "app/widgets/widget_helpers.h"
#include "check/disc_check.h"
#include "core/report.h"

namespace lumora::app {
namespace {

enum Column { kSeverity = 1, kRule, kFile, kPlace, kMessage };

QColor severityColour(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return QColor(255, 0, 0);
        case Severity::Warning:
            return QColor(255, 170, 0);
        case Severity::Note:
            return QColor(0, 0, 255);
    }
    return {};
}

}  // namespace

CheckView::CheckView(QWidget* parent) : QWidget(parent) {
    setObjectName("pCheckDisc");
    bCheckDisc = button(this, "Check &disc", "bCheckDisc",
                        "Check every cross-reference of the BDMV folder's files on disk");
    cbCheckMenus = new QCheckBox("with IG menus", this);
    cbCheckMenus->setObjectName("cbCheckMenus");
    cbCheckMenus->setToolTip(
        "Also take the IG menus out of the clips' stream files and check them (reads those "
        "stream files whole)");
    lFindings = new QLabel(this);
    lFindings->setObjectName("lFindings");
    sgFindings = new StringGrid(this);
    sgFindings->setObjectName("sgFindings");
    sgFindings->setToolTip("Findings of the disc check (Double click: open the file at the place)");
    sgFindings->setHeaders({"", "severity", "rule", "file", "place", "message"});
    sgFindings->clearGrid();
    sgFindings->setGridColumnWidth(kSeverity, 60);
    sgFindings->setGridColumnWidth(kRule, 190);
    sgFindings->setGridColumnWidth(kFile, 180);
    sgFindings->setGridColumnWidth(kPlace, 180);
    sgFindings->setGridColumnWidth(kMessage, 900);

    auto* controls = new QHBoxLayout;
    controls->addWidget(bCheckDisc);
    controls->addWidget(cbCheckMenus);
    controls->addWidget(lFindings, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addWidget(sgFindings, 1);

    connect(bCheckDisc, &QPushButton::clicked, this, &CheckView::runCheck);
    connect(sgFindings, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && static_cast<std::size_t>(row) < findings_.size())
            emit findingActivated(findings_[static_cast<std::size_t>(row)]);
    });
}

void CheckView::setContext(CheckContext context) {
    context_ = std::move(context);
}

void CheckView::clear() {
    findings_.clear();
    sgFindings->clearGrid();
    lFindings->clear();
}

void CheckView::runCheck() {
    if (context_.reporter == nullptr || !context_.folder) return;
    Reporter& reporter = *context_.reporter;
    const QString folder = context_.folder();
    if (folder.isEmpty()) {
        reporter.slog("Choose a BDMV folder first.", 1);
        return;
    }
    if (context_.unsavedEdits && context_.unsavedEdits()) {
        reporter.log("Check disc reads the files on disk: edits not saved yet are not checked.");
    }
    CheckOptions options;
    options.menus = cbCheckMenus->isChecked();
    bCheckDisc->setEnabled(false);
    clear();
    reporter.slog("Checking " + folder.toStdString(), 0);
    const CheckResult result =
        checkDisc(folder.toStdString(), context_.use83 && context_.use83(), options, reporter);
    findings_ = result.findings;
    showFindings();
    reporter.log(checkSummary(result));
    lFindings->setText(QString::fromStdString(checkSummary(result)));
    reporter.slogR();
    bCheckDisc->setEnabled(true);
}

void CheckView::showFindings() {
    if (findings_.empty()) {
        sgFindings->clearGrid();
        return;
    }
    sgFindings->setEnabled(true);
    sgFindings->setDataRows(static_cast<int>(findings_.size()));
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const std::vector<std::string> cells = findingCells(findings_[i]);
        sgFindings->setRowNumber(row, QString::number(row));
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const int col = static_cast<int>(c) + 1;
            sgFindings->setCell(col, row, QString::fromStdString(cells[c]));
        }
        if (QTableWidgetItem* severity = sgFindings->item(row - 1, kSeverity - 1)) {
            severity->setForeground(severityColour(findings_[i].severity));
        }
        if (QTableWidgetItem* message = sgFindings->item(row - 1, kMessage - 1)) {
            message->setToolTip(QString::fromStdString(findingText(findings_[i])));
        }
    }
    sgFindings->setGridCursor(kSeverity, 1);
}

}  // namespace lumora::app
