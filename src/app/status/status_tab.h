// The "S&tatus" tab: the message log with its "Clear" button, the register
// buttons (the two register dumps into the log and the reset of the register
// file), and "Check disc" with its findings below the log.
#pragma once

#include <QWidget>

class QPushButton;

namespace lumora::app {

class CheckView;
class LogView;

class StatusTab : public QWidget {
    Q_OBJECT
public:
    explicit StatusTab(QWidget* parent = nullptr);

    LogView* reMessage;
    QPushButton* bClear;
    QPushButton* bPSRs;
    QPushButton* bGPRs;
    QPushButton* bResetRegs;
    CheckView* checkView;
};

}  // namespace lumora::app
