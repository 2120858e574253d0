/*
 * Builds the description of the main screens: the one shown first, the named transitions and the
 * list of screens. Each of the three transitions pushes its screen. The introduction, FAQ and
 * health how-to screens are listed without a transition, so they need another way in than a
 * transition's name.
 */
#include "app/shared/MainLayout.h"

#include "app/measurement/MeasurementScreen.h"

namespace lumitra::app::MainLayout {

platform::ui::ScreenLayout layout()
{
    platform::ui::ScreenLayout main;
    main.name = QStringLiteral("Main");
    main.initialScreen = QString::fromLatin1(MeasurementScreen::kIdentifier);
    main.transitions = {
        {QStringLiteral("settings"), {QString::fromLatin1(kOptionsScreen), platform::ui::Presentation::Push}},
        {QStringLiteral("results"), {QString::fromLatin1(kResultsScreen), platform::ui::Presentation::Push}},
        {QStringLiteral("chart"), {QString::fromLatin1(kChartScreen), platform::ui::Presentation::Push}},
    };
    // `initialScreen` is read here, so it has to be set above.
    main.screens = {main.initialScreen,
                    QString::fromLatin1(kOptionsScreen),
                    QString::fromLatin1(kResultsScreen),
                    QString::fromLatin1(kChartScreen),
                    QString::fromLatin1(kIntroScreen),
                    QString::fromLatin1(kFaqScreen),
                    QString::fromLatin1(kHealthHowtoScreen),
                    QString::fromLatin1(kHealthHowtoPage)};
    return main;
}

} // namespace lumitra::app::MainLayout
