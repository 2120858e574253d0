#include "processing/LeaksQt.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Log.h"
