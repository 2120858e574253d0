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

// Each entry pairs a name with a function that builds the screen when it is asked for, so filling
// the table creates no screens. The functions return a new object on each call and take their
// services from the context they are given.
ScreenRegistry applicationScreens()
{
    auto name = [](const char* identifier) { return QString::fromLatin1(identifier); };
    ScreenRegistry screens;
    // What the measurement screen has said is said for every screen built
    // again from this table (after a colour scheme change, say).
    screens.add(name(MeasurementScreen::kIdentifier),
                [shown = std::make_shared<ShownWarnings>()](lifecycle::AppContext& context) {
                    // A presenter already set on the context is kept; otherwise one is made here
                    // and stored there, so screens built later receive the same one. This has to
                    // come before the next statement, which dereferences it.
                    if (!context.alertPresenter())
                        context.setAlertPresenter(std::make_shared<platform::ui::QtAlertPresenter>(context.colours()));
                    // The lambda owns `shown` through a shared pointer, so copies of this function
                    // also go on sharing one record of the warnings.
                    return new MeasurementScreen(makeMainScreenServices(context, *context.alertPresenter(), shown));
                });
    screens.add(name(MainLayout::kResultsScreen), [](lifecycle::AppContext& context) {
        // The alert presenter is passed as it is at this moment and may still be null if neither
        // the caller nor the measurement entry has set one.
        return new ResultsScreen(context.defaults(), context.mailComposer(), context.alertPresenter(),
                                 context.fileChooser(), context.applicationSettings().storePageAddress, context.palette(),
                                 context.timeAndPlace());
    });
    screens.add(name(MainLayout::kChartScreen),
                [](lifecycle::AppContext& context) { return new ResultsChartScreen(context.defaults(), context.palette(), context.timeAndPlace()); });
    // The services are gathered anew from the context for each calibration screen, not shared
    // between two of them.
    screens.add(name(Spo2CalibrationScreen::kIdentifier),
                [](lifecycle::AppContext& context) { return new Spo2CalibrationScreen(spo2CalibrationServices(context)); });
    // The options screen gets the whole context, where most entries pass just the parts their
    // screen uses.
    screens.add(name(OptionsScreen::kIdentifier), [](lifecycle::AppContext& context) { return new OptionsScreen(context); });
    screens.add(name(IntroScreen::kIdentifier), [](lifecycle::AppContext& context) {
        // The permission callback keeps a reference to the context and fetches the health writer
        // only when it runs, so the context must outlive the introduction screen.
        return new IntroScreen(context.defaults(), context.alertPresenter(), context.machineIdentifier(),
                               [&context] { context.healthWriter().askPermission(); }, context.palette());
    });
    screens.add(name(FaqScreen::kIdentifier), [](lifecycle::AppContext& context) { return new FaqScreen(context.faqList(), context.palette()); });
    screens.add(name(AboutScreen::kIdentifier), [](lifecycle::AppContext& context) {
        return new AboutScreen(context.urlOpener(), context.applicationInfo().shortVersion,
                               context.applicationSettings().webSiteAddress, context.palette());
    });
    // This entry and the next build the same class; the constant passed first selects the
    // document, and is separate from the name the screen is registered under.
    screens.add(name(InfoScreenNames::kHowItWorks), [](lifecycle::AppContext& context) {
        return new DocumentScreen(DocumentScreen::kHowItWorks, context.urlOpener(), context.palette());
    });
    screens.add(name(InfoScreenNames::kTerms), [](lifecycle::AppContext& context) {
        return new DocumentScreen(DocumentScreen::kTerms, context.urlOpener(), context.palette());
    });
    screens.add(name(HealthHowtoScreen::kIdentifier), [](lifecycle::AppContext& context) { return new HealthHowtoScreen(context.palette()); });
    screens.add(name(MainLayout::kHealthHowtoScreen),
                [](lifecycle::AppContext& context) {
                    // PageContainer is a general class, so it is told at construction the name it
                    // is registered under.
                    return new platform::ui::PageContainer(QString::fromLatin1(MainLayout::kHealthHowtoScreen), context.palette());
                });
    screens.add(name(MainLayout::kHealthHowtoPage), [](lifecycle::AppContext& context) { return new HealthHowtoPage(context.palette()); });
    return screens;
}

} // namespace lumitra::app
