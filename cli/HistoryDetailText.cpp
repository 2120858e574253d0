/*
 * Turns one stored measurement into either a readable, translated text block or a JSON object.
 * Both entry points take the same record and leave its analysis (pulse wave, rate range, whether
 * variability may be shown) to the history helpers, so the two outputs draw on the same judgement.
 * The text path builds its block from top to bottom out of small line builders, some of which
 * return an empty string when they have nothing to say. A record may lack its detail: the text
 * then stops early with a notice, while the JSON carries a null. Nothing is kept between calls.
 */
#include "cli/HistoryDetailText.h"

#include "cli/GradeWords.h"
#include "exchange/DetailJson.h"
#include "history/DeviceDateFormatter.h"
#include "history/HistoryExport.h"
#include "history/MeasurementDetailFigures.h"
#include "platform/foundation/Translation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace lumitra::cli {
namespace {

constexpr std::size_t kWaveColumns = 64;
// An entry in rateLines takes 10 characters while its numbers fit their fields, so a full line is
// 4 of indent + 6 × 10 + 5 gaps of 3 = 79 characters. Raising this takes lines past 80.
constexpr std::size_t kRatesPerLine = 6;
constexpr std::size_t kRatesShown = 12;

std::string printed(const char* format, double value)
{
    // snprintf cuts off whatever exceeds the buffer, so formats passed here should stay a single
    // short number.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The wave in eighths of a character cell, and a line under it with a
// mark under each beat.
std::string waveLines(const history::MeasurementDetail& detail)
{
    static const char* const kBlocks[] = {"\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588"};
    const auto wave = history::binned(history::pulseWave(detail), kWaveColumns);
    if (wave.empty())
        return "";
    std::string line = "    ";
    // Each value picks one of eight heights: 0.5 gives 4, the fifth block. A value of 1.0 gives 8,
    // one past the table, which is why the index is clamped to 7.
    for (const float value : wave)
        line += kBlocks[std::clamp(static_cast<int>(value * 8.0f), 0, 7)];
    // Sized by the number of wave values and not by line.size(), since a block character is one
    // column wide but three bytes long in UTF-8.
    std::string marks(wave.size(), ' ');
    for (const float beat : detail.beats) {
        // Scales the beat's time to a column: with 64 columns, a beat 5 s into a 20 s pulse lands
        // in column 16. A beat at the very end would give 64, so it is held at 63, inside marks.
        // Beats that fall in the same column share one mark.
        const auto column = static_cast<std::size_t>(
            std::clamp(static_cast<double>(beat) / detail.pulseSeconds * static_cast<double>(wave.size()), 0.0,
                       static_cast<double>(wave.size() - 1)));
        marks[column] = '^';
    }
    // Drops the blanks after the last mark. With no beats this empties the string, and the mark
    // line is then left out altogether.
    while (!marks.empty() && marks.back() == ' ')
        marks.pop_back();
    return line + "\n" + (marks.empty() ? "" : "    " + marks + "\n");
}

// At most kRatesShown of the rates, evenly chosen, the first and the last among them.
std::string rateLines(const history::MeasurementDetail& detail)
{
    std::vector<history::RatePoint> shown;
    const std::size_t count = detail.heartrates.size();
    const std::size_t picked = std::min(count, kRatesShown);
    // Spreads the picks by integer division: of 30 rates, 12 are shown, at indexes 0, 2, 5 and so
    // on up to 11 × 29 / 11 = 29, the last. With 12 rates or fewer each one is taken once. A
    // single rate is handled apart because picked - 1 would divide by zero, and no rates give an
    // empty text.
    for (std::size_t i = 0; i < picked; ++i)
        shown.push_back(detail.heartrates[picked == 1 ? count - 1 : i * (count - 1) / (picked - 1)]);
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& point = shown[i];
        text += i % kRatesPerLine == 0 ? "    " : "   ";
        char entry[32];
        std::snprintf(entry, sizeof entry, "%4.0f s %3.0f", static_cast<double>(point.seconds),
                      static_cast<double>(point.bpm));
        text += entry;
        // Ends the line after the sixth entry or after the last one; testing both in one condition
        // keeps a full last line from getting two line breaks.
        if (i % kRatesPerLine == kRatesPerLine - 1 || i + 1 == shown.size())
            text += "\n";
    }
    return text;
}

// What each grade concern says, for the "why" of a grade.
const char* concernWords(const std::string& name)
{
    // The table is built once and holds the untranslated words; the translation is looked up at
    // each call, on return. A name not listed gives a null pointer, which callers must check.
    static const std::pair<const char*, const char*> kWords[] = {
        {"few-beats", N_("too few beats in the final window to judge the pulse")},
        {"irregular-beats", N_("many beat intervals far from their neighbours")},
        {"rate-disagrees", N_("the pulse's rhythm and the counted beats disagree")},
        {"rate-changed", N_("the rate changed over the final window")},
        {"weak-pulse", N_("a weak pulse against the light")},
        {"moved", N_("the finger moved")},
        {"clipped", N_("the light was clipped (pressing too hard, or too bright)")},
        {"beats-uncounted", N_("few windows had every beat there to count at the rate found")},
    };
    for (const auto& [key, words] : kWords)
        if (name == key)
            return _(words);
    return nullptr;
}

// Returns an empty string for a record without a grade, so the caller can append the result
// unconditionally. Known concerns are joined with "; " after the grade word, and unknown ones are
// skipped. The reassuring words appear only for a good grade with no concern to list; other grades
// then stand alone.
std::string gradeLine(const history::MeasurementRecord& record)
{
    if (!record.grade)
        return "";
    std::string line = _("  Grade       ") + gradeWord(history::resultGradeKey(*record.grade));
    std::string why;
    if (record.detail)
        for (const auto& concern : record.detail->gradeConcerns)
            if (const char* words = concernWords(concern))
                why += (why.empty() ? "" : "; ") + std::string(words);
    if (!why.empty())
        line += ": " + why;
    else if (*record.grade == history::ResultGrade::Good)
        line += _(": a regular pulse, steady and clearly lit");
    return line + "\n";
}

// The switch decides which pointers may be followed: detail can be null here, and only the cases
// that variabilityShown returns for a record with detail read through it. The Shown case also
// relies on variability() holding a value.
std::string variabilityLine(const history::MeasurementRecord& record)
{
    const history::MeasurementDetail* detail = record.detail.get();
    switch (history::variabilityShown(detail)) {
    case history::VariabilityShown::Shown: {
        const auto hrv = *detail->variability();
        return withValues(_("SDNN %1 ms, RMSSD %2 ms, from %3"),
                          {printed("%.0f", hrv.sdnn), printed("%.0f", hrv.rmssd),
                           counted(static_cast<std::size_t>(hrv.intervals), "%1 clean beat interval", "%1 clean beat intervals")}) +
               (hrv.grade ? withValues(_(", graded %1"), {gradeWord(history::resultGradeKey(*hrv.grade))}) : std::string());
    }
    case history::VariabilityShown::SlowFrames:
        return withValues(_("not shown: the frames came %1 a second, and beat-to-beat timing needs at least %2"),
                          {printed("%.0f", detail->frameRate),
                           printed("%.0f", history::MeasurementDetail::kLeastVariabilityFrameRate)});
    case history::VariabilityShown::FewIntervals: return _("not measured: too few clean beat intervals");
    case history::VariabilityShown::NoDetail: break;
    }
    return "";
}

// These words go into the JSON as "hrvShown" and are deliberately left untranslated, so they read
// the same in every language. Changing one changes the output for whoever parses it.
const char* shownName(history::VariabilityShown shown)
{
    switch (shown) {
    case history::VariabilityShown::Shown: return "shown";
    case history::VariabilityShown::SlowFrames: return "slow-frames";
    case history::VariabilityShown::FewIntervals: return "few-intervals";
    case history::VariabilityShown::NoDetail: break;
    }
    return "no-detail";
}

} // namespace

std::string recordDetailText(const history::MeasurementRecord& record, size_t position, size_t count,
                             const platform::foundation::DeviceLocale& locale)
{
    const auto texts = history::historyRowTexts(record, history::DeviceDateFormatter::mediumDateShortTime(locale));
    std::string text = withValues(_("Measurement %1 of %2"), {std::to_string(position), std::to_string(count)}) +
                       (texts.date.empty() ? std::string() : ", " + texts.date) + "\n";
    text += _("  Heart rate  ") + texts.heartrate + "\n";
    text += _("  SpO2        ") + texts.spo2 + "\n";
    text += gradeLine(record);
    if (!texts.labelNames.empty())
        text += _("  Labels      ") + texts.labelNames + "\n";
    if (!texts.note.empty()) {
        // A note of several lines keeps them, under its first.
        std::string note = texts.note;
        // Indents each further line by 14 spaces, the width of the "  Note        " heading. The
        // search resumes just after the line break found, and since only spaces are inserted, no
        // break is met twice.
        for (size_t at = note.find('\n'); at != std::string::npos; at = note.find('\n', at + 1))
            note.insert(at + 1, 14, ' ');
        text += _("  Note        ") + note + "\n";
    }
    // Everything after this check follows the pointer freely, so any line that needs the detail
    // belongs below it.
    const history::MeasurementDetail* detail = record.detail.get();
    if (!detail)
        return text + _("  No detail: the record was stored by an older version or imported.\n");
    if (!detail->pulse.empty()) {
        text += withValues(_("  Pulse of the last %1 s, %2"),
                           {printed("%.1f", detail->pulseSeconds), counted(detail->beats.size(), "%1 beat", "%1 beats")});
        // The mean interval is optional; without it the heading goes straight from the beat count
        // to the colon.
        if (const auto interval = history::meanBeatInterval(*detail))
            text += withValues(_(" %1 ms apart"), {printed("%.0f", *interval)});
        text += ":\n" + waveLines(*detail);
    }
    if (!detail->heartrates.empty()) {
        text += _("  Heart rate over time (seconds measured, beats a minute)");
        if (const auto range = history::rateRange(*detail))
            text += withValues(_(": %1 to %2"), {printed("%.0f", static_cast<double>(range->least)),
                                                 printed("%.0f", static_cast<double>(range->greatest))});
        text += "\n" + rateLines(*detail);
    }
    // A frame rate of zero or less counts as not known and is printed as such.
    text += _("  Frame rate  ") +
            (detail->frameRate > 0 ? withValues(_("%1 a second"), {printed("%.1f", detail->frameRate)}) : std::string(_("unknown"))) +
            "\n";
    text += _("  HRV         ") + variabilityLine(record) + "\n";
    return text;
}

// The ordered JSON type keeps keys in the order they are added, so moving a statement reorders the
// output. Absent values are treated in different ways: a missing date becomes an empty string, an
// empty note or custom label set leaves its key out, and a missing grade or detail is written as
// null.
nlohmann::ordered_json recordDetailJson(const history::MeasurementRecord& record, size_t position)
{
    nlohmann::ordered_json labels = nlohmann::ordered_json::array();
    for (int label = 0; label < history::kLabelCount; ++label)
        if (record.hasLabel(label))
            labels.push_back(history::kLabelNames[static_cast<size_t>(label)]);
    nlohmann::ordered_json json = {{"position", position},
                                   {"date", record.date ? platform::foundation::describeInstant(*record.date) : std::string()},
                                   {"hr", record.heartrate},
                                   {"spo2", record.spo2},
                                   {"labels", std::move(labels)}};
    if (!record.customLabels.empty())
        json["customLabels"] = record.customLabels;
    if (!record.note.empty())
        json["note"] = record.note;
    // Both branches are wrapped in the JSON type because a key and nullptr share no common type
    // for the conditional.
    json["grade"] = record.grade ? nlohmann::ordered_json(history::resultGradeKey(*record.grade)) : nlohmann::ordered_json(nullptr);
    json["hrvShown"] = shownName(history::variabilityShown(record.detail.get()));
    json["detail"] = record.detail ? exchange::measurementDetailJson(*record.detail) : nlohmann::ordered_json(nullptr);
    return json;
}

} // namespace lumitra::cli
