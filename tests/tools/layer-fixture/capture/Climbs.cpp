#include "capture/Frame.h"
#include "tuning/TuningSettings.h"
#include "history/HistoryStore.h"
