/*
 * Builds a sheet of action buttons at the bottom of a window and runs the handler of the one
 * chosen. present() constructs the sheet, where build() makes the groups and place() positions
 * them, then shows it, gives it the focus and starts the slide. Clicks, outside taps and Escape
 * end in close(), by way of choose() when an action is meant; closed_ lets only the first of them
 * through. buttons_ and actions_ share their indices, which is how a click finds its handler.
 */
#include "platform/ui/qt/ActionSheet.h"

#include "platform/ui/qt/AnimatedElement.h"
#include "platform/ui/qt/FocusCycle.h"
#include "platform/ui/qt/QtPalette.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lumitra::platform::ui {
namespace {

constexpr int kMargin = 8;
constexpr int kButtonHeight = 57;
// In the 375 wide window used without a host, 375 - 2 * 8 gives exactly this width.
constexpr int kMaximumWidth = 359;

QFrame* makeGroup(const Palette& palette, QWidget* parent)
{
    auto* group = new QFrame(parent);
    group->setObjectName(QStringLiteral("actionSheetGroup"));
    // The name selector keeps the background and the rounding off the labels, lines and buttons
    // inside the group.
    group->setStyleSheet(QStringLiteral("#actionSheetGroup { background: %1; border-radius: 13px; }").arg(css(palette.barBackground)));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return group;
}

QFrame* hairline(const Palette& palette, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(css(palette.divider)));
    return line;
}

} // namespace

ActionSheet* ActionSheet::present(QWidget* host, const QString& title, const QString& message,
                                  std::vector<Action> actions, QColor tint, const Palette& palette)
{
    auto* sheet = new ActionSheet(host ? host->window() : nullptr, title, message, std::move(actions), tint, palette);
    sheet->show();
    sheet->raise();
    // With no buttons the sheet itself takes the focus, so that Escape still reaches
    // keyPressEvent().
    if (!sheet->buttons_.empty())
        sheet->buttons_.front()->setFocus(Qt::OtherFocusReason);
    else
        sheet->setFocus();
    AnimatedElement::of(sheet->group_)->run(QStringLiteral("slideUp"));
    if (sheet->cancelGroup_)
        AnimatedElement::of(sheet->cancelGroup_)->run(QStringLiteral("slideUp"));
    return sheet;
}

// The widget to return the focus to is read here, before present() moves the focus to a button.
// Only a reference to the palette is kept, so the palette must outlive the sheet.
ActionSheet::ActionSheet(QWidget* host, QString title, QString message, std::vector<Action> actions, QColor tint,
                         const Palette& palette)
    : QWidget(host), host_(host), returnFocus_(host ? host->focusWidget() : nullptr), title_(std::move(title)), message_(std::move(message)), actions_(std::move(actions)),
      tint_(tint), palette_(palette)
{
    setObjectName(QStringLiteral("actionSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    if (host) {
        // rect() and not geometry(): a child is placed in its host's own coordinates, which start
        // at 0, 0. The event filter then keeps the sheet as large as the host.
        setGeometry(host->rect());
        host->installEventFilter(this);
    } else {
        resize(375, 667);
    }
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent() finds
    // the groups that build() makes here.
    build();
    place();
}

void ActionSheet::build()
{
    group_ = makeGroup(palette_, this);
    auto* layout = static_cast<QVBoxLayout*>(group_->layout());
    if (!title_.isEmpty() || !message_.isEmpty()) {
        auto* header = new QLabel(group_);
        header->setObjectName(QStringLiteral("actionSheetTitle"));
        header->setAlignment(Qt::AlignCenter);
        header->setWordWrap(true);
        // Plain text keeps characters such as < in a title from being read as markup.
        header->setTextFormat(Qt::PlainText);
        header->setText(message_.isEmpty() ? title_ : title_.isEmpty() ? message_ : title_ + QLatin1Char('\n') + message_);
        header->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;"
                                             " padding: 14px 16px;").arg(css(palette_.textSecondary)));
        layout->addWidget(header);
    }
    const bool hasCancel = std::any_of(actions_.begin(), actions_.end(),
                                       [](const Action& action) { return action.style == Style::Cancel; });
    // cancelGroup_ stays null without a cancel action; present(), place() and mousePressEvent()
    // test it for that.
    if (hasCancel)
        cancelGroup_ = makeGroup(palette_, this);

    buttons_.resize(actions_.size(), nullptr);
    // False when there is a header, so that the first action, too, gets a line above it. Header
    // and two actions give header, line, action, line, action; without the header the first line
    // is left out.
    bool firstInGroup = layout->count() == 0;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const Action& action = actions_[i];
        const bool cancel = action.style == Style::Cancel;
        QFrame* group = cancel ? cancelGroup_ : group_;
        auto* button = new QPushButton(action.title, group);
        button->setObjectName(QStringLiteral("actionSheetButton"));
        button->setFixedHeight(kButtonHeight);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        // Outside a QDialog a push button is not auto-default; this lets Return click the focused
        // one, as Space does.
        button->setAutoDefault(true);
        const QColor colour = action.style == Style::Destructive ? qColour(palette_.destructiveText) : tint_;
        // The pressed rule stands last, so it wins over the focus rule while a focused button is
        // held.
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                             " font-size: 20px; %2 }"
                                             " QPushButton:focus { background: %4; border-radius: 12px; }"
                                             " QPushButton:pressed { background: %3; }")
                                  .arg(colour.name(), cancel ? QStringLiteral("font-weight: 600;") : QString(),
                                       css(palette_.rowPressed), css(palette_.rowSelected)));
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        auto* target = static_cast<QVBoxLayout*>(group->layout());
        if (!cancel) {
            if (!firstInGroup)
                target->addWidget(hairline(palette_, group));
            firstInGroup = false;
        } else if (target->count() > 0) {
            target->addWidget(hairline(palette_, group));
        }
        target->addWidget(button);
        buttons_[i] = button;
    }
    // With cancel actions only and no header, the main group would show as an empty box.
    if (layout->count() == 0)
        group_->hide();
}

// Stacks the groups upwards from the bottom edge. In a sheet of 375 by 667 with a cancel group 57
// high, that group spans 602 to 659 and the main group ends at 594, one margin above it.
void ActionSheet::place()
{
    const int width = std::min(kMaximumWidth, this->width() - 2 * kMargin);
    const int x = (this->width() - width) / 2;
    int bottom = height() - kMargin;
    if (cancelGroup_) {
        const int h = cancelGroup_->sizeHint().height();
        cancelGroup_->setGeometry(x, bottom - h, width, h);
        bottom -= h + kMargin;
    }
    const int h = group_->sizeHint().height();
    group_->setGeometry(x, bottom - h, width, h);
}

void ActionSheet::choose(std::size_t index)
{
    if (closed_ || index >= actions_.size())
        return;
    // The handler is copied into close()'s argument, so it stays intact even if the sheet is
    // destroyed before it has finished.
    close(actions_[index].handler);
}

void ActionSheet::close(std::function<void()> then)
{
    if (closed_)
        return;
    // Set before hide() and the signal, so that a call coming back from either returns at once.
    closed_ = true;
    hide();
    if (returnFocus_ && returnFocus_->isVisible())
        returnFocus_->setFocus(Qt::OtherFocusReason);
    emit closed();
    // Deferred, because this often runs inside the click or key event of one of the sheet's own
    // widgets. The handler comes last, so a focus it sets or another sheet it opens is not undone
    // by the focus return above.
    deleteLater();
    if (then)
        then();
}

void ActionSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), qColour(palette_.scrim));
}

void ActionSheet::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Presses on the header arrive here from the label and must not count as outside. A hidden
    // main group still has a geometry, hence the visibility test.
    const bool onActions = (group_->isVisible() && group_->geometry().contains(at)) ||
                           (cancelGroup_ && cancelGroup_->geometry().contains(at));
    if (onActions)
        return;
    // Without a cancel action the press ends here, and the screen below does not get it.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].style == Style::Cancel) {
            choose(i);
            return;
        }
    }
}

void ActionSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        focusNextPrevChild(event->key() == Qt::Key_Down);
        return;
    }
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].style == Style::Cancel) {
            choose(i);
            return;
        }
    }
    close(nullptr);
}

// Qt passes Tab from a focused button up through its parents to this override. Returning true
// reports the move as done, so the focus does not leave for the window behind.
bool ActionSheet::focusNextPrevChild(bool next)
{
    cycleFocus(std::vector<QWidget*>(buttons_.begin(), buttons_.end()), next);
    return true;
}

void ActionSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool ActionSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The new geometry triggers resizeEvent(), which places the groups again. The host still
    // handles its own resize, as the event is passed on.
    if (watched == host_ && event->type() == QEvent::Resize)
        setGeometry(host_->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace lumitra::platform::ui
