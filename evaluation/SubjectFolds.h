#pragma once

#include <cstddef>

namespace lumitra::evaluation {

// Held-out folds of the recordings: recording i in fold i mod count. Every
// recording of the data sets with a reference is one subject's, so no
// subject is ever on both sides of a fold.
class SubjectFolds {
public:
    // The requested count, at least 2 and at most one fold a recording.
    SubjectFolds(int requested, std::size_t recordings);

    int count() const { return count_; }
    int of(std::size_t recording) const { return static_cast<int>(recording % static_cast<std::size_t>(count_)); }

private:
    int count_;
};

} // namespace lumitra::evaluation
