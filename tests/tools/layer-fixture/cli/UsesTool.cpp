#include "evaluation/BatchEvaluation.h"
#include "tools/independent-rate/IndependentRate.h"
