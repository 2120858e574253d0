#include "processing/RealTransform.h"

#include <algorithm>
#include <fftw3.h>
#include <new>

namespace lumitra::processing {
namespace {

static_assert(sizeof(RealTransform::Bin) == sizeof(fftw_complex));

double* allocateInput() { return fftw_alloc_real(RealTransform::kLength); }
RealTransform::Bin* allocateSpectrum()
{
    return reinterpret_cast<RealTransform::Bin*>(fftw_alloc_complex(RealTransform::kBins + 1));
}

// Estimated, not measured: measuring costs a tenth of a second and picks a
// plan that varies from run to run; the estimated one is as fast for this
// one small transform and always the same. Made on buffers of its own with
// fftw_malloc's alignment, which every transform's buffers share.
fftw_plan sharedPlan()
{
    static const fftw_plan plan = [] {
        double* input = allocateInput();
        auto* spectrum = reinterpret_cast<fftw_complex*>(allocateSpectrum());
        const fftw_plan made = fftw_plan_dft_r2c_1d(RealTransform::kLength, input, spectrum, FFTW_ESTIMATE);
        fftw_free(spectrum);
        fftw_free(input);
        if (!made)
            throw std::bad_alloc();
        return made;
    }();
    return plan;
}

} // namespace

RealTransform::RealTransform() : input_(allocateInput()), spectrum_(allocateSpectrum())
{
    if (!input_ || !spectrum_) {
        fftw_free(spectrum_);
        fftw_free(input_);
        throw std::bad_alloc();
    }
    std::fill(input_, input_ + kLength, 0.0);
    sharedPlan();
}

RealTransform::~RealTransform()
{
    fftw_free(spectrum_);
    fftw_free(input_);
}

void RealTransform::run()
{
    fftw_execute_dft_r2c(sharedPlan(), input_, reinterpret_cast<fftw_complex*>(spectrum_));
}

void RealTransform::planAhead() { sharedPlan(); }

} // namespace lumitra::processing
