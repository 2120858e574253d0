/*
 * Passes a tint request on to Appearance, in the thread that context_ lives in. A call from that
 * thread acts at once; one from another thread is queued and takes effect when that thread's event
 * loop reaches it.
 */
#include "app/shared/QtNavigationBarTint.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/Appearance.h"

#include <QCoreApplication>
#include <QThread>

namespace lumitra {
namespace {

void apply(std::optional<TintColor> colour)
{
    // Only the presence of a colour counts: any value gives the palette's onBrand, and nullopt
    // restores the default tint.
    Appearance::setNavigationBarTint(colour ? std::optional<QColor>(qColour(Palette::current().onBrand)) : std::nullopt);
}

} // namespace

QtNavigationBarTint::QtNavigationBarTint() = default;

void QtNavigationBarTint::setTintColor(std::optional<TintColor> colour)
{
    if (QThread::currentThread() == context_.thread()) {
        apply(colour);
        return;
    }
    // The health store's completion: nothing to tint once the application
    // has gone.
    if (!QCoreApplication::instance())
        return;
    // Qt drops the queued call if context_ is destroyed first.
    QMetaObject::invokeMethod(&context_, [colour] { apply(colour); }, Qt::QueuedConnection);
}

} // namespace lumitra
