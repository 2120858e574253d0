#include "testing/LogCapture.h"
#include "processing/Fine.h"
#include "measurement/MeasurementRun.h"
