#include "app/AppCommandLine.h"

#include <string_view>

namespace lumitra::app {

AppCommandLine::AppCommandLine()
    : logLevel(QStringLiteral("log-level"), QStringLiteral("debug, info, warning, error or off (default info)."),
        QStringLiteral("LEVEL"), QStringLiteral("info"))
    , machine(QStringLiteral("machine"), QStringLiteral("Machine identifier whose tuning rows to use (default: this computer's)."),
          QStringLiteral("ID"))
    , dataDir(QStringLiteral("data-dir"), QStringLiteral("Where the user's data lives."), QStringLiteral("DIR"))
    , video(QStringLiteral("video"), QStringLiteral("Measure from this recording instead of the camera."),
          QStringLiteral("FILE"))
    , cameraName(QStringLiteral("camera-name"),
          QStringLiteral("With --video: the camera that made the recording, whose SpO2 calibration applies."),
          QStringLiteral("NAME"))
    , externalLight(QStringLiteral("external-light"),
          QStringLiteral("A lamp or a phone's torch lights the finger: use cameras that have no light of their own."))
    , diagnostics(QStringLiteral("diagnostics"),
          QStringLiteral("Show the SpO2 estimator's figures on the measurement screen "
                         "(also an option in Options)."))
    , colourScheme(QStringLiteral("colour-scheme"),
          QStringLiteral("light, dark or auto: follow the desktop (default)."), QStringLiteral("SCHEME"),
          QStringLiteral("auto"))
{
    parser.setApplicationDescription(QStringLiteral("Heart rate and SpO2 from a fingertip on the camera."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({ logLevel, machine, dataDir, video, cameraName, externalLight, diagnostics, colourScheme });
}

bool AppCommandLine::asksOnlyForText(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            return false;
        if (argument == "-h" || argument == "-?" || argument == "--help" || argument == "--help-all" || argument == "-v"
            || argument == "--version")
            return true;
    }
    return false;
}

} // namespace lumitra::app
