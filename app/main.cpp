// lumitra-app: the measurement screen on the desktop.
#include "app/measurement/MainScreenServices.h"
#include "app/shared/ImageResources.h"
#include "app/AppCommandLine.h"
#include "app/DesktopApplication.h"
#include "app/SingleInstance.h"
#include "lifecycle/AppContext.h"
#include "tuning/DeviceModel.h"
#include "tuning/TuningSettings.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Log.h"
#include "platform/ui/qt/DesktopColourScheme.h"
#include "platform/ui/qt/QtAlertPresenter.h"
#include "platform/ui/qt/QtFileChooser.h"
#include "platform/mail/qt/QtMailComposer.h"
#include "platform/queue/qt/QtMainQueue.h"
#include "support/DiagnosticsOption.h"
#include "support/qt/QtReleaseNotesSource.h"
#include "platform/ui/qt/QtUrlOpener.h"
#include "platform/foundation/Translation.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// Sets what the parser prints for the version, so both paths through main call it before
// process(). The setters are static and write application-wide values.
void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("lumitra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMITRA_VERSION));
}

} // namespace

// Exit codes: 2 for an option value that cannot be parsed, 1 when launch() fails, 0 after a
// hand-over to a running instance, otherwise what the event loop returns.
int main(int argc, char** argv)
{
    using namespace lumitra;
    // Runs ahead of the _() lookups in main, so that even the early error messages can come out
    // translated.
    platform::foundation::useMessageCatalogue();
    // Looks at the raw arguments because no application object exists yet, and a QApplication ends
    // the program when it finds no display.
    if (app::AppCommandLine::asksOnlyForText(argc, argv)) {
        // Printing the help or the version needs no display.
        QCoreApplication textOnly(argc, argv);
        nameApplication();
        app::AppCommandLine commandLine;
        commandLine.parser.process(textOnly); // prints and leaves
        // Reached only if process() found neither help nor version to print and no error to
        // report.
        return 0;
    }
    // Built before parsing: process(app) reads the application's own argument list, from which Qt
    // has taken options of its own such as -platform.
    QApplication app(argc, argv);
    nameApplication();
    // Qt's own words (the file dialogs, a line edit's menu) in the user's
    // language where Qt's translations are installed.
    QTranslator qtWords;
    // load() falls back from the full locale to the bare language, for example from qtbase_de_AT
    // to qtbase_de. installTranslator() takes no ownership, so qtWords lives in main until exec()
    // has returned.
    if (qtWords.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtWords);
    QApplication::setApplicationDisplayName(QStringLiteral("Lumitra"));
    QApplication::setDesktopFileName(QStringLiteral("app.lumitra.Lumitra"));
    QApplication::setWindowIcon(QIcon(app::ImageResources::appIcon(256)));

    app::AppCommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    // Ends the program itself on an unknown option, so the code below sees only options the parser
    // knows.
    parser.process(app);

    platform::foundation::LogLevel level = platform::foundation::LogLevel::Info;
    if (!platform::foundation::parseLogLevel(parser.value(commandLine.logLevel).toStdString(), level)) {
        std::fprintf(stderr, _("lumitra-app: unknown log level \"%s\"\n"),
                     parser.value(commandLine.logLevel).toUtf8().constData());
        return 2;
    }
    // Stays empty when no fixed scheme is asked for. The start colours then follow the desktop,
    // and DesktopApplication receives the optional itself, so it can tell a forced scheme from an
    // automatic one.
    std::optional<platform::ui::ColourScheme> scheme;
    if (!platform::ui::parseColourSchemeChoice(parser.value(commandLine.colourScheme).toStdString(), scheme)) {
        std::fprintf(stderr, _("lumitra-app: --colour-scheme takes light, dark or auto, not \"%s\"\n"),
                     parser.value(commandLine.colourScheme).toUtf8().constData());
        return 2;
    }
    // Everything runs on the Qt event loop, frames and timers alike.
    lifecycle::AppContext context(std::make_shared<platform::queue::QtMainQueue>());
    platform::ui::useColourScheme(context.colours(), scheme.value_or(platform::ui::desktopColourScheme()));
    context.routeLog(platform::foundation::makeLogSinks({platform::foundation::makeStandardErrorSink(),
                                                         platform::foundation::makeSystemLogSink()}),
                     level);
    // The platform's own prints are for developers: debug lines of the log.
    context.console().setOutput([](std::string_view line) {
        // A string_view need not end in a null byte, so the length goes along as the precision,
        // which printf wants as an int.
        LUMITRA_DEBUG("%.*s", static_cast<int>(line.size()), line.data());
    });
    if (parser.isSet(commandLine.machine))
        context.setMachineIdentifier(parser.value(commandLine.machine).toStdString());
    // Must come before SingleInstance, which is built on the folder the context reports.
    if (parser.isSet(commandLine.dataDir))
        context.setDataDirectory(parser.value(commandLine.dataDir).toStdString());

    // One window on one data folder: a second start brings the first to the front.
    app::SingleInstance instance(context.dataDirectory());
    // Leaves before any camera or service is set up. The check is tied to the data folder, so a
    // start with another --data-dir is not held back by this one.
    if (instance.handOverToRunningInstance()) {
        std::fprintf(stderr, _("lumitra-app: Lumitra is already open on %s; its window was brought to the front\n"),
                     context.dataDirectory().string().c_str());
        return 0;
    }

    capture::ChosenCamera camera;
    if (parser.isSet(commandLine.video)) {
        std::optional<std::string> cameraName;
        // An empty name counts as none given. The name is read only together with a video, since
        // it says which camera filmed it.
        if (parser.isSet(commandLine.cameraName) && !parser.value(commandLine.cameraName).isEmpty())
            cameraName = parser.value(commandLine.cameraName).toStdString();
        camera = capture::ChosenCamera::file(parser.value(commandLine.video).toStdString(), std::move(cameraName));
    }
    // Set after the branch above, because file() replaces the whole object and would drop a flag
    // set earlier.
    camera.externalLight = parser.isSet(commandLine.externalLight);
    context.setCameraChoice(std::move(camera));

    const auto alerts = std::make_shared<platform::ui::QtAlertPresenter>(context.colours());
    context.setAlertPresenter(alerts);
    context.setUrlOpener(std::make_shared<platform::ui::QtUrlOpener>(alerts));
    context.setReleaseNotesSource(
        std::make_shared<support::QtReleaseNotesSource>(context.applicationSettings().releaseNotesAddress));
    context.setMailComposer(std::make_shared<platform::mail::QtMailComposer>(context.colours()));
    context.setFileChooser(std::make_shared<platform::ui::QtFileChooser>());
    // Built after the context has its services, and declared after it, so it is destroyed while
    // the context still exists.
    app::DesktopApplication lumitra(context, scheme);
    // Opens the defaults, once the application says what it moves aside.
    context.diagnostics().setShownForThisRun(parser.isSet(commandLine.diagnostics));
    // The callback holds a reference to lumitra, so listening starts only once that object exists.
    instance.listen([&lumitra] { lumitra.bringToFront(); });
    if (!lumitra.launch())
        return 1;
    return app.exec();
}
