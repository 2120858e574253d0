// The application's table of screens: each screen family's screens under
// their names, made with the run's context.
#include "app/shared/ScreenRegistry.h"

#include "app/measurement/MainScreenServices.h"
#include "app/measurement/MeasurementScreen.h"
#include "app/measurement/ShownWarnings.h"
#include "app/measurement/Spo2CalibrationScreen.h"
#include "app/results/ResultsChartScreen.h"
#include "app/results/ResultsScreen.h"
#include "app/shared/MainLayout.h"
#include "app/support/AboutScreen.h"
#include "app/support/DocumentScreen.h"
#include "app/support/FaqScreen.h"
#include "app/support/HealthHowtoPage.h"
#include "app/support/HealthHowtoScreen.h"
#include "app/support/InfoScreenNames.h"
#include "app/support/IntroScreen.h"
#include "app/support/OptionsScreen.h"
#include "health/HealthStoreWriter.h"
#include "platform/ui/qt/PageContainer.h"
#include "platform/ui/qt/QtAlertPresenter.h"

namespace lumitra::app {

ScreenRegistry applicationScreens()
{
    auto name = [](const char* identifier) { return QString::fromLatin1(identifier); };
    ScreenRegistry screens;
    // What the measurement screen has said is said for every screen built
    // again from this table (after a colour scheme change, say).
    screens.add(name(MeasurementScreen::kIdentifier),
                [shown = std::make_shared<ShownWarnings>()](lifecycle::AppContext& context) {
                    if (!context.alertPresenter())
                        context.setAlertPresenter(std::make_shared<platform::ui::QtAlertPresenter>());
                    return new MeasurementScreen(makeMainScreenServices(context, *context.alertPresenter(), shown));
                });
    screens.add(name(MainLayout::kResultsScreen), [](lifecycle::AppContext& context) {
        return new ResultsScreen(context.defaults(), context.mailComposer(), context.alertPresenter(),
                                 context.fileChooser(), context.applicationSettings().storePageAddress);
    });
    screens.add(name(MainLayout::kChartScreen),
                [](lifecycle::AppContext& context) { return new ResultsChartScreen(context.defaults()); });
    screens.add(name(Spo2CalibrationScreen::kIdentifier),
                [](lifecycle::AppContext& context) { return new Spo2CalibrationScreen(spo2CalibrationServices(context)); });
    screens.add(name(OptionsScreen::kIdentifier), [](lifecycle::AppContext& context) { return new OptionsScreen(context); });
    screens.add(name(IntroScreen::kIdentifier), [](lifecycle::AppContext& context) {
        return new IntroScreen(context.defaults(), context.alertPresenter(), context.deviceRow(),
                               [&context] { context.healthWriter().askPermission(); });
    });
    screens.add(name(FaqScreen::kIdentifier), [](lifecycle::AppContext& context) { return new FaqScreen(context.faqList()); });
    screens.add(name(AboutScreen::kIdentifier), [](lifecycle::AppContext& context) {
        return new AboutScreen(context.urlOpener(), context.applicationInfo().shortVersion,
                               context.applicationSettings().webSiteAddress);
    });
    screens.add(name(InfoScreenNames::kHowItWorks), [](lifecycle::AppContext& context) {
        return new DocumentScreen(DocumentScreen::kHowItWorks, context.urlOpener());
    });
    screens.add(name(InfoScreenNames::kTerms), [](lifecycle::AppContext& context) {
        return new DocumentScreen(DocumentScreen::kTerms, context.urlOpener());
    });
    screens.add(name(HealthHowtoScreen::kIdentifier), [](lifecycle::AppContext&) { return new HealthHowtoScreen(); });
    screens.add(name(MainLayout::kHealthHowtoScreen),
                [](lifecycle::AppContext&) { return new platform::ui::PageContainer(QString::fromLatin1(MainLayout::kHealthHowtoScreen)); });
    screens.add(name(MainLayout::kHealthHowtoPage), [](lifecycle::AppContext&) { return new HealthHowtoPage(); });
    return screens;
}

} // namespace lumitra::app
