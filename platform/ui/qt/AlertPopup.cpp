/*
 * Shows a card with a badge, texts, optional text fields and buttons over a host window, or in a
 * dialog window without one. The constructor builds and shows the pop-up, and present() then
 * starts its transition. animate() drives shown_ from 0 to 1 or back, which sets the opacity of
 * the whole pop-up and, for slide kinds, the card's position in placeCard(). Buttons, the lifetime
 * timer and outside taps lead to dismiss(), which plays the hiding transition and leaves the
 * clean-up and callbacks to finishDismiss(). The flags dismissing_ and finished_ let each of these
 * two stages happen once.
 */
#include "platform/ui/qt/AlertPopup.h"

#include "platform/ui/qt/AnimatedElement.h"
#include "platform/ui/qt/AnimationPace.h"
#include "platform/ui/qt/QtPalette.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace lumitra::platform::ui {
namespace {

constexpr int kCardWidth = 290;
constexpr int kIconDiameter = 60;
// At normal pace; scaled() adapts it to the pop-up's animation pace.
constexpr int kTransitionMilliseconds = 260;

// The round badge at the top of the card, with the kind's glyph.
class PopupIcon : public QWidget {
public:
    PopupIcon(PopupKind kind, QColor colour, QColor glyph, QColor rim, QWidget* parent)
        : QWidget(parent), kind_(kind), colour_(colour), glyph_(glyph), rim_(rim)
    {
        setFixedSize(kIconDiameter, kIconDiameter);
        setAttribute(Qt::WA_TranslucentBackground);
        // 12 degrees every 30 ms make a full turn in 30 steps, or 900 ms. The timer is a child of
        // the badge and ends with it.
        if (kind_ == PopupKind::Waiting) {
            auto* spin = new QTimer(this);
            connect(spin, &QTimer::timeout, this, [this] {
                angle_ = (angle_ + 12) % 360;
                update();
            });
            spin->start(30);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circle drawn below is 56 wide after both insets, and half of the 4 wide rim falls
        // outside it on each side: 56 + 2 * 2 fills the 60 of the widget without being clipped.
        const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(rim_, 4));
        p.setBrush(colour_);
        p.drawEllipse(outer.adjusted(1, 1, -1, -1));
        const QPointF c = outer.center();
        // Glyph positions are fractions of this radius from the centre, with negative y pointing
        // up.
        const double r = outer.width() / 2.0;
        QPen pen(glyph_, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        switch (kind_) {
        case PopupKind::Warning:
            p.drawLine(c + QPointF(0, -r * 0.42), c + QPointF(0, r * 0.12));
            p.setBrush(glyph_);
            p.setPen(Qt::NoPen);
            p.drawEllipse(c + QPointF(0, r * 0.38), 3.0, 3.0);
            break;
        case PopupKind::Info:
            p.setBrush(glyph_);
            p.setPen(Qt::NoPen);
            p.drawEllipse(c + QPointF(0, -r * 0.38), 3.0, 3.0);
            // The dot was filled without a pen, so the stroke needs its pen back.
            p.setPen(pen);
            p.drawLine(c + QPointF(0, -r * 0.1), c + QPointF(0, r * 0.42));
            break;
        case PopupKind::Error:
            p.drawLine(c + QPointF(-r * 0.3, -r * 0.3), c + QPointF(r * 0.3, r * 0.3));
            p.drawLine(c + QPointF(r * 0.3, -r * 0.3), c + QPointF(-r * 0.3, r * 0.3));
            break;
        case PopupKind::Notice: {
            QPainterPath tick;
            tick.moveTo(c + QPointF(-r * 0.36, 0));
            tick.lineTo(c + QPointF(-r * 0.08, r * 0.28));
            tick.lineTo(c + QPointF(r * 0.38, -r * 0.3));
            p.drawPath(tick);
            break;
        }
        case PopupKind::Edit: {
            // A pencil.
            p.save();
            p.translate(c);
            p.rotate(45);
            // Drawn upright around the centre, then turned by 45 degrees, which brings the point
            // to the lower left. The shaft ends at -0.45 + 0.65 = 0.2 of the radius, where the tip
            // begins.
            p.drawRect(QRectF(-r * 0.1, -r * 0.45, r * 0.2, r * 0.65));
            QPainterPath tip;
            tip.moveTo(-r * 0.1, r * 0.2);
            tip.lineTo(0, r * 0.42);
            tip.lineTo(r * 0.1, r * 0.2);
            p.drawPath(tip);
            p.restore();
            break;
        }
        case PopupKind::Waiting: {
            const QRectF arc(c.x() - r * 0.45, c.y() - r * 0.45, r * 0.9, r * 0.9);
            // drawArc() counts in sixteenths of a degree and anticlockwise; the minus makes the
            // arc turn clockwise. Its 270 degrees leave a quarter open, without which no turning
            // would be seen.
            p.drawArc(arc, -angle_ * 16, 270 * 16);
            break;
        }
        }
    }

private:
    PopupKind kind_;
    QColor colour_;
    QColor glyph_;
    QColor rim_;
    int angle_ = 0;
};

QString styledButtonSheet(const QColor& colour, const Palette& palette)
{
    const Colour onBrand = palette.onBrand;
    // The disabled rule stands last and so outweighs the others. Its fill needs the HexArgb form,
    // as the plain name() drops the alpha.
    return QStringLiteral("QPushButton { background: %1; color: %4; border: none; border-radius: 4px;"
                          " padding: 9px; font-size: 15px; }"
                          " QPushButton:pressed { background: %2; }"
                          " QPushButton:focus { background: %2; text-decoration: underline; }"
                          " QPushButton:disabled { background: %3; color: %5; }")
        .arg(colour.name(), colour.darker(125).name(), QColor(colour.red(), colour.green(), colour.blue(), 90).name(QColor::HexArgb),
             css(onBrand), css(onBrand.withAlpha(160)));
}

// The sign's colour tells the kind at a glance; the others keep the pop-up's own.
QColor iconColour(PopupKind kind, const QColor& own, const Palette& p)
{
    // There is no default case, so a compiler that warns about switches can point out a kind added
    // later.
    switch (kind) {
    case PopupKind::Warning: return qColour(p.caution);
    case PopupKind::Info: return qColour(p.accent);
    case PopupKind::Error: return qColour(p.destructive);
    case PopupKind::Notice: return qColour(p.positive);
    case PopupKind::Edit:
    case PopupKind::Waiting: break;
    }
    return own;
}

// Beside an action, closing is the quiet choice: outlined, not a second coloured
// button, in the colour that reads on the card in either scheme.
QString quietButtonSheet(const QColor& colour)
{
    // Padding of 8 and a border of 1 add up to the 9 of the borderless filled buttons, so both
    // sorts come out equally high.
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; border-radius: 4px;"
                          " padding: 8px; font-size: 15px; }"
                          " QPushButton:pressed { background: %2; }"
                          " QPushButton:focus { text-decoration: underline; }")
        .arg(colour.name(), QColor(colour.red(), colour.green(), colour.blue(), 40).name(QColor::HexArgb));
}

// Rounds to whole milliseconds: 260 at a scale of 0.5 gives 130. A scale of 0 gives 0, which
// animate() treats as no transition.
int scaled(const QWidget* popup, int milliseconds)
{
    return static_cast<int>(std::lround(milliseconds * AnimationPace::durationScaleFor(popup)));
}

} // namespace

// The pop-up deletes itself once dismissed, so the returned pointer must not be used after that.
AlertPopup* AlertPopup::present(PopupRequest request, const Palette& palette, QWidget* host)
{
    auto* popup = new AlertPopup(std::move(request), palette, host ? host->window() : nullptr);
    popup->animate(true);
    return popup;
}

// The focus to return to is read in the initialisers, before the pop-up takes the focus for
// itself.
AlertPopup::AlertPopup(PopupRequest request, const Palette& palette, QWidget* host)
    : QWidget(host), request_(std::move(request)), palette_(palette), host_(host),
      returnFocus_(host ? host->window()->focusWidget() : QApplication::focusWidget())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    } else {
        setWindowFlag(Qt::Dialog);
        setWindowTitle(QString::fromStdString(request_.title));
        // Leaves 20 on either side of the card.
        resize(kCardWidth + 40, 360);
    }
    build();
    show();
    raise();
    setFocus();

    // A duration of zero or less means the pop-up stays until it is dismissed. The time runs from
    // here, so it includes the showing transition; 2.5 seconds become 2500 ms.
    if (request_.durationSeconds > 0.0) {
        lifetime_ = new QTimer(this);
        lifetime_->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; the pop-up promises its duration.
        lifetime_->setTimerType(Qt::PreciseTimer);
        connect(lifetime_, &QTimer::timeout, this, &AlertPopup::dismiss);
        lifetime_->start(static_cast<int>(std::lround(request_.durationSeconds * 1000.0)));
    }
}

// Used for the filled buttons and the border of the focused field; the badge takes it only where
// iconColour() has no colour for the kind.
QColor AlertPopup::customColor() const
{
    return qColour(palette_.brand);
}

void AlertPopup::build()
{
    const QColor colour = customColor();
    const QColor glyph = request_.style.whiteIconTint ? qColour(palette_.onBrand) : qColour(palette_.textPrimary);

    card_ = new QFrame(this);
    card_->setObjectName(QStringLiteral("popupCard"));
    card_->setStyleSheet(QStringLiteral("#popupCard { background: %1; border-radius: 8px; }").arg(css(palette_.background)));
    card_->setFixedWidth(kCardWidth);
    auto* layout = new QVBoxLayout(card_);
    // The badge covers the top 30 of the card with its lower half; 14 more keep the title clear of
    // it.
    layout->setContentsMargins(16, kIconDiameter / 2 + 14, 16, 16);
    layout->setSpacing(10);

    title_ = new QLabel(QString::fromStdString(request_.title), card_);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    title_->setStyleSheet(QStringLiteral("color: %1; font-size: 19px; font-weight: 500;").arg(css(palette_.textBody)));
    // The layout skips a hidden label, so an empty title leaves no gap.
    title_->setVisible(!request_.title.empty());
    // A title of two lines, too, makes the card taller rather than pushing the text under the buttons.
    title_->ensurePolished();
    // The height depends on the style sheet's 19px font, which ensurePolished() has just applied.
    // The width is the card's 290 less the two side margins of 16, so 258.
    title_->setMinimumHeight(title_->heightForWidth(kCardWidth - 32));
    layout->addWidget(title_);

    subtitle_ = new QLabel(QString::fromStdString(request_.subtitle), card_);
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setWordWrap(true);
    subtitle_->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(css(palette_.textBody)));
    subtitle_->setVisible(!request_.subtitle.empty());
    // A long text makes the card taller instead of being cut off.
    subtitle_->ensurePolished();
    subtitle_->setMinimumHeight(subtitle_->heightForWidth(kCardWidth - 32));
    layout->addWidget(subtitle_);

    // field_ stays null for other kinds, and the code that reads the text tests for that.
    if (request_.kind == PopupKind::Edit) {
        field_ = new QLineEdit(QString::fromStdString(request_.fieldText), card_);
        field_->setPlaceholderText(QString::fromStdString(request_.fieldPlaceholder));
        field_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %2; border-radius: 3px;"
                                             " padding: 7px; font-size: 15px; color: %3; background: %4; }"
                                             " QLineEdit:focus { border-color: %1; }")
                                  .arg(colour.name(), css(palette_.fieldBorder), css(palette_.textPrimary),
                                       css(palette_.background)));
        layout->addWidget(field_);
        connect(field_, &QLineEdit::textChanged, this, [this] { updateValidation(); });
    }

    if (!request_.copyableText.empty()) {
        copyable_ = new QLineEdit(QString::fromStdString(request_.copyableText), card_);
        copyable_->setObjectName(QStringLiteral("copyableText"));
        copyable_->setReadOnly(true);
        // A text longer than the field would otherwise show its end, as the cursor starts there.
        copyable_->setCursorPosition(0);
        copyable_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 3px; padding: 6px;"
                                                " font-size: 13px; color: %2; background: %3; }")
                                     .arg(css(palette_.fieldBorder), css(palette_.textPrimary),
                                          css(palette_.groupedBackground)));
        layout->addWidget(copyable_);
    }

    // buttons_ must keep the order of request_.buttons: runButton() and updateValidation() use one
    // index for both.
    for (std::size_t i = 0; i < request_.buttons.size(); ++i) {
        auto* button = new QPushButton(QString::fromStdString(request_.buttons[i].title), card_);
        button->setStyleSheet(styledButtonSheet(colour, palette_));
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, i] { runButton(i); });
        layout->addWidget(button);
        buttons_.push_back(button);
    }

    // A waiting pop-up gets no close button even if a title is given, and so ignores Escape.
    if (request_.kind != PopupKind::Waiting && !request_.closeButtonTitle.empty()) {
        close_ = new QPushButton(QString::fromStdString(request_.closeButtonTitle), card_);
        // As the only button it is filled; next to actions it is outlined.
        close_->setStyleSheet(request_.buttons.empty() ? styledButtonSheet(colour, palette_) : quietButtonSheet(qColour(palette_.brandText)));
        close_->setCursor(Qt::PointingHandCursor);
        close_->setAutoDefault(true);
        // Closing hands over the field's text as well, without asking the buttons' validations.
        connect(close_, &QPushButton::clicked, this, [this] {
            if (field_ && request_.onFieldText)
                request_.onFieldText(field_->text().toStdString());
            dismiss();
        });
        layout->addWidget(close_);
    }

    // A child of the pop-up and not of the card, which would clip the half that stands out above
    // its edge.
    icon_ = new PopupIcon(request_.kind, iconColour(request_.kind, colour, palette_), glyph, qColour(palette_.background), this);
    // Sets the buttons for the initial text, since textChanged reports only later edits.
    updateValidation();
    if (field_)
        field_->setFocus();
    card_->adjustSize();
    placeCard();
}

void AlertPopup::placeCard()
{
    if (!card_)
        return;
    card_->adjustSize();
    // Slide kinds move the card from above (showing) or below (hiding).
    const bool slides = dismissing_ ? request_.style.hideAnimationKind == 2 : request_.style.showAnimationKind == 2;
    // In a pop-up 600 high, a card of 200 rests at y = 200 + 15 = 215. With shown_ at 0 the travel
    // is 300 + 100 = 400, so it starts from -185 when showing and ends at 615 when hiding.
    const double travel = slides ? (1.0 - shown_) * (height() / 2.0 + card_->height() / 2.0) : 0.0;
    const int direction = dismissing_ ? 1 : -1;
    const int x = (width() - card_->width()) / 2;
    // The badge stands out 30 above the card, so moving the card down by half of that centres the
    // two together.
    const int y = (height() - card_->height()) / 2 + kIconDiameter / 4 + static_cast<int>(direction * travel);
    card_->move(x, y);
    icon_->move(x + (card_->width() - kIconDiameter) / 2, y - kIconDiameter / 2);
    icon_->raise();
}

void AlertPopup::updateValidation()
{
    // Without a field the validations are given an empty string. A button that has no validation
    // stays enabled.
    const std::string text = field_ ? field_->text().toStdString() : std::string();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const auto& validation = request_.buttons[i].validation;
        buttons_[i]->setEnabled(!validation || validation(text));
    }
}

void AlertPopup::runButton(std::size_t index)
{
    if (dismissing_)
        return;
    // Read once, so that the checks and onFieldText see the same text.
    const std::string text = field_ ? field_->text().toStdString() : std::string();
    const auto& button = request_.buttons[index];
    if (button.validation && !button.validation(text))
        return;
    // A refusal on tap keeps the pop-up open and puts the user back in the field to correct the
    // text.
    if (button.validateOnTap && !button.validateOnTap(text)) {
        if (field_)
            field_->setFocus();
        return;
    }
    // The text is handed over before the action runs, so the action can rely on what onFieldText
    // stored.
    if (field_ && request_.onFieldText)
        request_.onFieldText(text);
    // Runs while the pop-up is still up. If the action dismisses it itself, the call below returns
    // at once.
    if (button.action)
        button.action();
    dismiss();
}

void AlertPopup::dismiss()
{
    if (dismissing_)
        return;
    // Set before animate(), because placeCard() reads it to choose the hiding kind and direction.
    dismissing_ = true;
    if (lifetime_)
        lifetime_->stop();
    // While the pop-up fades, taps go through to the screen below and no longer reach its buttons.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animate(false);
}

void AlertPopup::animate(bool showing)
{
    // Kind 0 switches at once and kind 2 slides the card; other values only fade.
    const int kind = showing ? request_.style.showAnimationKind : request_.style.hideAnimationKind;
    const int milliseconds = kind == 0 ? 0 : scaled(this, kTransitionMilliseconds);
    if (transition_)
        transition_->stop();
    // Setting a new effect would delete the old one, so the hiding transition reuses the one made
    // for showing.
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!opacity) {
        opacity = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(opacity);
    }
    auto apply = [this, opacity](double shown) {
        shown_ = shown;
        // The showing curve overshoots 1 before it settles. The card may follow it a little past
        // its place, but an opacity must stay within 0 and 1.
        opacity->setOpacity(std::clamp(shown, 0.0, 1.0));
        placeCard();
        update();
    };
    if (milliseconds <= 0) {
        apply(showing ? 1.0 : 0.0);
        // Deferred to the event loop, so that onDismiss does not run inside dismiss(), just as
        // after an animated hiding.
        if (!showing)
            QTimer::singleShot(0, this, [this] { finishDismiss(); });
        return;
    }
    transition_ = new QVariantAnimation(this);
    transition_->setDuration(milliseconds);
    // Starts from the present state: a pop-up dismissed at 0.5 fades on from there instead of
    // first jumping to full opacity.
    transition_->setStartValue(shown_);
    transition_->setEndValue(showing ? 1.0 : 0.0);
    transition_->setEasingCurve(showing ? QEasingCurve::OutBack : QEasingCurve::InCubic);
    connect(transition_, &QVariantAnimation::valueChanged, this, [apply](const QVariant& v) { apply(v.toDouble()); });
    if (!showing)
        connect(transition_, &QVariantAnimation::finished, this, [this] { finishDismiss(); });
    transition_->start(QAbstractAnimation::DeleteWhenStopped);
}

void AlertPopup::finishDismiss()
{
    if (finished_)
        return;
    finished_ = true;
    hide();
    if (returnFocus_ && returnFocus_->isVisible())
        returnFocus_->setFocus();
    // Moved out so that the callback no longer depends on the pop-up, which close() schedules for
    // deletion. It runs last, when the focus is back and dismissed() has been emitted, and can
    // open the next pop-up.
    auto onDismiss = std::move(request_.onDismiss);
    request_.onDismiss = nullptr;
    emit dismissed();
    close();
    if (onDismiss)
        onDismiss();
}

void AlertPopup::paintEvent(QPaintEvent*)
{
    int alpha = 0;
    // The scrim's own alpha is replaced: kind 2 covers about 75 % (190 of 255), kind 0 draws
    // nothing, and other values cover about 43 %.
    switch (request_.style.backgroundKind) {
    case 0: alpha = 0; break;
    case 2: alpha = 190; break;
    default: alpha = 110; break;
    }
    if (alpha == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), qColour(palette_.scrim.withAlpha(static_cast<std::uint8_t>(alpha))));
}

void AlertPopup::mousePressEvent(QMouseEvent* event)
{
    // The badge is tested separately, as its upper half lies outside the card.
    const bool inside = card_->geometry().contains(event->position().toPoint()) ||
                        icon_->geometry().contains(event->position().toPoint());
    if (!inside && request_.closeOnTapOutside)
        dismiss();
    event->accept(); // the screen below takes no taps while a pop-up is up
}

void AlertPopup::keyPressEvent(QKeyEvent* event)
{
    // Goes through the button's click, so that the field's text is handed over as with the mouse.
    if (event->key() == Qt::Key_Escape && close_) {
        close_->click();
        return;
    }
    // Return takes the pop-up's one answer, or a text field's first action;
    // with more to choose from, the user picks one with Tab.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QPushButton* answer = nullptr;
        // One action alone, or a close button alone, is the answer. An action beside a close
        // button makes two, so Return does nothing there unless a field is shown.
        if (field_ && !buttons_.empty())
            answer = buttons_.front();
        else if (buttons_.size() + (close_ ? 1 : 0) == 1)
            answer = close_ ? close_ : buttons_.front();
        // A button disabled by its validation is not clicked; the key is used up all the same.
        if (answer && answer->isEnabled())
            answer->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AlertPopup::eventFilter(QObject* watched, QEvent* event)
{
    // Follows the host's size; the resize event this causes centres the card again through
    // placeCard().
    if (watched == host_ && event->type() == QEvent::Resize)
        setGeometry(host_->rect());
    return QWidget::eventFilter(watched, event);
}

void AlertPopup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

} // namespace lumitra::platform::ui
