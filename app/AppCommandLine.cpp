/*
 * Declares the program's options on a Qt parser and, apart from it, scans raw argv for a request
 * for the help or version text. The constructor builds the option objects with translated texts
 * and registers them together; parsing is left to the caller, who reads values back through the
 * same public option objects. The static scan needs neither the parser nor an application object.
 */
#include "app/AppCommandLine.h"
#include "app/shared/Translated.h"

#include <string_view>

namespace lumitra::app {

// A fourth argument is the value Qt reports when the option is absent, such as "info" for
// logLevel; an option without a value name, such as externalLight, is a plain switch.
AppCommandLine::AppCommandLine()
    : logLevel(QStringLiteral("log-level"), _q("debug, info, warning, error or off (default info)."),
        _q("LEVEL"), QStringLiteral("info"))
    , machine(QStringLiteral("machine"), _q("Machine identifier whose tuning rows to use (default: this computer's)."),
          _q("ID"))
    , dataDir(QStringLiteral("data-dir"), _q("Where the user's data lives."), _q("DIR"))
    , video(QStringLiteral("video"), _q("Measure from this recording instead of the camera."),
          _q("FILE"))
    , cameraName(QStringLiteral("camera-name"),
          _q("With --video: the camera that made the recording, whose SpO2 calibration applies."),
          _q("NAME"))
    , externalLight(QStringLiteral("external-light"),
          _q("A lamp or a phone's torch lights the finger: use cameras that have no light of their own."))
    , diagnostics(QStringLiteral("diagnostics"),
          _q("Show the SpO2 estimator's figures on the measurement screen "
                         "(also an option in Options)."))
    , colourScheme(QStringLiteral("colour-scheme"),
          _q("light, dark or auto: follow the desktop (default)."), _q("SCHEME"),
          QStringLiteral("auto"))
{
    parser.setApplicationDescription(_q("Heart rate and SpO2 from a fingertip on the camera."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({ logLevel, machine, dataDir, video, cameraName, externalLight, diagnostics, colourScheme });
}

bool AppCommandLine::asksOnlyForText(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Whatever follows "--" is positional, so "-- --help" does not ask for the help text.
        if (argument == "--")
            return false;
        if (argument == "-h" || argument == "-?" || argument == "--help" || argument == "--help-all" || argument == "-v"
            || argument == "--version")
            return true;
    }
    return false;
}

} // namespace lumitra::app
