// lumitra-app: the measurement screen on the desktop.
#include "app/measurement/AppCameras.h"
#include "app/measurement/MainScreenServices.h"
#include "app/shared/ImageResources.h"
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

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace lumitra;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumitra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumitra"));
    QApplication::setApplicationVersion(QStringLiteral(LUMITRA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("lumitra"));
    QApplication::setWindowIcon(QIcon(app::ImageResources::appIcon(256)));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Heart rate and SpO2 from a fingertip on the camera."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption logLevel(QStringLiteral("log-level"),
                                      QStringLiteral("debug, info, warning, error or off (default info)."),
                                      QStringLiteral("LEVEL"), QStringLiteral("info"));
    const QCommandLineOption machine(QStringLiteral("machine"),
                                     QStringLiteral("Hardware identifier whose tuning row to use, e.g. iPhone9,1."),
                                     QStringLiteral("ID"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Where the user's data lives."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption video(QStringLiteral("video"),
                                   QStringLiteral("Measure from this recording instead of the camera."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption cameraName(
        QStringLiteral("camera-name"),
        QStringLiteral("With --video: the camera that made the recording, whose SpO2 calibration applies."),
        QStringLiteral("NAME"));
    const QCommandLineOption externalLight(
        QStringLiteral("external-light"),
        QStringLiteral("The finger is lit by a lamp: use cameras that have no torch of their own."));
    const QCommandLineOption diagnostics(
        QStringLiteral("diagnostics"),
        QStringLiteral("Show the SpO2 estimator's figures on the measurement screen (also an option in Options)."));
    const QCommandLineOption colourScheme(QStringLiteral("colour-scheme"),
                                          QStringLiteral("light, dark or auto: follow the desktop (default)."),
                                          QStringLiteral("SCHEME"), QStringLiteral("auto"));
    parser.addOptions({logLevel, machine, dataDir, video, cameraName, externalLight, diagnostics, colourScheme});
    parser.process(app);

    platform::foundation::LogLevel level = platform::foundation::LogLevel::Info;
    if (!platform::foundation::parseLogLevel(parser.value(logLevel).toStdString(), level)) {
        std::fprintf(stderr, "lumitra-app: unknown log level \"%s\"\n", parser.value(logLevel).toUtf8().constData());
        return 2;
    }
    std::optional<platform::ui::ColourScheme> scheme;
    if (!platform::ui::parseColourSchemeChoice(parser.value(colourScheme).toStdString(), scheme)) {
        std::fprintf(stderr, "lumitra-app: --colour-scheme takes light, dark or auto, not \"%s\"\n",
                     parser.value(colourScheme).toUtf8().constData());
        return 2;
    }
    platform::ui::useColourScheme(scheme.value_or(platform::ui::desktopColourScheme()));
    // Everything runs on the Qt event loop, frames and timers alike.
    lifecycle::AppContext context(std::make_shared<platform::queue::QtMainQueue>());
    context.routeLog(platform::foundation::makeLogSinks({platform::foundation::makeStandardErrorSink(),
                                                         platform::foundation::makeSystemLogSink()}),
                     level);
    // The platform's own prints are for developers: debug lines of the log.
    context.console().setOutput([](std::string_view line) {
        LUMITRA_DEBUG("%.*s", static_cast<int>(line.size()), line.data());
    });
    if (parser.isSet(machine))
        context.setMachineIdentifier(parser.value(machine).toStdString());
    if (parser.isSet(dataDir))
        context.setDataDirectory(parser.value(dataDir).toStdString());

    // One window on one data folder: a second start brings the first to the front.
    app::SingleInstance instance(context.dataDirectory());
    if (instance.handOverToRunningInstance()) {
        std::fprintf(stderr, "lumitra-app: Lumitra is already open on %s; its window was brought to the front\n",
                     context.dataDirectory().string().c_str());
        return 0;
    }

    platform::camera::CameraChoice camera;
    if (parser.isSet(video))
        camera.recording = parser.value(video).toStdString();
    if (parser.isSet(cameraName) && !parser.value(cameraName).isEmpty())
        camera.recordingCameraName = parser.value(cameraName).toStdString();
    camera.externalLight = parser.isSet(externalLight);
    context.setCameraChoice(std::move(camera));

    const auto alerts = std::make_shared<platform::ui::QtAlertPresenter>();
    context.setAlertPresenter(alerts);
    context.setUrlOpener(std::make_shared<platform::ui::QtUrlOpener>(alerts));
    context.setReleaseNotesSource(
        std::make_shared<support::QtReleaseNotesSource>(context.applicationSettings().releaseNotesAddress));
    context.setMailComposer(std::make_shared<platform::mail::QtMailComposer>());
    context.setFileChooser(std::make_shared<platform::ui::QtFileChooser>());
    app::DesktopApplication lumitra(context, scheme);
    // Opens the defaults, once the application says what it moves aside.
    context.diagnostics().setShownForThisRun(parser.isSet(diagnostics));
    instance.listen([&lumitra] { lumitra.bringToFront(); });
    if (!lumitra.launch())
        return 1;
    return app.exec();
}
