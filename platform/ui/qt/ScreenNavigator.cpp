/*
 * Keeps a stack of pushed screens and a list of modal screens above it; the last modal is in
 * front, or the top of the stack when there is none. A transition is looked up by name, its
 * destination is made by the factory, and push or present puts it in front. Changes of the front
 * screen go through swap, which calls the hide and show hooks, moves the keyboard focus and emits
 * frontChanged. While the navigator is off screen swap skips those hooks, and showEvent and
 * hideEvent call them for the front screen instead.
 */
#include "platform/ui/qt/ScreenNavigator.h"

#include "platform/foundation/Log.h"
#include "platform/ui/qt/ScreenController.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>

#include <algorithm>

namespace lumitra::platform::ui {
namespace {

QByteArray utf8(const QString& text) { return text.toUtf8(); }

} // namespace

ScreenNavigator::ScreenNavigator(ScreenLayout layout, ScreenFactory makeScreen, QWidget* parent)
    : QWidget(parent), layout_(std::move(layout)), makeScreen_(std::move(makeScreen)), stackLayout_(new QStackedLayout(this))
{
    stackLayout_->setContentsMargins(0, 0, 0, 0);
    // Lets the navigator hold the keyboard itself, which swap relies on when the incoming screen
    // takes no focus.
    setFocusPolicy(Qt::StrongFocus);
}

ScreenNavigator::~ScreenNavigator() = default;

ScreenController* ScreenNavigator::instantiate(const QString& identifier)
{
    ScreenController* screen = makeScreen_ ? makeScreen_(identifier) : nullptr;
    if (!screen) {
        LUMITRA_WARNING("%s: no screen named \"%s\"", utf8(layout_.name).constData(), utf8(identifier).constData());
        return nullptr;
    }
    // Adopted before it is built, so that build can already reach the navigator, and hidden until
    // push or present places it.
    adopt(screen);
    screen->hide();
    screen->buildIfNeeded();
    return screen;
}

void ScreenNavigator::adopt(ScreenController* screen)
{
    screen->navigator_ = this;
    // As a child the screen is also owned: Qt deletes it with the navigator if it is still there.
    if (screen->parentWidget() != this)
        screen->setParent(this);
}

ScreenController* ScreenNavigator::showInitialScreen()
{
    ScreenController* screen = instantiate(layout_.initialScreen);
    if (screen)
        push(screen, false);
    return screen;
}

ScreenController* ScreenNavigator::topScreen() const
{
    if (!modals_.empty())
        return modals_.back();
    return stack_.empty() ? nullptr : stack_.back();
}

void ScreenNavigator::swap(ScreenController* outgoing, ScreenController* incoming, bool animated, bool removeOutgoing)
{
    if (incoming)
        incoming->buildIfNeeded();
    // Read once, so that the hooks below all go by the same answer even if one of them shows or
    // hides the navigator.
    const bool visible = onScreen_;
    if (outgoing && visible)
        outgoing->aboutToHide(animated);
    if (incoming && visible)
        incoming->aboutToShow(animated);

    if (incoming) {
        incoming->navigationChanged();
        incoming->setGeometry(rect());
        incoming->show();
        incoming->raise();
        // The keyboard moves to the incoming screen, unless the screen put
        // it on one of its own controls as it appeared.
        // A screen that takes no keyboard itself leaves it with the
        // navigator, so that no control looks chosen before Tab is pressed.
        const QWidget* focused = window()->focusWidget();
        if (!focused || !incoming->isAncestorOf(focused)) {
            // Focus given to a screen goes on to its focus proxy, so the proxy's policy decides
            // whether the screen can take the keyboard.
            const QWidget* target = incoming->focusProxy() ? incoming->focusProxy() : incoming;
            if (target->focusPolicy() == Qt::NoFocus)
                setFocus();
            else
                incoming->setFocus();
        }
    }
    if (outgoing)
        outgoing->hide();

    if (outgoing && visible)
        outgoing->hidden(animated);
    // Deletion waits for the event loop, because the call may come from the outgoing screen's own
    // code, such as a button that closes it.
    if (removeOutgoing && outgoing)
        outgoing->deleteLater();
    // The shown hook waits for the event loop. By then the screen may have been deleted, which the
    // QPointer catches, or hidden by another one, which isVisible catches.
    if (incoming && visible) {
        QPointer<ScreenController> screen(incoming);
        QTimer::singleShot(0, this, [screen, animated] {
            if (screen && screen->isVisible())
                screen->shown(animated);
        });
    }
    emit frontChanged();
}

void ScreenNavigator::push(ScreenController* screen, bool animated)
{
    if (!screen)
        return;
    adopt(screen);
    // Taken before the new screen joins the stack, as topScreen could return the new one
    // afterwards.
    ScreenController* outgoing = topScreen();
    stackLayout_->addWidget(screen);
    stack_.push_back(screen);
    if (!modals_.empty()) {
        // Under a modal screen: it only joins the stack.
        screen->buildIfNeeded();
        screen->hide();
        return;
    }
    stackLayout_->setCurrentWidget(screen);
    swap(outgoing, screen, animated, false);
}

void ScreenNavigator::pop(bool animated)
{
    // The bottom screen is never popped, so there is always one to come back to.
    if (stack_.size() < 2)
        return;
    ScreenController* outgoing = stack_.back();
    stack_.pop_back();
    stackLayout_->removeWidget(outgoing);
    ScreenController* incoming = stack_.back();
    // Under a modal the front stays the same, so the popped screen goes without hooks or
    // frontChanged.
    if (!modals_.empty()) {
        outgoing->deleteLater();
        return;
    }
    stackLayout_->setCurrentWidget(incoming);
    swap(outgoing, incoming, animated, true);
}

void ScreenNavigator::present(ScreenController* screen, bool animated)
{
    if (!screen)
        return;
    adopt(screen);
    ScreenController* outgoing = topScreen();
    modals_.push_back(screen);
    placeModals();
    swap(outgoing, screen, animated, false);
}

void ScreenNavigator::dismiss(bool animated)
{
    if (modals_.empty())
        return;
    ScreenController* outgoing = modals_.back();
    modals_.pop_back();
    // With the modal gone, topScreen gives the next modal, else the stack's top, else null, which
    // swap accepts.
    swap(outgoing, topScreen(), animated, true);
}

void ScreenNavigator::runTransition(const QString& identifier, ScreenController* source)
{
    // A redirection comes before the layout, so it works even for an identifier the layout does
    // not have.
    if (const auto redirected = redirections_.find(identifier); redirected != redirections_.end()) {
        // A copy: showing may end the redirection.
        const std::function<void()> show = redirected->second;
        show();
        return;
    }
    const auto found = layout_.transitions.find(identifier);
    if (found == layout_.transitions.end()) {
        LUMITRA_WARNING("%s: no transition named \"%s\"", utf8(layout_.name).constData(), utf8(identifier).constData());
        return;
    }
    ScreenController* destination = instantiate(found->second.destination);
    if (!destination)
        return;
    // Done before push or present, so that whatever the source hands over is in place when
    // aboutToShow is called.
    if (source)
        source->prepareTransition(identifier, destination);
    if (found->second.presentation == Presentation::Modal)
        present(destination);
    else
        push(destination);
}

void ScreenNavigator::redirectTransition(const QString& identifier, std::function<void()> show)
{
    // An empty function removes the redirection. Removing one that was not set changes nothing, so
    // the screens are not told.
    if (show)
        redirections_[identifier] = std::move(show);
    else if (redirections_.erase(identifier) == 0)
        return;
    for (const auto* screens : {&stack_, &modals_})
        for (ScreenController* screen : *screens)
            screen->navigationChanged();
}

void ScreenNavigator::tellStoreChanged()
{
    // Each list is copied for its loop, so a screen that opens or closes another in storeChanged
    // does not upset the iteration. A closed screen still exists then, as it is only marked for
    // later deletion.
    for (const auto* screens : {&stack_, &modals_})
        for (ScreenController* screen : std::vector<ScreenController*>(*screens))
            screen->storeChanged();
}

bool ScreenNavigator::hasBusyScreen() const
{
    const auto busy = [](const ScreenController* screen) { return screen->isBusy(); };
    // Screens below the front count too, since rebuildScreens replaces them all.
    return std::any_of(stack_.begin(), stack_.end(), busy) || std::any_of(modals_.begin(), modals_.end(), busy);
}

// Makes the screens anew from their identifiers and restores their order. State held only in the
// old screens is lost, which hasBusyScreen lets a caller check beforehand. A screen the factory
// cannot make again is left out.
void ScreenNavigator::rebuildScreens()
{
    std::vector<QString> pushed, presented;
    for (const ScreenController* screen : stack_)
        pushed.push_back(screen->identifier());
    for (const ScreenController* screen : modals_)
        presented.push_back(screen->identifier());
    ScreenController* front = topScreen();
    if (front && onScreen_)
        front->aboutToHide(false);
    std::vector<ScreenController*> old = stack_;
    old.insert(old.end(), modals_.begin(), modals_.end());
    // Emptied before anything is built, so that a new screen which presents another from its build
    // joins the new lists, not the old ones.
    stack_.clear();
    modals_.clear();
    for (ScreenController* screen : old) {
        stackLayout_->removeWidget(screen);
        screen->hide();
    }
    if (front && onScreen_)
        front->hidden(false);
    for (ScreenController* screen : old)
        screen->deleteLater();

    for (const QString& identifier : pushed) {
        if (ScreenController* screen = instantiate(identifier)) {
            stackLayout_->addWidget(screen);
            stack_.push_back(screen);
        }
    }
    // A screen may present one of these itself as it is built (the
    // introduction on a first launch); it is not presented twice.
    const auto presentedAlready = [this](const QString& identifier) {
        return std::any_of(modals_.begin(), modals_.end(),
                           [&](const ScreenController* modal) { return modal->identifier() == identifier; });
    };
    for (const QString& identifier : presented) {
        if (presentedAlready(identifier))
            continue;
        // Added directly, without swap, so that screens which end up covered get no show hooks.
        if (ScreenController* screen = instantiate(identifier))
            modals_.push_back(screen);
    }
    placeModals();
    if (!stack_.empty())
        stackLayout_->setCurrentWidget(stack_.back());
    // Making the stack's top current shows it even under a modal, so all but the front are hidden
    // again. With A and B pushed and M modal, only M is left to show.
    for (ScreenController* screen : stack_)
        if (screen != topScreen())
            screen->hide();
    for (ScreenController* screen : modals_)
        if (screen != topScreen())
            screen->hide();
    // The old front has already had its hide hooks, so there is no outgoing screen here.
    swap(nullptr, topScreen(), false, false);
}

void ScreenNavigator::placeModals()
{
    // Modals are not in the stacked layout, so they are sized by hand. Raising them in list order
    // leaves the last on top.
    for (ScreenController* modal : modals_) {
        modal->setGeometry(rect());
        modal->raise();
    }
}

void ScreenNavigator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming back from a minimised window ends here, because hideEvent left the flag set.
    if (onScreen_)
        return;
    onScreen_ = true;
    if (ScreenController* front = topScreen()) {
        front->aboutToShow(false);
        QPointer<ScreenController> screen(front);
        QTimer::singleShot(0, this, [screen] {
            if (screen && screen->isVisible())
                screen->shown(false);
        });
    }
}

void ScreenNavigator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window stays "on screen" for the screens: that is the
    // application going to the background, not the screen being hidden.
    if (event->spontaneous())
        return;
    if (!onScreen_)
        return;
    onScreen_ = false;
    if (ScreenController* front = topScreen()) {
        front->aboutToHide(false);
        front->hidden(false);
    }
}

void ScreenNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeModals();
}

void ScreenNavigator::goBack(bool byKeyboard)
{
    // The front screen may answer first, then a modal is closed, and only then the stack is
    // popped. The mouse button pops the stack only if mouseBackPops_ is set, but it closes a modal
    // either way.
    if (ScreenController* front = topScreen(); front && front->handleBack())
        return;
    if (!modals_.empty())
        dismiss(true);
    else if (mouseBackPops_ || byKeyboard)
        pop();
}

void ScreenNavigator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        goBack(true);
        return;
    }
    // The base handler ignores keys it has no use for, which lets them travel on to the parent
    // widget.
    QWidget::keyPressEvent(event);
}

void ScreenNavigator::mousePressEvent(QMouseEvent* event)
{
    // Arrives here only if no child under the pointer has accepted the press.
    if (event->button() == Qt::BackButton) {
        goBack(false);
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace lumitra::platform::ui
