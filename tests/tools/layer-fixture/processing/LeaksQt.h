#pragma once
#include <vector>
#include "tuning/qt/TuningWindow.h"
