#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace lumitra::app {

// The options of lumitra-app, read by Qt's parser. `--help` and `--version`
// only print, so they are answered before any window system is opened.
class AppCommandLine {
public:
    AppCommandLine();

    // True when argv asks only for the help or the version text.
    static bool asksOnlyForText(int argc, const char* const* argv);

    QCommandLineParser parser;
    const QCommandLineOption logLevel;
    const QCommandLineOption machine;
    const QCommandLineOption dataDir;
    const QCommandLineOption video;
    const QCommandLineOption cameraName;
    const QCommandLineOption externalLight;
    const QCommandLineOption diagnostics;
    const QCommandLineOption colourScheme;
};

} // namespace lumitra::app
