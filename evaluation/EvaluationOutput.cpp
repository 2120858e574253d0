/*
 * Turns evaluation figures into terminal text, CSV rows or a JSON document; the statistics arrive
 * ready and are only scaled and laid out here. Small helpers form a chain: format prints one
 * number, cell adds the case of a missing one, and padded or csvText fits the result into a row.
 * The builders for a side, the grades and the variability return an empty string when they have
 * nothing to report, so summaryText appends them without checking. evaluationTable ends with that
 * same summary, while evaluationCsv writes rows alone.
 */
#include "evaluation/EvaluationOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lumitra::evaluation {
namespace {

std::string format(const char* pattern, double value)
{
    // The pattern must consume exactly one double. snprintf cuts anything beyond 63 characters, so
    // a long pattern loses its end rather than overrunning the buffer.
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string cell(const std::optional<double>& value, const char* pattern, const char* none = "--")
{
    // Terminal output keeps the default dashes for a missing number; the CSV passes an empty
    // string instead, so that a column stays purely numeric.
    return value ? format(pattern, *value) : std::string(none);
}

std::string padded(std::string text, std::size_t width, bool right = false)
{
    // Text that is too long is kept whole and pushes the later columns right. The early return
    // also keeps the unsigned subtraction below from wrapping round to a huge width.
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

std::string csvText(const std::string& text)
{
    // Only a comma, a quote or a newline makes quoting necessary. The text a,"b" becomes
    // "a,""b""": wrapped in quotes, with each inner quote doubled.
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::optional<double> percent(const std::optional<double>& share)
{
    // A share of 0.85 becomes 85; a missing share stays missing, so cell still prints its dashes
    // instead of 0%.
    return share ? std::optional<double>(*share * 100) : std::nullopt;
}

std::string sideLine(const std::string& name, const SideSummary& side, const char* unit)
{
    if (side.selected == 0)
        return "";
    std::string line = name + ": completed " + std::to_string(side.completed) + " of " + std::to_string(side.selected);
    // Without a comparison the error figures are all empty, so the line ends here rather than
    // showing a row of dashes.
    if (side.compared == 0)
        return line + "; no final value with a reference to compare\n";
    // The bias is printed with its sign: +1.50 means the final values read too high on average,
    // which the MAE beside it cannot show.
    line += "; against the reference (" + std::to_string(side.compared) + "): MAE " +
            cell(side.meanAbsoluteError, "%.2f") + " " + unit + ", median " + cell(side.medianAbsoluteError, "%.2f") +
            ", RMSE " + cell(side.rootMeanSquareError, "%.2f") + ", bias " + cell(side.meanError, "%+.2f") +
            ", within 5 " + unit + " " + cell(percent(side.shareWithin5), "%.0f%%") + ", off by more than 10 " + unit +
            ": " + std::to_string(side.grossErrors);
    return line + "\n";
}

// The heart-rate error of each grade: whether "good" can be trusted.
std::string gradesLine(const std::map<std::string, GradeSummary>& grades, const std::string& title)
{
    std::string line;
    // The names are listed to get the order from best to worst; iterating over the map would give
    // fair, good, none, poor.
    for (const char* name : {"good", "fair", "poor", "none"}) {
        const auto found = grades.find(name);
        if (found == grades.end() || found->second.measurements == 0)
            continue;
        const GradeSummary& grade = found->second;
        line += std::string(line.empty() ? "" : "; ") + name + " " + std::to_string(grade.measurements);
        // A grade without any comparison still shows its count, as in "poor 3", because how often
        // it was given matters by itself.
        if (grade.compared > 0)
            line += " (MAE " + cell(grade.meanAbsoluteError, "%.2f") + " bpm, median " +
                    cell(grade.medianAbsoluteError, "%.2f") + ", within 5 " + cell(percent(grade.shareWithin5), "%.0f%%") +
                    ", largest " + cell(grade.largestError, "%.1f") + ")";
    }
    return line.empty() ? "" : title + ": " + line + "\n";
}

// The independent rate beside the heart rate shown, on the same measurements.
std::string independentLine(const IndependentSummary& independent, const std::string& title)
{
    // The number in the last parentheses is how many measurements were compared. It can differ
    // between the three sides, so each prints its own.
    const auto figures = [](const SideSummary& side) {
        return "MAE " + cell(side.meanAbsoluteError, "%.2f") + ", median " + cell(side.medianAbsoluteError, "%.2f") +
               ", within 5 " + cell(percent(side.shareWithin5), "%.0f%%") + ", off > 10: " +
               std::to_string(side.grossErrors) + " (" + std::to_string(side.compared) + ")";
    };
    return title + " on the " + std::to_string(independent.shown) + " heart rates shown: spectrum " +
           figures(independent.spectrum) + "; beat count " + figures(independent.beatCount) + "; shown " +
           figures(independent.shipped) + "\n";
}

std::string lagText(const LaggedSummary& lagged)
{
    // "%g" drops trailing zeros, so lags of 2.0 and 2.5 joined with a comma read "2, 2.5".
    const auto joined = [](const std::vector<double>& lags, const char* separator) {
        std::string text;
        for (const double seconds : lags)
            text += (text.empty() ? "" : separator) + format("%g", seconds);
        return text;
    };
    // Lags kept per data set take precedence over the plain list. In the plain list a single lag
    // gives "2 s", and two give "2, 2.5 s by fold".
    if (lagged.secondsBySet.empty())
        return joined(lagged.seconds, ", ") + (lagged.seconds.size() == 1 ? " s" : " s by fold");
    // Within a set the lags are joined by slashes, since commas already part the sets. Sets a with
    // 2 and 3 and b with 1 give "a 2/3 s, b 1 s by fold"; one set with several lags is enough for
    // the ending.
    std::string text;
    bool byFold = false;
    for (const auto& [set, lags] : lagged.secondsBySet) {
        text += (text.empty() ? "" : ", ") + set + " " + joined(lags, "/") + " s";
        byFold = byFold || lags.size() > 1;
    }
    return byFold ? text + " by fold" : text;
}

} // namespace

std::string hrvLine(const HrvSummary& hrv)
{
    if (hrv.measured == 0)
        return "";
    // SDNN and RMSSD each carry their own count, as a measurement may have one figure and lack the
    // other; both can be below the total in the first parentheses.
    return "beat-to-beat variability against the strap (" + std::to_string(hrv.measured) + "): SDNN MAE " +
           cell(hrv.sdnnMeanAbsoluteError, "%.1f ms") + " (" + std::to_string(hrv.comparedSdnn) + ", bias " +
           cell(hrv.sdnnMeanError, "%+.1f") + "), RMSSD MAE " + cell(hrv.rmssdMeanAbsoluteError, "%.1f ms") + " (" +
           std::to_string(hrv.comparedRmssd) + ", bias " + cell(hrv.rmssdMeanError, "%+.1f") + ")\n";
}

nlohmann::ordered_json evaluationJson(const EvaluationSummary& summary, const std::vector<RecordingResult>& results)
{
    nlohmann::ordered_json recordings = nlohmann::ordered_json::array();
    for (const auto& result : results)
        recordings.push_back(result.toReportJson());
    // Each inner pair starts with a string, which makes the JSON library build an object here, not
    // an array. The ordered type keeps the summary ahead of the long list.
    return {{"summary", summary.toJson()}, {"recordings", std::move(recordings)}};
}

std::string summaryText(const EvaluationSummary& summary)
{
    std::string text = std::to_string(summary.measurements) + " measurements: " + std::to_string(summary.finished) +
                       " finished (" + cell(summary.shareCompleted ? std::optional<double>(*summary.shareCompleted * 100)
                                                                   : std::nullopt,
                                            "%.0f%%") +
                       "), mean time to a result " + cell(summary.meanSecondsToResult, "%.1f s");
    std::string others;
    // The finished ones already stand at the front of the line, so only the other outcomes follow,
    // in the map's alphabetical order.
    for (const auto& [name, count] : summary.outcomes)
        if (name != "finished")
            others += (others.empty() ? "" : ", ") + std::to_string(count) + " " + name;
    if (!others.empty())
        text += "; " + others;
    // Errors are named separately because they are counted neither in the measurements nor in the
    // outcomes.
    if (summary.errors > 0)
        text += "; " + std::to_string(summary.errors) + " could not be measured";
    text += "\n";
    text += sideLine("heart rate", summary.heartrate, "bpm");
    text += sideLine("SpO2", summary.spo2, "points");
    if (summary.spo2HeldOut && summary.spo2HeldOut->compared > 0)
        text += summary.spo2HeldOut->text("SpO2 held out");
    if (summary.spo2Uncalibrated)
        text += summary.spo2Uncalibrated->text();
    if (summary.spo2Calibration)
        text += summary.spo2Calibration->text();
    text += hrvLine(summary.hrv);
    text += gradesLine(summary.grades, "heart rate by grade");
    if (summary.independent)
        text += independentLine(*summary.independent, "independent rate (bpm)");
    // The lag goes into both titles, so these lines can be told from the unlagged ones above,
    // which have the same form.
    if (summary.lagged) {
        const std::string lag = lagText(*summary.lagged);
        text += sideLine("heart rate, reference lagged " + lag, summary.lagged->heartrate, "bpm");
        text += sideLine("SpO2, reference lagged " + lag, summary.lagged->spo2, "points");
        text += gradesLine(summary.lagged->grades, "heart rate by grade, reference lagged");
        if (summary.lagged->independent)
            text += independentLine(*summary.lagged->independent, "independent rate (bpm), reference lagged");
    }
    return text;
}

std::string evaluationTable(const EvaluationSummary& summary, const std::vector<RecordingResult>& results)
{
    // The two extra columns appear as soon as one result has an independent rate. Header and rows
    // test this same flag and must go on agreeing.
    const bool independent = std::any_of(results.begin(), results.end(),
                                         [](const RecordingResult& result) { return result.independent.has_value(); });
    // Nine is the length of the heading "recording", the least width the column can have.
    std::size_t nameWidth = 9;
    for (const auto& result : results)
        nameWidth = std::max(nameWidth, result.recording.size());
    std::string text = padded("recording", nameWidth) + "  " + padded("outcome", 12) + padded("seconds", 8, true) +
                       padded("HR", 8, true) + padded("ref", 7, true) + padded("error", 7, true) +
                       padded("SpO2", 7, true) + padded("ref", 7, true) + padded("error", 7, true) + "  grade" +
                       (independent ? "   indep  beats" : "") + "\n";
    for (const auto& result : results) {
        // The widths here repeat those of the header above; change both together. The grade is
        // padded only when further columns follow it, which avoids trailing spaces.
        text += padded(result.recording, nameWidth) + "  " + padded(result.outcome, 12) +
                padded(result.outcome == "error" ? "--" : format("%.1f", result.seconds), 8, true) +
                padded(cell(result.heartrate.finalValue, "%.1f"), 8, true) +
                padded(cell(result.heartrate.reference, "%.1f"), 7, true) +
                padded(cell(result.heartrate.error(), "%+.1f"), 7, true) +
                padded(cell(result.spo2.finalValue, "%.1f"), 7, true) +
                padded(cell(result.spo2.reference, "%.1f"), 7, true) +
                padded(cell(result.spo2.error(), "%+.1f"), 7, true) + "  " +
                padded(result.grade().empty() ? "--" : result.grade(), independent ? 4 : 0);
        if (independent) {
            // A result without the independent rate falls back to a default one, so its row still
            // gets both cells.
            const auto rates = result.independent.value_or(EvaluatedIndependent{});
            text += padded(cell(rates.rate, "%.1f"), 8, true) + padded(cell(rates.beatRate, "%.1f"), 7, true);
        }
        text += "\n";
        // The reason goes on an indented line of its own, where its length cannot disturb the
        // columns. An error takes precedence over a missing heart rate.
        if (result.outcome == "error")
            text += "    " + result.problem + "\n";
        else if (!result.heartrate.noResult.empty())
            text += "    no heart rate: " + result.heartrate.noResult + "\n";
    }
    return text + "\n" + summaryText(summary);
}

std::string evaluationCsv(const std::vector<RecordingResult>& results)
{
    // The 22 names must match the order in which the three statements of the loop append their
    // cells; a new column has to be added in both places.
    std::string text = "recording,file,layout,start,outcome,seconds,heartrate_final,heartrate_reference,"
                       "heartrate_error,spo2_final,spo2_reference,spo2_error,problem,"
                       "sdnn,sdnn_reference,rmssd,rmssd_reference,grade,"
                       "independent,independent_beats,heartrate_lagged_reference,spo2_lagged_reference\n";
    for (const auto& result : results) {
        // Only the name, the file and the problem pass through csvText. The layout, the outcome
        // and the grade are written as they are and so must not contain a comma, quote or newline.
        text += csvText(result.recording) + "," + csvText(result.file) + "," + result.layout + "," +
                std::to_string(result.startSecond) + "," + result.outcome + "," + format("%.3f", result.seconds) +
                "," + cell(result.heartrate.finalValue, "%.4f", "") + "," +
                cell(result.heartrate.reference, "%.4f", "") + "," + cell(result.heartrate.error(), "%.4f", "") +
                "," + cell(result.spo2.finalValue, "%.4f", "") + "," + cell(result.spo2.reference, "%.4f", "") +
                "," + cell(result.spo2.error(), "%.4f", "") + "," + csvText(result.problem);
        // The default value stands in for missing variability so that the grade and later cells
        // keep their columns.
        const auto hrv = result.hrv.value_or(EvaluatedHrv{});
        text += "," + cell(hrv.sdnn, "%.2f", "") + "," + cell(hrv.referenceSdnn, "%.2f", "") + "," +
                cell(hrv.rmssd, "%.2f", "") + "," + cell(hrv.referenceRmssd, "%.2f", "") + "," + result.grade();
        const auto independent = result.independent.value_or(EvaluatedIndependent{});
        text += "," + cell(independent.rate, "%.4f", "") + "," + cell(independent.beatRate, "%.4f", "") + "," +
                cell(result.heartrate.laggedReference, "%.4f", "") + "," + cell(result.spo2.laggedReference, "%.4f", "") +
                "\n";
    }
    return text;
}

} // namespace lumitra::evaluation
