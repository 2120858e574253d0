/*
 * Fixes how many folds recordings are dealt into: at least 2, at most 1000.
 */
#include "evaluation/SubjectFolds.h"

#include <algorithm>

namespace lumitra::evaluation {

SubjectFolds::SubjectFolds(int requested, std::size_t recordings)
    : count_(std::clamp(requested, 2, std::max(2, static_cast<int>(std::min<std::size_t>(recordings, 1000)))))
{
}

} // namespace lumitra::evaluation
