#pragma once

#include <array>
#include <span>

namespace lumitra::processing {

// The 1024-point real transform into 513 complex bins, with its own aligned
// buffers. The plan is made once in a process and shared by every transform:
// planning costs more than many transforms and is not safe on two threads at
// once, while running a plan on each transform's own buffers is.
class RealTransform {
public:
    static constexpr int kLength = 1024;
    static constexpr int kBins = kLength / 2; // the spectrum holds kBins + 1

    using Bin = std::array<double, 2>; // real, imaginary

    RealTransform();
    ~RealTransform();
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;

    // The input, zero until written; the transform leaves it as it is.
    std::span<double, kLength> input() { return std::span<double, kLength>(input_, kLength); }
    // The spectrum of the newest run.
    std::span<Bin, kBins + 1> spectrum() { return std::span<Bin, kBins + 1>(spectrum_, kBins + 1); }
    void run();

    // Makes the shared plan now, so that processes forked later inherit it.
    static void planAhead();

private:
    double* input_;
    Bin* spectrum_;
};

} // namespace lumitra::processing
