#include "app/widgets/splitter_shares.h"

#include <QEvent>
#include <QSplitter>
#include <algorithm>

namespace lumora::app {

SplitterShares::SplitterShares(QSplitter* splitter) : QObject(splitter), splitter_(splitter) {
    splitter->installEventFilter(this);
    connect(splitter, &QSplitter::splitterMoved, this, [this] { shares_ = splitter_->sizes(); });
}

void SplitterShares::setShares(const QList<int>& shares) {
    if (shares.size() != splitter_->count()) return;
    shares_ = shares;
    apply();
}

QList<int> SplitterShares::sharesScaledTo(int total) const {
    long long sum = 0;
    for (const int share : shares_)
        sum += share;
    if (sum <= 0) return shares_;
    QList<int> scaled;
    for (const int share : shares_)
        scaled << static_cast<int>((share * static_cast<long long>(total) + sum / 2) / sum);
    return scaled;
}

// The splitter keeps the shares itself while it has a length; applying them
// again at each resize undoes what the panes' least sizes took from them
// while the splitter was small (or not yet laid out).
bool SplitterShares::eventFilter(QObject* watched, QEvent* event) {
    if (watched == splitter_) {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Show:
                apply();
                break;
            case QEvent::LayoutRequest:
                // A pane's contents changed its least size: the splitter lays
                // its panes out anew first, then the shares are applied again.
                QMetaObject::invokeMethod(this, &SplitterShares::apply, Qt::QueuedConnection);
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SplitterShares::apply() {
    const int length =
        splitter_->orientation() == Qt::Horizontal ? splitter_->width() : splitter_->height();
    if (shares_.size() != splitter_->count() || !splitter_->isVisible() || length <= 0) return;
    // Scaled here: the splitter raises a size below its pane's least size
    // before it scales, which would distort small shares.
    const int handles = (splitter_->count() - 1) * splitter_->handleWidth();
    splitter_->setSizes(sharesScaledTo(std::max(length - handles, 0)));
}

}  // namespace lumora::app
