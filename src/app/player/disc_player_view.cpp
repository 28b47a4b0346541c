#include "app/player/disc_player_view.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "app/menu/menu_page_view.h"
#include "app/widgets/widget_helpers.h"
#include "core/text.h"

namespace lumora::app {
namespace {

// The labels' time follows the clock this often while a playlist plays.
constexpr int kTickMs = 200;
// The trace keeps this many lines; the message log keeps them all.
constexpr int kTraceLines = 20000;
// The column of labels and keys beside the page; page and trace share the
// rest in this proportion at first.
constexpr int kSideWidth = 270;
constexpr int kPageShare = 700;
constexpr int kTraceShare = 260;

QString toQ(const std::string& text) {
    return QString::fromStdString(text);
}

QString stopText(const DiscPlayer& player) {
    switch (player.stopReason()) {
        case PlayerStop::None:
            return {};
        case PlayerStop::KeysUsedUp:
            return "Stopped";
        case PlayerStop::StepLimit:
            return "Stopped at the step limit";
        case PlayerStop::BdjTitle:
            return "Stopped: a BD-J title";
        case PlayerStop::NoMoreCommands:
            return "Stopped: no more commands";
        case PlayerStop::DiscFault:
            return "Stopped: the disc lacks what it names";
    }
    return {};
}

}  // namespace

DiscPlayerView::DiscPlayerView(QWidget* parent) : QWidget(parent), clock_(windowClock_) {
    setObjectName("pPlayDisc");
    pageView = new MenuPageView(this);
    pageView->setObjectName("pvPlayDisc");
    pageView->setZoom(MenuPageView::Zoom::Fit);
    pageView->setAreaColour(Qt::black);
    trace = new QPlainTextEdit(this);
    trace->setObjectName("reTrace");
    trace->setReadOnly(true);
    trace->setMaximumBlockCount(kTraceLines);
    trace->setLineWrapMode(QPlainTextEdit::NoWrap);
    trace->setToolTip("What the run does, one event a line");
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    trace->setFont(fixed);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(pageView);
    splitter->addWidget(trace);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // The page takes most of the height; the trace keeps a few lines.
    splitter->setSizes({kPageShare, kTraceShare});

    auto* side = new QVBoxLayout;
    side->addWidget(buildState());
    side->addWidget(buildKeys());
    side->addStretch(1);
    bStop = button(this, "&Stop", "bStop", "End the run and return to the editor");
    side->addWidget(bStop);

    auto* sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    side->setContentsMargins(0, 0, 0, 0);
    sideWidget->setFixedWidth(kSideWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);
    layout->addWidget(sideWidget);

    due_ = new QTimer(this);
    due_->setSingleShot(true);
    connect(due_, &QTimer::timeout, this, &DiscPlayerView::fireDue);
    tick_ = new QTimer(this);
    tick_->setInterval(kTickMs);
    connect(tick_, &QTimer::timeout, this, &DiscPlayerView::showState);
    connect(bStop, &QPushButton::clicked, this, &DiscPlayerView::stopClicked);
    connect(pageView, &MenuPageView::keyPressed, this, &DiscPlayerView::pageKey);
    enableKeys();
}

DiscPlayerView::~DiscPlayerView() {
    endRun();
}

QWidget* DiscPlayerView::buildState() {
    QGroupBox* box = group(this, "Playing", "gbPlaying");
    const auto label = [this, box](const char* name) {
        auto* l = new QLabel(box);
        l->setObjectName(name);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setWordWrap(true);
        box->layout()->addWidget(l);
        return l;
    };
    lTitle = label("lPlayTitle");
    lPlaylist = label("lPlayPlaylist");
    lTime = label("lPlayTime");
    lMenu = label("lPlayMenu");
    lState = label("lPlayState");
    QFont bold = lState->font();
    bold.setBold(true);
    lState->setFont(bold);
    return box;
}

QWidget* DiscPlayerView::buildKeys() {
    QGroupBox* box = group(this, "Keys", "gbPlayKeys");
    auto* arrows = new QGridLayout;
    arrows->setSpacing(2);
    bUp = button(box, "Up", "bPlayUp", "Move up (the arrow keys on the page work too)");
    bLeft = button(box, "Left", "bPlayLeft", "Move left");
    bEnter = button(box, "Enter", "bPlayEnter", "Activate the selected button (Enter)");
    bRight = button(box, "Right", "bPlayRight", "Move right");
    bDown = button(box, "Down", "bPlayDown", "Move down");
    arrows->addWidget(bUp, 0, 1);
    arrows->addWidget(bLeft, 1, 0);
    arrows->addWidget(bEnter, 1, 1);
    arrows->addWidget(bRight, 1, 2);
    arrows->addWidget(bDown, 2, 1);
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    layout->addLayout(arrows);
    bEndOfPlaylist =
        button(box, "End of playlist", "bEndOfPlaylist", "The playing playlist reaches its end");
    bTopMenu = button(box, "Top menu", "bTopMenu", "The Top Menu key");
    bPopUp = button(box, "Pop-up", "bPopUp", "The pop-up menu key");
    layout->addWidget(bEndOfPlaylist);
    auto* menus = new QHBoxLayout;
    menus->addWidget(bTopMenu);
    menus->addWidget(bPopUp);
    layout->addLayout(menus);
    auto* search = new QHBoxLayout;
    ieTitle = new QSpinBox(box);
    ieTitle->setObjectName("ieTitle");
    ieTitle->setRange(1, 999);
    ieTitle->setToolTip("The title to search for");
    bTitleSearch = button(box, "Title", "bTitleSearch", "Title search: play the title chosen");
    search->addWidget(ieTitle);
    search->addWidget(bTitleSearch);
    layout->addLayout(search);

    const struct {
        QPushButton* button;
        PlayerKeyKind kind;
    } keys[] = {{bUp, PlayerKeyKind::Up},           {bDown, PlayerKeyKind::Down},
                {bLeft, PlayerKeyKind::Left},       {bRight, PlayerKeyKind::Right},
                {bEnter, PlayerKeyKind::Enter},     {bEndOfPlaylist, PlayerKeyKind::End},
                {bTopMenu, PlayerKeyKind::TopMenu}, {bPopUp, PlayerKeyKind::PopUp}};
    for (const auto& key : keys) {
        connect(key.button, &QPushButton::clicked, this, [this, kind = key.kind] {
            press({kind, 0});
        });
    }
    connect(bTitleSearch, &QPushButton::clicked, this, [this] {
        press({PlayerKeyKind::Title, static_cast<std::uint32_t>(ieTitle->value())});
    });
    return box;
}

void DiscPlayerView::play(Setup setup) {
    endRun();
    setup_ = std::move(setup);
    trace->clear();
    title_.reset();
    files_ = std::make_unique<FolderDiscFiles>(setup_.folder, setup_.use83);
    PlayerListener& listener = *this;
    player_ = std::make_unique<DiscPlayer>(setup_.index, setup_.objects, *files_, *setup_.registers,
                                           setup_.settings, *setup_.reporter, clock_, listener,
                                           setup_.options);
    tick_->start();
    enableKeys();
    pageView->setFocus();
    player_->start();
    afterOperation();
}

void DiscPlayerView::endRun() {
    stopWanted_ = false;
    due_->stop();
    tick_->stop();
    pageView->setFrame(nullptr);
    player_.reset();
    files_.reset();
}

void DiscPlayerView::stopClicked() {
    // The run waits out an effect or an animation and lets the window's
    // events run meanwhile: it ends once it is back.
    if (player_ && player_->busy()) {
        stopWanted_ = true;
        return;
    }
    endRun();
    emit stopped();
}

void DiscPlayerView::press(const PlayerKey& key) {
    if (!player_ || player_->busy()) return;
    player_->press(key);
    afterOperation();
}

void DiscPlayerView::fireDue() {
    if (!player_ || player_->busy()) return;
    player_->runDue();
    afterOperation();
}

void DiscPlayerView::afterOperation() {
    emit registersChanged();
    if (stopWanted_) {
        stopWanted_ = false;
        stopClicked();
        return;
    }
    showState();
    armTimer();
}

void DiscPlayerView::pageKey(int key) {
    switch (key) {
        case Qt::Key_Up:
            press({PlayerKeyKind::Up, 0});
            break;
        case Qt::Key_Down:
            press({PlayerKeyKind::Down, 0});
            break;
        case Qt::Key_Left:
            press({PlayerKeyKind::Left, 0});
            break;
        case Qt::Key_Right:
            press({PlayerKeyKind::Right, 0});
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            press({PlayerKeyKind::Enter, 0});
            break;
        default:
            break;
    }
}

void DiscPlayerView::armTimer() {
    if (!player_ || player_->stopped()) {
        due_->stop();
        return;
    }
    const std::optional<std::int64_t> ms = player_->msUntilNextEvent();
    if (!ms) {
        due_->stop();
        return;
    }
    const auto bounded = std::clamp<std::int64_t>(*ms, 0, std::numeric_limits<int>::max());
    due_->start(static_cast<int>(bounded));
}

QStringList DiscPlayerView::traceLines() const {
    return trace->toPlainText().split('\n', Qt::SkipEmptyParts);
}

// ---- What the run tells ----

void DiscPlayerView::playerEvent(const PlayerEvent& event) {
    const std::string line = playerEventLine(event);
    trace->appendPlainText(toQ(line));
    if (setup_.logLine) setup_.logLine(line);
    if (event.kind == PlayerEventKind::Title) title_ = event.number;
    if (event.kind == PlayerEventKind::FirstPlayback) title_ = 0xFFFF;
    if (event.kind == PlayerEventKind::TopMenu) title_ = 0;
}

void DiscPlayerView::menuReplaced() {
    const MenuSimulator* menu = player_ ? player_->menuOnScreen() : nullptr;
    pageView->setFrame(menu != nullptr ? &menu->renderer().pageImage() : nullptr);
}

void DiscPlayerView::pageChanged(const PixelRect& area) {
    pageView->pageChanged(area);
}

void DiscPlayerView::refreshView() {
    pageView->repaintNow();
}

void DiscPlayerView::timersChanged() {
    // A menu operation runs inside a key's handling, which arms the timer
    // when it is done; a timer change from elsewhere (a wait's events) is
    // taken at once.
    if (player_ && !player_->busy()) armTimer();
}

void DiscPlayerView::playSound(std::uint8_t soundId) {
    emit soundRequested(soundId);
}

void DiscPlayerView::cursorChanged(MenuCursor cursor) {
    pageView->setPointerCursor(cursor);
}

// ---- The labels and keys ----

void DiscPlayerView::showState() {
    if (!player_) {
        for (QLabel* label : {lTitle, lPlaylist, lTime, lMenu, lState})
            label->clear();
        enableKeys();
        return;
    }
    // Half-way through an operation the labels wait for its end.
    if (player_->busy()) return;
    const DiscPlayer& player = *player_;
    QString title = !title_             ? QString("Not started")
                    : *title_ == 0xFFFF ? QString("First Playback")
                    : *title_ == 0      ? QString("Top Menu")
                                        : QString("Title %1").arg(*title_);
    if (const auto object = player.currentObject())
        title += QString(", movie object %1").arg(*object);
    lTitle->setText(title);
    const PlayerPosition position = player.position();
    if (position.playing) {
        QString playlist = QString("Playlist %1, PlayItem %2 of %3")
                               .arg(toQ(fileNumber(position.playlist)))
                               .arg(position.item)
                               .arg(position.itemCount);
        playlist += position.mark ? QString(", mark %1").arg(*position.mark) : QString(", no mark");
        lPlaylist->setText(playlist);
        lTime->setText(QString("%1 / %2%3")
                           .arg(toQ(timeText45(position.playlistTicks)))
                           .arg(toQ(timeText45(position.durationTicks)))
                           .arg(position.still ? " (still)" : ""));
    } else {
        lPlaylist->setText("No playlist plays");
        lTime->clear();
    }
    if (const MenuSimulator* menu = player.menuOnScreen()) {
        const std::uint32_t button = setup_.registers->psr(kPsrSelectedButton);
        // One line for the menu, one for where it stands: the column is
        // narrow, and a wrapped line would need the height of two.
        lMenu->setText(QString("Menu of clip %1 (PID %2)\npage %3, button %4")
                           .arg(toQ(player.menuClip()))
                           .arg(toQ(pidText(player.menuPid())))
                           .arg(menu->page())
                           .arg(toQ(hexText(button, 4))));
    } else if (!player.menuClip().empty()) {
        lMenu->setText(QString("Pop-up menu of clip %1 (PID %2)\npress \"Pop-up\"")
                           .arg(toQ(player.menuClip()))
                           .arg(toQ(pidText(player.menuPid()))));
    } else {
        lMenu->setText("No menu");
    }
    if (player.stopped()) {
        lState->setText(stopText(player));
    } else if (!player.currentObject()) {
        lState->setText("Nothing runs: only \"Top menu\" or a title search goes on");
    } else {
        lState->setText(position.playing ? "Playing" : "Running");
    }
    enableKeys();
}

void DiscPlayerView::enableKeys() {
    const bool running = player_ && !player_->stopped();
    for (QWidget* key :
         std::initializer_list<QWidget*>{bUp, bDown, bLeft, bRight, bEnter, bEndOfPlaylist,
                                         bTopMenu, bPopUp, ieTitle, bTitleSearch}) {
        key->setEnabled(running);
    }
    if (!running) tick_->stop();
}

}  // namespace lumora::app
