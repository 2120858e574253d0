/*
 * Reduces the results of many measurements to counts and error statistics, and writes those as
 * JSON. summarize makes one pass to sort out errors and count outcomes, then hands the results to
 * separate summaries for the two sides, the variability, the grades and the independent rate.
 * summarizeLagged reuses that whole path on a copy whose references have been replaced. Statistics
 * without data stay empty optionals and become null in the JSON, while whole optional sections are
 * left out. Results with the outcome "error" enter no statistic beyond their own count.
 */
#include "evaluation/EvaluationSummary.h"

#include <algorithm>
#include <cmath>

namespace lumitra::evaluation {
namespace {

nlohmann::ordered_json optionalNumber(const std::optional<double>& value)
{
    // Null keeps the key in place, so a reader can tell "no data" from a true zero.
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Takes its own copy because sorting reorders the values. An even count averages the middle two:
// 1, 2, 4 and 9 give 3.
std::optional<double> medianOf(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Errors of 2, -6 and 12 give an MAE of 6.67, a median of 6, an RMSE of 7.83 and a bias of 2.67,
// with a share within 5 of one third and one gross error.
SideSummary summarizeSide(const std::vector<const EvaluatedSide*>& sides)
{
    SideSummary summary;
    double absolute = 0, squared = 0, signedSum = 0;
    int within = 0;
    std::vector<double> absoluteErrors;
    for (const auto* side : sides) {
        if (!side->selected)
            continue;
        ++summary.selected;
        if (side->done)
            ++summary.completed;
        // Being compared depends on having an error, not on being completed: a side that did not
        // complete still counts here if it has one.
        const auto error = side->error();
        if (!error)
            continue;
        ++summary.compared;
        absolute += std::abs(*error);
        absoluteErrors.push_back(std::abs(*error));
        squared += *error * *error;
        signedSum += *error;
        // Both limits are deliberate about equality: exactly 5 is within, exactly 10 is not gross.
        // Errors between the two limits fall into neither count.
        if (std::abs(*error) <= 5.0)
            ++within;
        if (std::abs(*error) > 10.0)
            ++summary.grossErrors;
    }
    if (summary.compared > 0) {
        // The count is a double so that the share below is not an integer division, which would
        // give 0 for 2 of 3.
        const double count = summary.compared;
        summary.meanAbsoluteError = absolute / count;
        summary.medianAbsoluteError = medianOf(std::move(absoluteErrors));
        summary.rootMeanSquareError = std::sqrt(squared / count);
        summary.meanError = signedSum / count;
        summary.shareWithin5 = within / count;
    }
    return summary;
}

nlohmann::ordered_json sideToJson(const SideSummary& side)
{
    return {{"measured", side.selected},
            {"completed", side.completed},
            {"compared", side.compared},
            {"mae", optionalNumber(side.meanAbsoluteError)},
            {"medianAbsoluteError", optionalNumber(side.medianAbsoluteError)},
            {"rmse", optionalNumber(side.rootMeanSquareError)},
            {"bias", optionalNumber(side.meanError)},
            {"within5", optionalNumber(side.shareWithin5)},
            {"grossErrors", side.grossErrors}};
}

void addError(const std::optional<double>& value, const std::optional<double>& reference, int& count,
              double& absolute, double& signedSum)
{
    // Both values are needed, and the count rises together with the sums; the caller divides by
    // it, so the three must stay in step.
    if (!value || !reference)
        return;
    ++count;
    absolute += std::abs(*value - *reference);
    signedSum += *value - *reference;
}

// The errors of the measurements whose variability has the given grade;
// of every one for none.
HrvSummary summarizeHrv(const std::vector<RecordingResult>& results, const std::string* grade = nullptr)
{
    HrvSummary summary;
    double sdnnAbsolute = 0, sdnnSigned = 0, rmssdAbsolute = 0, rmssdSigned = 0;
    for (const auto& result : results) {
        // A measurement counts only with at least one reference interval. The grade tested is the
        // variability's own, which is not the result's grade() used by summarizeGrades.
        if (result.outcome == "error" || !result.hrv || result.hrv->referenceIntervals == 0 ||
            (grade && result.hrv->grade != *grade))
            continue;
        ++summary.measured;
        addError(result.hrv->sdnn, result.hrv->referenceSdnn, summary.comparedSdnn, sdnnAbsolute, sdnnSigned);
        addError(result.hrv->rmssd, result.hrv->referenceRmssd, summary.comparedRmssd, rmssdAbsolute, rmssdSigned);
    }
    // Each figure is divided by its own count, since a measurement can add to one and not to the
    // other. A count of zero leaves the figures empty.
    if (summary.comparedSdnn > 0) {
        summary.sdnnMeanAbsoluteError = sdnnAbsolute / summary.comparedSdnn;
        summary.sdnnMeanError = sdnnSigned / summary.comparedSdnn;
    }
    if (summary.comparedRmssd > 0) {
        summary.rmssdMeanAbsoluteError = rmssdAbsolute / summary.comparedRmssd;
        summary.rmssdMeanError = rmssdSigned / summary.comparedRmssd;
    }
    // Ends the recursion: only the call without a grade goes on to split the results by grade, so
    // entries of byGrade have no byGrade of their own.
    if (grade)
        return summary;
    // The name is a std::string, not a character pointer, because its address is passed on as the
    // grade to filter by. Measurements with another grade count in the total but get no entry.
    for (const std::string name : {"good", "fair", "poor"})
        if (auto ofGrade = summarizeHrv(results, &name); ofGrade.measured > 0) {
            ofGrade.grade = name;
            summary.byGrade.push_back(std::move(ofGrade));
        }
    return summary;
}

std::map<std::string, GradeSummary> summarizeGrades(const std::vector<RecordingResult>& results)
{
    // All four grades are present from the start, so a grade that never occurs still appears with
    // zero measurements.
    std::map<std::string, GradeSummary> grades{{"good", {}}, {"fair", {}}, {"poor", {}}, {"none", {}}};
    std::map<std::string, std::vector<double>> absolute;
    for (const auto& result : results) {
        if (result.outcome == "error")
            continue;
        const std::string name = result.grade().empty() ? "none" : result.grade();
        GradeSummary& grade = grades[name];
        ++grade.measurements;
        const auto error = result.heartrate.error();
        if (!error)
            continue;
        ++grade.compared;
        absolute[name].push_back(std::abs(*error));
        // The fallback of 0 serves the first error of a grade; absolute errors are not negative,
        // so it cannot hide one.
        grade.largestError = std::max(grade.largestError.value_or(0.0), std::abs(*error));
    }
    for (auto& [name, grade] : grades) {
        if (grade.compared == 0)
            continue;
        // This list has exactly as many entries as the grade's compared count, because both grow
        // together above. Errors of 1, 5 and 8 give a mean of 4.67, a share of 0.67, a median of 5
        // and a largest error of 8.
        const auto& errors = absolute[name];
        double sum = 0;
        for (const double error : errors)
            sum += error;
        grade.meanAbsoluteError = sum / grade.compared;
        grade.shareWithin5 = static_cast<double>(std::count_if(errors.begin(), errors.end(),
                                                               [](double error) { return error <= 5.0; })) /
                             grade.compared;
        grade.medianAbsoluteError = medianOf(errors);
    }
    return grades;
}

nlohmann::ordered_json gradesToJson(const std::map<std::string, GradeSummary>& grades, int measurements)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // The fixed list sets the key order and ensures all four keys, even when the map lacks one.
    // The share is taken of the measurements passed in and is null when there are none.
    for (const char* name : {"good", "fair", "poor", "none"}) {
        const auto found = grades.find(name);
        const GradeSummary grade = found == grades.end() ? GradeSummary{} : found->second;
        json[name] = {{"measurements", grade.measurements},
                      {"share", measurements > 0 ? nlohmann::ordered_json(static_cast<double>(grade.measurements) /
                                                                           measurements)
                                                 : nlohmann::ordered_json(nullptr)},
                      {"heartrate",
                       {{"compared", grade.compared},
                        {"mae", optionalNumber(grade.meanAbsoluteError)},
                        {"medianAbsoluteError", optionalNumber(grade.medianAbsoluteError)},
                        {"within5", optionalNumber(grade.shareWithin5)},
                        {"largestError", optionalNumber(grade.largestError)}}}};
    }
    return json;
}

// A side whose final is the independent rate's (or its beat count's),
// scored against the heart rate's reference.
EvaluatedSide independentSide(const RecordingResult& result, bool beats)
{
    // Copying the heart-rate side keeps its reference and its selected and done flags; only the
    // final value is exchanged. The result must hold an independent rate, as it is dereferenced
    // unchecked.
    EvaluatedSide side = result.heartrate;
    side.finalValue = beats ? result.independent->beatRate : result.independent->rate;
    return side;
}

std::optional<IndependentSummary> summarizeIndependent(const std::vector<RecordingResult>& results)
{
    std::vector<EvaluatedSide> spectrum, beats, shipped;
    bool any = false;
    for (const auto& result : results) {
        if (result.outcome == "error" || !result.independent)
            continue;
        // Noted before the reference is tested: results that carry the independent rate but have
        // nothing to compare give a summary of zeros, not a missing one.
        any = true;
        if (!result.heartrate.error())
            continue;
        spectrum.push_back(independentSide(result, false));
        beats.push_back(independentSide(result, true));
        // Leaving out the measurements without a spectrum rate puts the shown heart rate and the
        // spectrum on the same measurements. With 10 shown and 8 spectrum rates, both are compared
        // on 8. The beat count may cover a different number.
        if (result.independent->rate)
            shipped.push_back(result.heartrate);
    }
    if (!any)
        return std::nullopt;
    // summarizeSide takes pointers, so the vectors must be complete before this runs: a later
    // push_back could move their elements.
    const auto pointers = [](const std::vector<EvaluatedSide>& sides) {
        std::vector<const EvaluatedSide*> all;
        for (const auto& side : sides)
            all.push_back(&side);
        return all;
    };
    IndependentSummary summary;
    summary.shown = static_cast<int>(spectrum.size());
    summary.spectrum = summarizeSide(pointers(spectrum));
    summary.beatCount = summarizeSide(pointers(beats));
    summary.shipped = summarizeSide(pointers(shipped));
    return summary;
}

} // namespace

EvaluationSummary summarize(const std::vector<RecordingResult>& results)
{
    EvaluationSummary summary;
    std::vector<const EvaluatedSide*> heartrates, spo2s;
    double seconds = 0;
    for (const auto& result : results) {
        if (result.outcome == "error") {
            ++summary.errors;
            continue;
        }
        ++summary.measurements;
        ++summary.outcomes[result.outcome];
        if (result.finished()) {
            ++summary.finished;
            seconds += result.seconds;
        }
        // These pointers refer into the caller's results, which outlive them, and spare copying
        // each side. Unfinished measurements are included; summarizeSide decides by side what can
        // be compared.
        heartrates.push_back(&result.heartrate);
        spo2s.push_back(&result.spo2);
    }
    if (summary.measurements > 0)
        summary.shareCompleted = static_cast<double>(summary.finished) / summary.measurements;
    // The mean covers finished measurements alone, as only their seconds were added: 20 s and 30 s
    // give 25 s, however long an abandoned one ran.
    if (summary.finished > 0)
        summary.meanSecondsToResult = seconds / summary.finished;
    summary.heartrate = summarizeSide(heartrates);
    summary.spo2 = summarizeSide(spo2s);
    summary.hrv = summarizeHrv(results);
    summary.grades = summarizeGrades(results);
    summary.independent = summarizeIndependent(results);
    return summary;
}

nlohmann::ordered_json EvaluationSummary::toJson() const
{
    nlohmann::ordered_json outcomeCounts = nlohmann::ordered_json::object();
    for (const auto& [name, count] : outcomes)
        outcomeCounts[name] = count;
    // The held-out and uncalibrated figures are added into the SpO2 object itself, so this must
    // happen before it is moved into the document below.
    auto spo2Json = sideToJson(spo2);
    if (spo2HeldOut)
        spo2HeldOut->addTo(spo2Json);
    if (spo2Uncalibrated)
        spo2Uncalibrated->addTo(spo2Json);
    nlohmann::ordered_json json{{"measurements", measurements},
                                {"errors", errors},
                                {"finished", finished},
                                {"completed", optionalNumber(shareCompleted)},
                                {"meanSeconds", optionalNumber(meanSecondsToResult)},
                                {"outcomes", std::move(outcomeCounts)},
                                {"heartrate", sideToJson(heartrate)},
                                {"spo2", std::move(spo2Json)},
                                {"hrv", hrv.toJson()},
                                {"grades", gradesToJson(grades, measurements)}};
    // These sections have keys only when they were filled in; summarize itself sets just the
    // independent one.
    if (spo2Calibration)
        json["spo2Calibration"] = spo2Calibration->toJson();
    if (independent)
        json["independent"] = independent->toJson();
    if (lagged)
        json["lagged"] = lagged->toJson();
    return json;
}

nlohmann::ordered_json IndependentSummary::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["shown"] = shown;
    json["spectrum"] = sideToJson(spectrum);
    json["beatCount"] = sideToJson(beatCount);
    json["shipped"] = sideToJson(shipped);
    return json;
}

LaggedSummary summarizeLagged(const std::vector<RecordingResult>& results, std::vector<double> seconds)
{
    // Works on a copy so the caller's references stay as they were. A final value of 72 with a
    // reference of 70 and a lagged one of 71 is now scored as 1 off, not 2.
    std::vector<RecordingResult> lagged = results;
    for (auto& result : lagged) {
        result.heartrate.reference = result.heartrate.laggedReference;
        result.spo2.reference = result.spo2.laggedReference;
    }
    // Everything is summarized again, but only the parts that depend on the two references are
    // taken over; outcomes and variability would merely repeat. Lags by set and the lag chosen on
    // all are left for the caller to fill.
    auto figures = summarize(lagged);
    LaggedSummary summary;
    summary.seconds = std::move(seconds);
    summary.heartrate = figures.heartrate;
    summary.spo2 = figures.spo2;
    summary.grades = std::move(figures.grades);
    summary.independent = std::move(figures.independent);
    return summary;
}

nlohmann::ordered_json LaggedSummary::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    const auto lagsJson = [](const std::vector<double>& lags) {
        // One lag is written as a plain number and several as an array, so a reader has to accept
        // both forms.
        return lags.size() == 1 ? nlohmann::ordered_json(lags.front()) : nlohmann::ordered_json(lags);
    };
    if (!seconds.empty())
        json["seconds"] = lagsJson(seconds);
    if (!secondsBySet.empty()) {
        auto bySet = nlohmann::ordered_json::object();
        for (const auto& [set, setLags] : secondsBySet)
            bySet[set] = lagsJson(setLags);
        json["secondsBySet"] = std::move(bySet);
    }
    if (chosenOnAll)
        json["chosenOnAll"] = *chosenOnAll;
    json["heartrate"] = sideToJson(heartrate);
    json["spo2"] = sideToJson(spo2);
    // The lagged summary holds no total of its own. Each measurement that ran has exactly one
    // grade, so the grades' counts add up to it and the shares come out right.
    int measurements = 0;
    for (const auto& [name, grade] : grades)
        measurements += grade.measurements;
    json["grades"] = gradesToJson(grades, measurements);
    if (independent)
        json["independent"] = independent->toJson();
    return json;
}

nlohmann::ordered_json HrvSummary::toJson() const
{
    nlohmann::ordered_json json{{"measured", measured},
                                {"sdnn",
                                 {{"compared", comparedSdnn},
                                  {"mae", optionalNumber(sdnnMeanAbsoluteError)},
                                  {"bias", optionalNumber(sdnnMeanError)}}},
                                {"rmssd",
                                 {{"compared", comparedRmssd},
                                  {"mae", optionalNumber(rmssdMeanAbsoluteError)},
                                  {"bias", optionalNumber(rmssdMeanError)}}}};
    if (!byGrade.empty()) {
        auto grades = nlohmann::ordered_json::object();
        // The same method writes each entry, with the grade as its key. It goes one level deep,
        // since the entries' own byGrade is empty.
        for (const auto& ofGrade : byGrade)
            grades[ofGrade.grade] = ofGrade.toJson();
        json["byGrade"] = std::move(grades);
    }
    return json;
}

} // namespace lumitra::evaluation
