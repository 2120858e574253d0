/*
 * Supplies the common base of screens: one-time loading, layout on resize, and transitions passed
 * on to the navigator that adopted the screen.
 */
#include "platform/ui/qt/ScreenController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/qt/ScreenNavigator.h"

namespace lumitra {

ScreenController::ScreenController(QString identifier, QWidget* parent) : QWidget(parent), identifier_(std::move(identifier))
{
    setObjectName(identifier_);
}

void ScreenController::performSegueWithIdentifier(const QString& identifier)
{
    if (!navigator_) {
        LUMITRA_WARNING("%s: no navigator for transition \"%s\"", identifier_.toUtf8().constData(),
                        identifier.toUtf8().constData());
        return;
    }
    navigator_->performSegue(identifier, this);
}

void ScreenController::loadViewIfNeeded()
{
    if (loaded_)
        return;
    // Set before the call, so that a nested loadViewIfNeeded from within viewDidLoad returns at
    // once instead of running it again.
    loaded_ = true;
    viewDidLoad();
}

void ScreenController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
    viewDidLayoutSubviews();
}

} // namespace lumitra
