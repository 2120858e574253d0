/*
 * Builds the charts screen, puts it in the requested period and label through its own controls,
 * and encodes a grab of it as PNG bytes in `png`.
 */
#include "cli/ChartPicture.h"
#include "cli/PngBytes.h"

#include "app/results/ResultsChartScreen.h"
#include "platform/ui/qt/SegmentedControl.h"
#include "platform/foundation/Translation.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace lumitra::cli {

bool drawChartsPicture(history::UserDefaults& defaults, history::ChartPeriod period, int label,
                       const platform::foundation::TimeAndPlace& at, std::string& png, std::string& problem)
{
    // A picture never needs a display, whatever the session has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for its whole life, so these must
    // outlive it.
    static int argc = 1;
    static char name[] = "lumitra";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    // The picture is always of the light scheme.
    app::ResultsChartScreen screen(defaults, platform::ui::Palette::light(), at);
    screen.resize(375, 667);
    screen.buildIfNeeded();
    // The enum's numeric value serves as the segment index, so the order of ChartPeriod must match
    // the order of the segments.
    screen.elements().segmentPeriod->setSelectedSegmentIndex(static_cast<int>(period));
    screen.tapSegmentPeriod();
    if (label >= 0)
        screen.chooseLabel(label);
    screen.show();
    screen.aboutToShow(false);
    QCoreApplication::processEvents();

    if (!pngBytes(screen.grab().toImage(), png)) {
        problem = _("the charts could not be encoded as a PNG picture");
        return false;
    }
    return true;
}

} // namespace lumitra::cli
