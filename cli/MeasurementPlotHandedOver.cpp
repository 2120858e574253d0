// A program without Qt draws no plot: the next program runs the whole command.
#include "cli/HandOver.h"
#include "cli/MeasurementPlot.h"

namespace lumitra::cli {

bool readyToPlotInto(const std::string&, std::string& problem)
{
    problem = handOverToNextProgram();
    return false;
}

bool drawMeasurementPlot(const std::string&, const MeasurementPlotInput&, std::string& problem)
{
    problem = "this program cannot draw a plot";
    return false;
}

} // namespace lumitra::cli
