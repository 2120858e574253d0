#pragma once

#include "platform/media/SampleBuffer.h"
#include "tuning/TuningSettings.h"

#include <filesystem>
#include <vector>

namespace lumitra::testing {

// What is in front of the lens during one part of a generated recording.
enum class LensScene {
    Fingertip, // a lit fingertip with a pulse
    Dark,      // the light off: a faint pulse in a nearly black picture
    BareLight, // a light straight into the lens: every colour near the top, the pulse still in it
    Grey,      // no finger: a grey scene, with a pulse-like flicker
    Moving,    // the fingertip, its level jumping as it slides about
    Pressed,   // pressed too hard on a bright torch: red clipped, nothing in green and blue
};

struct LensSegment {
    LensScene scene;
    double seconds;
};

// Mean colours at `rate` a second, the scenes one after another; the pulse
// runs on at `bpm` through all of them, with sensor noise of up to `noise`
// levels. The same arguments give the same samples.
std::vector<platform::media::MeanColour> lensRecording(const std::vector<LensSegment>& segments, double bpm = 72.0,
                                      double noise = 0.3, double rate = 30.0);

// The tuning rows shipped for a machine that is not a phone, the pulse-rate
// tracker and the calibrated SpO2 among them.
tuning::TuningSettings shippedDesktopSettings();

// The samples as a trace file with the header R,G,B.
void writeTrace(const std::filesystem::path& file, const std::vector<platform::media::MeanColour>& samples);

} // namespace lumitra::testing
