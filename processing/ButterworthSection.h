#pragma once

#include <span>

namespace lumitra::processing {

// One second-order Butterworth section (Q = 1/sqrt 2, bilinear transform),
// run over a whole buffer in place.
struct ButterworthSection {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    // The last two inputs and outputs; T is a double, or a DoublePair for
    // two buffers filtered side by side.
    template <typename T>
    struct History {
        T x1{}, x2{}, y1{}, y2{};
    };

    static ButterworthSection design(bool highPass, double cutoffHz, double sampleRate);

    // The output for the next input. Every way of running a section goes
    // through here, so that each gives the same numbers to the last bit.
    template <typename T>
    T step(History<T>& h, T value) const
    {
        const T y = b0 * value + b1 * h.x1 + b2 * h.x2 - a1 * h.y1 - a2 * h.y2;
        h.x2 = h.x1;
        h.x1 = value;
        h.y2 = h.y1;
        h.y1 = y;
        return y;
    }

    // The state of a section that has long seen `start` alone.
    template <typename T>
    History<T> restingAt(T start) const;

    // From rest; backward runs from the last value to the first.
    void run(std::span<double> values, bool backward) const;
    // As if the first value had always been there, which keeps the opening
    // transient small.
    void runFromFirstValue(std::span<double> values) const;
    // The same for each buffer, to the last bit, buffers of one length side
    // by side; backward: from the last value to the first, as on the
    // reversed buffer.
    void runFromFirstValue(std::span<const std::span<double>> buffers, bool backward) const;
};

} // namespace lumitra::processing
