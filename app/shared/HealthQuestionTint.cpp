#include "app/shared/HealthQuestionTint.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/Appearance.h"

#include <QCoreApplication>
#include <QThread>

namespace lumitra::app {
namespace {

void apply(Appearance& appearance, health::HealthStoreWriter::PermissionQuestion question)
{
    // The question comes in the system's colours, not the white tint.
    appearance.setNavigationBarTint(question == health::HealthStoreWriter::PermissionQuestion::Answered
                                         ? std::optional<QColor>(platform::ui::qColour(appearance.palette().onBrand))
                                         : std::nullopt);
}

} // namespace

HealthQuestionTint::HealthQuestionTint(Appearance& appearance) : appearance_(appearance) {}

void HealthQuestionTint::follow(health::HealthStoreWriter::PermissionQuestion question)
{
    if (QThread::currentThread() == context_.thread()) {
        apply(appearance_, question);
        return;
    }
    // The health store's answer: nothing to tint once the application has
    // gone.
    if (!QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        &context_, [&appearance = appearance_, question] { apply(appearance, question); }, Qt::QueuedConnection);
}

} // namespace lumitra::app
