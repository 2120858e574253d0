#pragma once

#include <string>

namespace lumitra {

class TextSink;

// What the measurement control shows: the screen's states, the current
// values, the gauges and progress bars, and the final-value effects. The
// app draws them; the command line prints a progress line; tests record.
class MeasurementDisplay {
public:
    virtual ~MeasurementDisplay() = default;

    virtual void showStateTappedStart() = 0;
    virtual void showStateMeasuring() = 0;
    virtual void showStateChart() = 0;
    virtual void showStateDone() = 0;
    // Done, and stored with the heart rate alone; `reason` says why there is no SpO2.
    virtual void showStateDoneWithoutSpo2(const std::string& reason) = 0;
    virtual void showStateAfterLowSig() = 0;
    virtual void showStateTappedStop() = 0;
    // The measurement found no pulse and ended; `advice` says what to do.
    virtual void showStateAfterNoPulse(const std::string& advice) = 0;
    // What the frames say about the finger, in plain words; empty clears it.
    virtual void showSignalAdvice(const std::string& advice) = 0;
    // The recording being measured ended before every side had a value.
    virtual void showStateSourceEnded() = 0;

    virtual void showHeartrate(float value) = 0;
    virtual void showSpo2(float value) = 0;
    virtual void showHeartrateDefault() = 0; // "--"
    virtual void showSpo2Default() = 0;      // "--"

    virtual void setHeartrateGauge(float value, bool animated) = 0;
    virtual void setSpo2Gauge(float value, bool animated) = 0;
    virtual void setHeartrateProgress(double progress, bool animated) = 0;
    virtual void setSpo2Progress(double progress, bool animated) = 0;

    // A side has completed: its value label in the final style, zooming
    // in, the value kept for the last-measurement panel (which changes
    // when the measurement is done), and the light sweep on its measuring
    // caption stopped.
    virtual void showFinalHeartrate(float value) = 0;
    virtual void showFinalSpo2(float value) = 0;
    // Stops the light sweep on both measuring captions.
    virtual void stopMeasuringEffects() = 0;

    // The diagnostic label the SpO2 estimator writes to; may be null.
    virtual TextSink* diagnosticLabel() = 0;
};

} // namespace lumitra
