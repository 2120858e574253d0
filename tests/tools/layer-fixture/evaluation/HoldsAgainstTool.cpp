#include "tools/independent-rate/IndependentRate.h"
