#pragma once

#include "cli/MeasurementPlot.h"
#include "platform/foundation/TimeAndPlace.h"
#include "history/ChartPeriod.h"
#include "platform/camera/CameraPlatform.h"
#include "platform/queue/MainQueue.h"

#include <memory>
#include <string>

namespace lumitra::cli {

// The machine's camera, with the Qt event loop it delivers its frames on.
class LiveCamera {
public:
    virtual ~LiveCamera() = default;
    virtual platform::queue::MainQueue& queue() = 0;
    virtual platform::camera::CameraPlatform& cameras() = 0;
};

// What liblumitra-draw.so gives: what Qt draws and films, which only this
// module links.
struct DrawModule {
    const char* version; // the program's and the module's must be the same
    // The app's charts screen of the history in `defaults` for the period
    // and label (-1: any) as the bytes of a PNG, without a display; the
    // program writes them, as every file it writes.
    bool (*drawChartsPicture)(history::UserDefaults& defaults, history::ChartPeriod period, int label,
                              const platform::foundation::TimeAndPlace& at, std::string& png, std::string& problem);
    // See MeasurementPlot.h.
    bool (*drawMeasurementPlot)(const MeasurementPlotInput& input, std::string& png, std::string& problem);
    // None when the machine has no camera. With `drawsPlot`, the event loop
    // can also draw the plot afterwards.
    std::unique_ptr<LiveCamera> (*openCamera)(bool externalLight, bool drawsPlot);
};

} // namespace lumitra::cli

extern "C" const lumitra::cli::DrawModule* lumitra_draw_module();
