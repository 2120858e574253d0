#include "cli/ChartPicture.h"

#if LUMITRA_CLI_WITH_QT
#include "app/results/ResultsChartScreen.h"
#include "platform/ui/qt/SegmentedControl.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#endif

namespace lumitra::cli {

#if LUMITRA_CLI_WITH_QT

bool drawChartsPicture(const std::string& path, ChartPeriod period, int label, std::string& problem)
{
    // A picture never needs a display, whatever the session has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lumitra";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    ResultsChartScreen screen;
    screen.resize(375, 667);
    screen.loadViewIfNeeded();
    screen.elements().segmentPeriod->setSelectedSegmentIndex(static_cast<int>(period));
    screen.tapSegmentPeriod();
    if (label >= 0)
        screen.chooseLabel(label);
    screen.show();
    screen.viewWillAppear(false);
    QCoreApplication::processEvents();

    const QImage picture = screen.grab().toImage();
    if (!picture.save(QString::fromStdString(path), "PNG")) {
        problem = "cannot write the picture " + path;
        return false;
    }
    return true;
}

#else

bool drawChartsPicture(const std::string&, ChartPeriod, int, std::string& problem)
{
    problem = "this build has no Qt, so it cannot draw the charts (--png)";
    return false;
}

#endif

} // namespace lumitra::cli
