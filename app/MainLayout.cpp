#include "app/shared/MainLayout.h"

#include "app/measurement/MeasurementScreen.h"

namespace lumitra::MainLayout {

ScreenLayout layout()
{
    ScreenLayout main;
    main.name = QStringLiteral("Main");
    main.initialScreen = QString::fromLatin1(MeasurementScreen::kIdentifier);
    main.transitions = {
        {QStringLiteral("settings"), {QString::fromLatin1(kOptionsScreen), Presentation::Push}},
        {QStringLiteral("results"), {QString::fromLatin1(kResultsScreen), Presentation::Push}},
        {QStringLiteral("chart"), {QString::fromLatin1(kChartScreen), Presentation::Push}},
    };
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

} // namespace lumitra::MainLayout
