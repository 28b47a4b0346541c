// The panes of a splitter kept at shares of its length: shares set from the
// settings or by the program, or made by the user moving a handle, hold as
// the window grows or shrinks, whatever length the splitter had when they
// were set.
#pragma once

#include <QList>
#include <QObject>

class QSplitter;

namespace lumora::app {

class SplitterShares : public QObject {
    Q_OBJECT
public:
    explicit SplitterShares(QSplitter* splitter);

    // One share per pane (any unit: the splitter scales them to its
    // length); a list of another length is ignored.
    void setShares(const QList<int>& shares);
    // The shares in effect: the last set or made by the user; empty until
    // either happened.
    QList<int> shares() const { return shares_; }
    // The shares scaled so that they add up to `total`.
    QList<int> sharesScaledTo(int total) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QSplitter* splitter_;
    QList<int> shares_;
};

}  // namespace lumora::app
