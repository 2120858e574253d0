/*
 * Gives screens their common behaviour: building once, passing transitions to the navigator that
 * adopted them, and placing children on each resize.
 */
#include "platform/ui/qt/ScreenController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/qt/ScreenNavigator.h"

namespace lumitra::platform::ui {

ScreenController::ScreenController(QString identifier, QWidget* parent) : QWidget(parent), identifier_(std::move(identifier))
{
    setObjectName(identifier_);
}

void ScreenController::runTransition(const QString& identifier)
{
    if (!navigator_) {
        LUMITRA_WARNING("%s: no navigator for transition \"%s\"", identifier_.toUtf8().constData(),
                        identifier.toUtf8().constData());
        return;
    }
    navigator_->runTransition(identifier, this);
}

bool ScreenController::isBottomScreen() const
{
    // Without a navigator, or with an empty stack, the answer is false.
    return navigator_ && !navigator_->stack().empty() && navigator_->stack().front() == this;
}

void ScreenController::buildIfNeeded()
{
    if (built_)
        return;
    // Set before build runs, so that a build which leads back here does not start a second one.
    built_ = true;
    build();
}

void ScreenController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
    childrenPlaced();
}

} // namespace lumitra::platform::ui
