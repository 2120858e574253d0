// liblumitra-draw.so: the pictures and the camera, with Qt.
#include "cli/ChartPicture.h"
#include "cli/DrawModule.h"

#include "platform/camera/qt/QtCameraPlatform.h"
#include "platform/foundation/Log.h"
#include "platform/queue/qt/QtMainQueue.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdlib>

namespace lumitra::cli {
namespace {

// A live camera runs in real time on the Qt event loop.
class QtLiveCamera final : public LiveCamera {
public:
    QtLiveCamera(bool externalLight, bool drawsPlot)
    {
        static int argc = 1;
        static char name[] = "lumitra";
        static char* argv[] = {name, nullptr};
        // The plot is drawn afterwards, on the same application.
        if (drawsPlot) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            application_ = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            application_ = std::make_unique<QCoreApplication>(argc, argv);
        }
        queue_ = std::make_unique<platform::queue::QtMainQueue>();
        cameras_ = std::make_unique<platform::camera::QtCameraPlatform>(externalLight);
    }

    platform::queue::MainQueue& queue() override { return *queue_; }
    platform::camera::CameraPlatform& cameras() override { return *cameras_; }

private:
    std::unique_ptr<QCoreApplication> application_;
    std::unique_ptr<platform::queue::QtMainQueue> queue_;
    std::unique_ptr<platform::camera::QtCameraPlatform> cameras_;
};

std::unique_ptr<LiveCamera> openCamera(bool externalLight, bool drawsPlot)
{
    auto camera = std::make_unique<QtLiveCamera>(externalLight, drawsPlot);
    if (!camera->cameras().defaultVideoDevice())
        return nullptr;
    return camera;
}

const DrawModule kModule{LUMITRA_VERSION, drawChartsPicture, drawMeasurementPlot, openCamera};

// Qt's own lines ("QStandardPaths: XDG_RUNTIME_DIR not set", font and
// platform notes) are for whoever debugs, not for the user's terminal: they
// go to the log, which shows them with --verbose.
void logQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const QByteArray text = message.toUtf8();
    LUMITRA_DEBUG("Qt: %s", text.constData());
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace
} // namespace lumitra::cli

extern "C" const lumitra::cli::DrawModule* lumitra_draw_module()
{
    // Asked once, when the program opens the module, before any Qt object.
    qInstallMessageHandler(lumitra::cli::logQtMessage);
    return &lumitra::cli::kModule;
}
