// A program without Qt draws no picture: that is the next program's work.
#include "cli/ChartPicture.h"
#include "cli/HandOver.h"

namespace lumitra::cli {

bool drawChartsPicture(UserDefaults&, const std::string&, ChartPeriod, int, std::string& problem)
{
    problem = handOverToNextProgram();
    return false;
}

} // namespace lumitra::cli
