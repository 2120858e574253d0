#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace lumitra::tuning {

// The names a row's "estimator" may give.
constexpr const char* kCosinePeakEstimator = "cosinePeak";       // the heart-rate default
constexpr const char* kPulseRateEstimator = "pulseRate";
constexpr const char* kRatioOfRatiosEstimator = "ratioOfRatios"; // the SpO2 default
constexpr const char* kCalibratedSpo2Estimator = "calibrated";

// The pulse-rate tracker's own keys; an absent one keeps the tracker's default.
struct PulseRateRow {
    std::optional<int> minimumFrames;
    std::optional<int> firstEstimateFrames;
    std::optional<double> maximumBpm;
    std::optional<double> minimumPeakShare;
    std::optional<double> minimumCorrelation;
    std::optional<double> minimumRegularity;
    std::optional<double> intervalTolerance;
    std::optional<double> minimumAsymmetry;
    std::optional<int> agreeingEstimates;
    std::optional<double> agreementPercent;
    std::optional<double> beatCountTolerance;
    std::optional<double> movementFactor;
};

// One row of the heart-rate settings, for the device row it names. Keys
// that the estimators read with different defaults stay optional; the
// others read 0 when absent.
struct HeartrateTuning {
    std::string deviceRow; // "iPhoneModel"
    std::string estimator = kCosinePeakEstimator;
    std::optional<int> rawDataSize;
    int skipFramesBetweenMeasurements = 0;
    std::optional<double> minimumBpm;
    int validPercent = 0;    // "TTValidPercent"
    int maximumDistance = 0; // "TTMaxDistance"
    int neededValidHeartrate = 0;
    double noPulseStopSeconds = 0.0; // 0: never stops for want of a pulse
    PulseRateRow pulseRate;

    // The row as written, for showing it; null for no row.
    nlohmann::json written;

    bool present() const { return written.is_object(); }
    // The window the measurement collects before the first estimate.
    int windowFrames() const { return rawDataSize.value_or(0); }
};

// The original ratio of ratios' own keys.
struct RatioOfRatiosRow {
    bool useNewAlgorithm = false;
    bool useTrend = false;
};

// The calibrated estimator's own keys; an absent one keeps its default.
struct CalibratedRow {
    std::optional<double> calibrationA;
    std::optional<double> calibrationB;
    std::optional<double> blueCalibrationA;
    std::optional<double> blueCalibrationB;
    std::optional<double> lowestSpo2;
    std::optional<double> highestSpo2;
    std::optional<double> minimumCorrelation;
    std::string redSwing = "spread";
};

// One row of the SpO2 settings, for the device row it names.
struct Spo2Tuning {
    std::string deviceRow; // "iPhoneModel"
    std::string estimator = kRatioOfRatiosEstimator;
    std::optional<int> rawDataSize;
    int framesBeforeBeginning = 0;
    int skipFramesBetweenMeasurements = 0;
    int neededValidSpo2 = 0;
    std::vector<int> grids; // the camera grid cells the colour levels come from
    std::optional<double> secondsAfterHeartrate; // absent: no limit
    std::optional<double> acceptanceThreshold;
    // The estimate is shown only through a calibration for the camera: it
    // has not beaten the population mean without one (docs/accuracy.md).
    // Absent: shown as it is, as the original rows always were.
    bool needsCalibration = false;
    RatioOfRatiosRow ratioOfRatios;
    CalibratedRow calibrated;

    nlohmann::json written;

    bool present() const { return written.is_object(); }
    int windowFrames() const { return rawDataSize.value_or(0); }
};

// One row of the camera settings: the capture device's modes, by number.
struct CameraTuning {
    std::string deviceRow; // "iPhoneModel"
    int exposureMode = 0;
    int whiteBalanceMode = 0;
    int focusMode = 0;
    int focusRangeRestriction = 0; // kept under "flashMode"
    bool lowLightBoost = false;    // "automaticallyEnablesLowLightBoostWhenAvailable"

    nlohmann::json written;

    bool present() const { return written.is_object(); }
};

} // namespace lumitra::tuning
