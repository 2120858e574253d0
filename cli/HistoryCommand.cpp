// `lumitra history`: list, label, delete and export the stored measurements.
#include "cli/AnnotationWords.h"
#include "cli/Command.h"
#include "cli/GradeWords.h"
#include "cli/HistoryDetailText.h"
#include "cli/NearMiss.h"
#include "cli/NumberArguments.h"
#include "cli/OptionTable.h"
#include "cli/OutputFiles.h"
#include "cli/PeriodOption.h"
#include "cli/SharedOptions.h"
#include "cli/StandardStreams.h"
#include "history/ChartPeriod.h"
#include "history/DeviceCalendar.h"
#include "history/DeviceDateFormatter.h"
#include "history/HistoryExport.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "history/UserDefaults.h"
#include "history/ResultsMail.h"
#include "lifecycle/AppContext.h"
#include "exchange/ExportFile.h"
#include "exchange/FhirExport.h"
#include "exchange/HistoryImport.h"
#include "exchange/HistoryJsonExport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceLocale.h"
#include "platform/mail/MimeMessage.h"
#include "platform/foundation/Translation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <span>
#include <unordered_map>

namespace lumitra::cli {
namespace {

// Lists, shows, edits, exports and imports the stored measurements. The run function takes out the
// shared options first, then the first word left picks the action. Users name records by position,
// 1 being the newest, while storedValues returns them oldest first; storedIndex converts between
// the two. Setting labels or a note goes through annotate, and those edits and deletion report
// through editOutcome. The list and the CSV, FHIR and JSON exports take records as the store is
// read, whereas show, the edits and the mail load the whole history first.
constexpr const char* kUsage =
    N_("usage: lumitra history [list] [--label NAME] [--days N] [--json]\n"
    "       lumitra history show POSITION [--json]\n"
    "       lumitra history label POSITION [NAME...] [--own NAME]...\n"
    "       lumitra history note POSITION [TEXT]\n"
    "       lumitra history delete POSITION\n"
    "       lumitra history export --csv FILE [--force]\n"
    "       lumitra history export --eml FILE [--format text|csv] [--positions LIST] [--force]\n"
    "       lumitra history export --fhir FILE|--json FILE [--period P] [--label NAME] [--force]\n"
    "       lumitra history import FILE [--skip-bad]\n"
    "\n"
    "Positions count from 1, newest first, as 'history list' shows them.\n"
    "Beside the values, the list shows each result's grade (good, fair or poor: how\n"
    "far its frames let it be trusted); a record stored before results were graded\n"
    "has none. An SpO2 of a calibrated camera (see 'lumitra calibrate') says\n"
    "\"calibrated\" after it.\n"
    "Label names: Resting, Active, Working, \"Training (Before)\", \"Training (After)\",\n"
    "\"Sleep (Before)\", \"Sleep (After)\" (case, blanks and brackets do not matter:\n"
    "training-after works). --own NAME adds a label of your own (at most 10, each\n"
    "at most 40 characters, no comma). 'label' sets the record's whole set of\n"
    "labels: the flags named and the own labels given; without names it clears them.\n"
    "'note POSITION TEXT' sets the record's note (up to 2000 characters, line\n"
    "breaks allowed); without TEXT it removes the note.\n"
    "'label', 'note' and 'delete' print the record they changed, as 'history list'\n"
    "shows it; 'list' shows own labels after the others and the note's first line.\n"
    "'show' prints one record with what its measurement kept: the pulse of the\n"
    "final window and its beats, the heart rate over time, the grade and why,\n"
    "and the heart rate variability (SDNN, RMSSD) where the frames came at least\n"
    "25 a second and the beats gave clean intervals enough.\n"
    "'export --csv' writes every record as Date,Heart Rate,Saturation.\n"
    "'export --eml' writes the mail the results screen composes, as an .eml file\n"
    "that any mail client opens: the records as HTML text, or (csv, the default)\n"
    "as a CSV attachment. LIST picks records by position, e.g. 1,3,5-7 (default:\n"
    "all).\n"
    "'export --fhir' writes a FHIR R4 Bundle of heart-rate and SpO2 Observations\n"
    "for other health software; 'export --json' writes the records as they are\n"
    "stored. Both take the chart's --period (week, month, 3months, all; default\n"
    "all) and --label.\n"
    "'import' reads a CSV, JSON or FHIR export (heart rate and SpO2 of any FHIR R4\n"
    "source) and merges its records into the history by date; records already\n"
    "there are not added again. Nothing is imported when any entry cannot be\n"
    "read, unless --skip-bad says to import the rest.\n"
    "A FILE of '-' is standard output for an export, standard input for 'import'.\n"
    "An export's FILE that exists is replaced only with --force.\n");

int usageError(const std::string& message) { return cli::usageError("history", message); }

// Returns the exit code so that a caller can print and leave in one statement; storedValues uses
// it for the message alone.
int failure(const std::string& message)
{
    std::fprintf(stderr, "lumitra history: %s\n", message.c_str());
    return kExitFailure;
}

// The stored history, oldest first; none (after saying why) when the store cannot be read.
std::optional<std::vector<history::MeasurementRecord>> storedValues(history::UserDefaults& defaults)
{
    std::string problem;
    auto values = history::HistoryStore(defaults).records(problem);
    // The reason is printed here, so callers only have to return the failure code. An empty
    // history is no failure: it comes back as an empty list.
    if (!values)
        failure(withValues(_("the history cannot be read: %1"), {problem}));
    return values;
}

// A result's grade as stored; empty for a record stored before results were
// graded.
std::string gradeKey(const history::MeasurementRecord& record)
{
    return record.grade ? std::string(history::resultGradeKey(*record.grade)) : std::string();
}

// The grade as the list shows it.
std::string shownGrade(const history::MeasurementRecord& record) { return record.grade ? gradeWord(gradeKey(record)) : std::string(); }

// After the SpO2 of a calibrated record; empty for any other.
std::string calibratedMark(const history::MeasurementRecord& record)
{
    // The mark brings its own leading blank, so callers append it straight to the SpO2 text.
    return record.spo2Calibrated ? std::string(" ") + _("calibrated") : std::string();
}

// What an edit did, as an exit code.
// Which record an edit reached, as `history list` shows it: positions count
// from the newest, so the user sees it was the one they meant.
std::string describedRecord(const history::MeasurementRecord& record, const platform::foundation::DeviceLocale& locale)
{
    // Date, heart rate and SpO2 are always there; grade, labels and note each add their own two
    // blanks in front, so a missing one leaves no gap.
    const auto texts = history::historyRowTexts(record, history::DeviceDateFormatter::mediumDateShortTime(locale));
    std::string text = texts.date + "  " + texts.heartrate + "  " + texts.spo2 + calibratedMark(record);
    if (record.grade)
        text += "  " + shownGrade(record);
    if (!texts.labelNames.empty())
        text += "  " + texts.labelNames;
    if (!texts.note.empty())
        text += "  \"" + noteGlimpse(texts.note, 40) + "\"";
    return text;
}

// The text in done is composed by the caller before the edit's outcome is known, and is printed
// only when the edit went through.
int editOutcome(history::HistoryEdit outcome, const std::string& position, const std::string& problem,
                const std::string& done)
{
    switch (outcome) {
    case history::HistoryEdit::Done: std::printf("%s\n", done.c_str()); return kExitOk;
    // The edits hand the store the record they read, not its position, so a record changed in
    // between is reported instead of another being edited in its place.
    case history::HistoryEdit::Missing:
        return failure(withValues(_("the record at position %1 was changed or removed by another program meanwhile; "
                                    "nothing was changed"), {position}));
    // Leaves the switch for the failure message below, the one case that needs the store's problem
    // text.
    case history::HistoryEdit::Failed: break;
    }
    return failure(withValues(_("the history could not be changed, it is as it was: %1"), {problem}));
}

// Takes the shared flags wherever they are; the rest stays in order, for
// the action.
Outcome takeSharedOptions(lifecycle::AppContext& context, const std::vector<std::string>& args, std::vector<std::string>& rest)
{
    SharedOptions shared;
    // The table has no options of its own, so whatever is not shared lands in rest, flags such as
    // --json included; the action's own table parses those later.
    OptionTable table("history", {});
    table.withShared(shared).withOperands({"", [&](const std::string& arg) {
        rest.push_back(arg);
        return true;
    }});
    if (const auto done = table.parse(args))
        return done;
    // Applied before any action runs, since the actions take their store, locale and clock from
    // the context.
    shared.apply(context);
    return std::nullopt;
}

// History position (1 = newest) as an index into the stored, oldest-first list.
std::optional<size_t> storedIndex(const std::string& text, size_t count)
{
    long long position = 0;
    // The test for less than 1 comes before the cast, which would turn a negative number into a
    // huge one. With an empty history no position passes.
    if (!parseInteger(text, position) || position < 1 || static_cast<unsigned long long>(position) > count)
        return std::nullopt;
    // With 10 records, position 1 gives index 9, the newest, and position 10 gives index 0, the
    // oldest.
    return count - static_cast<size_t>(position);
}

std::string csvField(const std::string& text)
{
    // Text without a comma, quote or line break is returned as it is. Other text is put in quotes
    // with each inner quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A number as nlohmann writes it. A history holds few distinct values
// (whole beats and percents), so each is formatted once.
const std::string& jsonNumber(double value)
{
    // The texts stay until the process ends. The returned reference stays good when the map grows,
    // as an unordered_map does not move its elements; listedRecordJson relies on that when it uses
    // two in one expression.
    static std::unordered_map<std::uint64_t, std::string> texts;
    // The bits serve as the key because they compare exactly: 0.0 and -0.0 keep separate texts,
    // and a NaN finds its entry again, which comparing doubles would not allow.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    auto found = texts.find(bits);
    if (found == texts.end())
        found = texts.emplace(bits, nlohmann::json(value).dump()).first;
    return found->second;
}

// One record of `history list --json`, laid out as an element of the
// array's dump(2); the scalars are nlohmann's own, so the bytes are too.
// The date's text needs no escaping: it is digits, blanks, '-', ':' and '+'.
std::string listedRecordJson(size_t position, const history::MeasurementRecord& record)
{
    // The label names are fixed, so their quoted texts are made once, on the first call, and then
    // picked by flag number.
    static const auto labelTexts = [] {
        std::vector<std::string> texts;
        for (const auto& name : history::kLabelNames)
            texts.push_back(nlohmann::json(name).dump());
        return texts;
    }();
    // Each piece brings its own line breaks and blanks, two for the record and four for its keys,
    // to match an array dumped with an indent of 2. A missing date becomes an empty string, and
    // spo2Calibrated appears only when true.
    std::string text = "  {\n    \"position\": " + std::to_string(position) + ",\n    \"date\": \"" +
                       (record.date ? platform::foundation::describeInstant(*record.date) : std::string()) + "\",\n    \"hr\": " +
                       jsonNumber(record.heartrate) + ",\n    \"spo2\": " + jsonNumber(record.spo2) +
                       (record.spo2Calibrated ? ",\n    \"spo2Calibrated\": true" : "") + ",\n    \"labels\": [";
    // Tells whether a label has been written: the first goes without a comma before it, and a list
    // without labels closes on the same line as [].
    bool any = false;
    for (int flag = 0; flag < history::kLabelCount; ++flag) {
        if (!record.hasLabel(flag))
            continue;
        text += any ? ",\n      " : "\n      ";
        text += labelTexts[static_cast<size_t>(flag)];
        any = true;
    }
    text += any ? "\n    ],\n" : "],\n";
    // Own labels and the note only where there are some: older lists stay as they were.
    if (!record.customLabels.empty()) {
        text += "    \"customLabels\": [";
        for (size_t i = 0; i < record.customLabels.size(); ++i)
            text += (i ? ",\n      " : "\n      ") + nlohmann::json(record.customLabels[i]).dump();
        text += "\n    ],\n";
    }
    if (!record.note.empty())
        text += "    \"note\": " + nlohmann::json(record.note).dump() + ",\n";
    // The grade comes last and is always written, as null when there is none, so the optional keys
    // before it can each end with a comma.
    text += "    \"grade\": " + (record.grade ? "\"" + gradeKey(record) + "\"" : std::string("null")) + "\n  }";
    return text;
}

// Where a label's name goes, as its flag; the name is refused when it is none.
std::function<Outcome(const std::string&)> labelInto(int& label)
{
    // The handler keeps a reference to the caller's variable, which therefore has to live until
    // the table has been parsed.
    return [&label](const std::string& name) -> Outcome {
        const auto parsed = history::parseLabelName(name);
        if (!parsed)
            return usageError(withValues(_("unknown label '%1'"), {name}));
        // A parsed value below zero is stored too, and list takes it as no filter; the label
        // action refuses such a value instead.
        label = *parsed;
        return std::nullopt;
    };
}

int list(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    history::UserDefaults& defaults = context.defaults();
    const platform::foundation::TimeAndPlace& at = context.timeAndPlace();
    // For both numbers -1 means that no filter was given, since 0 is a real label flag and a real
    // number of days.
    int label = -1;
    int days = -1;
    bool json = false;
    OptionTable table("history", {
        {"--label", N_("NAME"), "", labelInto(label)},
        {"--days", N_("N"), "", [&](const std::string& text) -> Outcome {
             long long value = 0;
             // The upper bound keeps the cast to int below within range. 0 is accepted, though it
             // lists nothing from today, as 0 days ago is already not less than 0; 1 lists today's
             // records.
             if (!parseInteger(text, value) || value < 0 || value > 1000000)
                 return usageError(_("--days needs a whole number of days"));
             days = static_cast<int>(value);
             return std::nullopt;
         }},
        {"--json", "", "", setTrue(json)},
    });
    if (const auto done = table.parse(args))
        return *done;

    // Newest first, one record at a time: a long history is never held whole,
    // and the JSON array is written as it goes, laid out as one dump(2).
    const auto rowDates = history::DeviceDateFormatter::mediumDateShortTime(at.locale);
    history::DeviceCalendar calendar(at.locale);
    // Taken once, so a long list is measured against one moment from its first record to its last.
    const platform::foundation::Instant now = at.now();
    // position counts the records passed, listed only those printed. If only the third newest
    // matches a filter, it is shown with number 3, which the other actions then accept.
    size_t position = 0;
    size_t listed = 0;
    std::string problem;
    const bool read = history::HistoryStore(defaults).visitNewestFirst(
        [&](history::MeasurementRecord&& record) {
            // Raised before the filters, or a record they skip would shift the numbers of all
            // older ones.
            ++position;
            // Returning true asks for the next record: a record that does not match is skipped,
            // and the reading goes on.
            if (label >= 0 && !record.hasLabel(label))
                return true;
            // A record without a date cannot be placed in a period, so it is left out as soon as
            // --days is given.
            if (days >= 0 && (!record.date || calendar.daysAgo(*record.date, now) >= days))
                return true;
            if (json) {
                // The opening bracket waits for the first record listed, so a history that cannot
                // be read from the start prints no half-begun array.
                std::fputs(listed == 0 ? "[\n" : ",\n", stdout);
                std::fputs(listedRecordJson(position, record).c_str(), stdout);
                ++listed;
                return true;
            }
            auto texts = history::historyRowTexts(record, rowDates);
            texts.spo2 += calibratedMark(record);
            const std::string grade = shownGrade(record);
            // The note joins the label column, so a record with a note but no labels still takes
            // the wider layout below.
            if (!texts.note.empty())
                texts.labelNames += (texts.labelNames.empty() ? "\"" : "  \"") + noteGlimpse(texts.note, 40) + "\"";
            // The grade is padded to four characters only when something follows it, which keeps
            // lines without labels or a note free of padding for a missing grade.
            if (texts.labelNames.empty())
                std::printf("%4zu  %-22s %8s %5s  %s\n", position, texts.date.c_str(), texts.heartrate.c_str(),
                            texts.spo2.c_str(), grade.c_str());
            else
                std::printf("%4zu  %-22s %8s %5s  %-4s  %s\n", position, texts.date.c_str(), texts.heartrate.c_str(),
                            texts.spo2.c_str(), grade.c_str(), texts.labelNames.c_str());
            ++listed;
            return true;
        },
        // Positions count every record, also those the period passes over.
        problem, days >= 0 ? std::optional<history::HistoryStore::RecentDays>({days, now}) : std::nullopt, [&] { ++position; });
    if (!read) {
        // What was printed before the failure is cut off, and said to be.
        if (json && listed > 0)
            std::fputs("\n", stdout);
        return failure(withValues(_("the history cannot be read: %1"), {problem}));
    }
    // The closing matches what was begun: [] when no record was listed, otherwise the last line's
    // end and the bracket. In text form the message is for an empty history only; filters that
    // match nothing print nothing.
    if (json)
        std::fputs(listed == 0 ? "[]\n" : "\n]\n", stdout);
    else if (position == 0)
        std::printf(_("no measurements stored yet\n"));
    return kExitOk;
}

// Refuses what the store would not keep, in the words of the command line.
int annotationRefused(const history::AnnotationRefusal& refusal) { return usageError(annotationRefusalText(refusal)); }

// Sets the annotation of the record at `position`, printing it as changed.
int annotate(lifecycle::AppContext& context, const std::string& position,
             const std::function<void(history::MeasurementAnnotation&)>& change, const char* done)
{
    history::UserDefaults& defaults = context.defaults();
    const auto values = storedValues(defaults);
    if (!values)
        return kExitFailure;
    // The position is read against the history as just loaded, so the count in the message is the
    // one it was checked with.
    const auto index = storedIndex(position, values->size());
    if (!index)
        return usageError(withValues(_("no record at position '%1' (there are %2)"), {position, std::to_string(values->size())}));
    const history::MeasurementRecord& record = (*values)[*index];
    // Starts from what the record has now, so that setting labels keeps the note and setting a
    // note keeps the labels.
    history::MeasurementAnnotation annotation = history::MeasurementAnnotation::of(record);
    change(annotation);
    // A changed copy used only for the printed line; the store is changed by the call to annotate
    // below.
    const history::MeasurementRecord annotated = history::HistoryStore::annotated(record, annotation);
    std::string problem;
    // The store gets the record as it was read, to find it by. editOutcome takes problem by
    // reference, so it sees what annotate wrote there, in whatever order the arguments are
    // evaluated.
    return editOutcome(history::HistoryStore(defaults).annotate(record, annotation, &problem), position, problem,
                       withValues(_(done), {position, describedRecord(annotated, context.timeAndPlace().locale)}));
}

int label(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    if (args.empty())
        return usageError(_("label needs a POSITION"));
    // A set, so naming a label twice is the same as naming it once, and the exclusions below can
    // be checked regardless of order.
    std::set<int> chosen;
    std::vector<std::string> own;
    // Starts at 1 because args[0] is the position.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--own") {
            // Steps on to the name itself; reaching the end means that --own came last with
            // nothing after it. The next argument is taken as it is, even when it looks like an
            // option.
            if (++i == args.size())
                return usageError("--own needs a NAME");
            own.push_back(args[i]);
            continue;
        }
        if (args[i].starts_with("--own=")) {
            // 6 is the length of "--own=". Nothing after it gives an empty name, which is left to
            // checkedCustomLabels to judge.
            own.push_back(args[i].substr(6));
            continue;
        }
        const auto parsed = history::parseLabelName(args[i]);
        // A value below zero is no single flag and could not index the flags below, so it is
        // refused like an unknown name.
        if (!parsed || *parsed < 0)
            return usageError(withValues(_("unknown label '%1' (a label of your own is given with --own)"), {args[i]}));
        chosen.insert(*parsed);
    }
    // Before and after a training, or a sleep, exclude each other.
    if ((chosen.count(3) && chosen.count(4)) || (chosen.count(5) && chosen.count(6)))
        return usageError(_("a record is either before or after a training (or a sleep), not both"));
    history::AnnotationRefusal refusal{};
    const auto ownLabels = history::checkedCustomLabels(own, refusal);
    if (!ownLabels)
        return annotationRefused(refusal);
    // All flags start as false and replace the record's own, so a label that is not named is taken
    // away; without any names the record loses them all.
    history::MeasurementLabels flags{};
    for (int flag : chosen)
        flags[static_cast<size_t>(flag)] = true;
    return annotate(
        context, args[0],
        [&](history::MeasurementAnnotation& annotation) {
            annotation.labels = flags;
            // Reached only after the check above has passed, so the optional holds a list, which
            // is empty when --own was not used.
            annotation.customLabels = *ownLabels;
        },
        N_("labelled %1: %2"));
}

int note(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    if (args.empty())
        return usageError(_("note needs a POSITION"));
    // A note typed without quotes arrives as several arguments; it is refused, not joined, since
    // the blanks between the words are already lost.
    if (args.size() > 2)
        return usageError(_("note takes its TEXT as one argument: put it in quotes"));
    history::AnnotationRefusal refusal{};
    // A missing TEXT and an empty one are the same here: both give an empty note, which removes
    // the stored one.
    const auto text = history::checkedNote(args.size() == 2 ? args[1] : std::string(), refusal);
    if (!text)
        return annotationRefused(refusal);
    return annotate(
        context, args[0], [&](history::MeasurementAnnotation& annotation) { annotation.note = *text; },
        text->empty() ? N_("note removed from %1: %2") : N_("noted %1: %2"));
}

int show(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    history::UserDefaults& defaults = context.defaults();
    const platform::foundation::TimeAndPlace& at = context.timeAndPlace();
    std::string position;
    bool json = false;
    OptionTable table("history", {{"--json", "", "", setTrue(json)}});
    table.withOperands({"--", [&](const std::string& arg) {
        // One position is taken; returning false turns down a second.
        if (!position.empty())
            return false;
        position = arg;
        return true;
    }});
    table.withRefusal([](const std::string& arg) { return usageError(withValues(_("unknown or extra argument '%1'"), {arg})); });
    if (const auto done = table.parse(args))
        return *done;
    if (position.empty())
        return usageError(_("show needs a POSITION"));
    const auto values = storedValues(defaults);
    if (!values)
        return kExitFailure;
    const auto index = storedIndex(position, values->size());
    if (!index)
        return usageError(withValues(_("no record at position '%1' (there are %2)"), {position, std::to_string(values->size())}));
    // Turns the index back into a position: with 10 records, index 9 gives 1. The output thus
    // carries the number itself and not the text as typed.
    const size_t shown = values->size() - *index;
    const history::MeasurementRecord& record = (*values)[*index];
    if (json)
        std::printf("%s\n", recordDetailJson(record, shown).dump(2).c_str());
    else
        std::fputs(recordDetailText(record, shown, values->size(), at.locale).c_str(), stdout);
    return kExitOk;
}

int remove(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    history::UserDefaults& defaults = context.defaults();
    const platform::foundation::TimeAndPlace& at = context.timeAndPlace();
    // Several positions are refused: each deletion would shift the numbers of the older records
    // behind it.
    if (args.size() != 1)
        return usageError(_("delete needs exactly one POSITION"));
    const auto values = storedValues(defaults);
    if (!values)
        return kExitFailure;
    const auto index = storedIndex(args[0], values->size());
    if (!index)
        return usageError(withValues(_("no record at position '%1' (there are %2)"), {args[0], std::to_string(values->size())}));
    std::string problem;
    // The description comes from the copy in memory, so the deleted record can still be shown. The
    // store gets the record itself and not its position.
    return editOutcome(history::HistoryStore(defaults).remove({(*values)[*index]}, &problem), args[0], problem,
                       withValues(_("deleted %1: %2"), {args[0], describedRecord((*values)[*index], at.locale)}));
}

// "1,3,5-7": positions counting from 1, each within 1..count; list order
// (ascending), each once.
std::optional<std::vector<size_t>> parsePositions(const std::string& text, size_t count, std::string& problem)
{
    // The set sorts and drops repeats: "5-7,1,6" gives 1, 5, 6, 7.
    std::set<size_t> positions;
    size_t start = 0;
    // With <= instead of <, an empty text and the end of "1," still reach parseInteger as an empty
    // item and are not passed over in silence.
    while (start <= text.size()) {
        // For the last item find returns npos, which min turns into the text's end; start then
        // becomes one more than the size and ends the loop.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const size_t dash = item.find('-');
        long long first = 0;
        long long last = 0;
        // A single number becomes a range of one: the comma expression copies first into last and
        // yields true. A range is cut at its first dash, so "5-7" gives 5 and 7.
        const bool parsed = dash == std::string::npos
                                ? parseInteger(item, first) && (last = first, true)
                                : parseInteger(item.substr(0, dash), first) && parseInteger(item.substr(dash + 1), last);
        if (!parsed || first > last) {
            problem = withValues(_("'%1' is not a position or a range of positions"), {item});
            return std::nullopt;
        }
        // first is not above last by now, so checking the lower end of one and the upper end of
        // the other covers the whole range. It also keeps "1-9999999999" from filling the set
        // below.
        if (first < 1 || static_cast<unsigned long long>(last) > count) {
            problem = withValues(_("no record at position '%1' (there are %2)"), {item, std::to_string(count)});
            return std::nullopt;
        }
        for (long long position = first; position <= last; ++position)
            positions.insert(static_cast<size_t>(position));
        start = comma + 1;
    }
    return std::vector<size_t>(positions.begin(), positions.end());
}

int exportMail(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    std::string path;
    std::string format = "csv";
    std::optional<std::string> positionList;
    bool force = false;
    const OptionTable table("history", {
        {"--eml", N_("FILE"), "", keep(path)},
        {"--format", N_("text|csv"), "", keep(format)},
        {"--positions", N_("LIST"), "", keep(positionList)},
        forceOption(force),
    });
    if (const auto done = table.parse(args))
        return *done;
    if (path.empty())
        return usageError(_("export needs --eml FILE"));
    if (const auto refused = refuseOutputFiles(context, "history", {{path}}, force))
        return *refused;
    // Checked before the history is read, so a mistyped format is refused at once.
    if (format != "text" && format != "csv")
        return usageError(withValues(_("--format takes text or csv, not '%1'"), {format}));
    history::UserDefaults& defaults = context.defaults();
    const std::string& storePageAddress = context.applicationSettings().storePageAddress;

    const auto stored = storedValues(defaults);
    if (!stored)
        return kExitFailure;
    const auto& values = *stored;
    // Either way the positions ascend, so the mail has its records newest first.
    std::vector<size_t> positions;
    if (positionList) {
        std::string problem;
        const auto parsed = parsePositions(*positionList, values.size(), problem);
        if (!parsed)
            return usageError(problem);
        positions = *parsed;
    } else {
        for (size_t position = 1; position <= values.size(); ++position)
            positions.push_back(position);
    }
    // The pointers lead into the loaded history, which has to stay unchanged until the mail is
    // built. Position 1 is the last element: with 10 records it picks index 9.
    std::vector<const history::MeasurementRecord*> records;
    for (size_t position : positions)
        records.push_back(&values[values.size() - position]);

    const platform::foundation::DeviceLocale& locale = context.timeAndPlace().locale;
    const auto exportDates = history::DeviceDateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", locale);
    const platform::mail::MailMessage mail = format == "text" ? history::ResultsMail::textMail(records, storePageAddress, exportDates)
                                              : history::ResultsMail::csvMail(records, storePageAddress, exportDates, context.timeAndPlace().now(), locale);
    platform::mail::MimeEnvelope envelope;
    // The seed joins the path with the time in microseconds, so exports to another file or at
    // another moment start from a different one.
    envelope.boundarySeed = path + std::to_string(platform::foundation::microsecondsSince1970(context.timeAndPlace().now()));
    const std::string message = platform::mail::buildMimeMessage(mail, envelope);
    std::string problem;
    // The mail is built whole in memory and written in one go, unlike the other exports, which
    // write as they read.
    if (!writeOutput(path, message, problem)) {
        std::fprintf(stderr, "lumitra history: %s\n", problem.c_str());
        return kExitFailure;
    }
    std::fprintf(reportStream(path), _("%s written to %s as a %s mail\n"), counted(records.size(), "%1 record", "%1 records").c_str(),
                 outputName(path).c_str(), format.c_str());
    return kExitOk;
}

// `export --fhir FILE` and `export --json FILE`, for a period and a label.
int exportDocument(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    std::string path;
    bool fhir = false;
    history::ChartPeriod period = history::ChartPeriod::All;
    // -1 stands for no label filter, as in list.
    int label = -1;
    bool force = false;
    // One document a time: a second --fhir or --json is refused.
    const auto document = [&](bool asFhir, const char* option) {
        // asFhir and option are copied, as they are gone when the table calls the handler; the
        // variables it sets belong to this function and are taken by reference.
        return [&, asFhir, option](const std::string& file) -> Outcome {
            // A path already set means that a document was chosen: "--fhir a --json b" is refused
            // with --json as the unknown option.
            if (!path.empty())
                return unknownOption("history", option);
            fhir = asFhir;
            path = file;
            return std::nullopt;
        };
    };
    const OptionTable table("history", {
        {"--fhir", N_("FILE"), "", document(true, "--fhir")},
        {"--json", N_("FILE"), "", document(false, "--json")},
        {"--period", N_("P"), "", keepPeriod(period, "history")},
        {"--label", N_("NAME"), "", labelInto(label)},
        forceOption(force),
    });
    if (const auto done = table.parse(args))
        return *done;
    if (const auto refused = refuseOutputFiles(context, "history", {{path}}, force))
        return *refused;
    // Written as the history is read; an unreadable history is said, and
    // the file is then not written at all.
    history::UserDefaults& defaults = context.defaults();
    const platform::foundation::DeviceLocale& locale = context.timeAndPlace().locale;
    const history::HistoryStore store(defaults);
    std::string unread;
    bool read = false;
    // Both formats read the store through this one function. It leaves the outcome in read and
    // unread, where it can be checked after either writer is done.
    const auto visit = [&](std::span<const history::HistoryStore::RecordVisit> rounds) {
        read = store.visitWith(label, history::chartPeriodDays(period), context.timeAndPlace(), rounds, unread);
        return read;
    };
    OutputStream out(path);
    size_t written = 0;
    size_t leftOut = 0;
    size_t observations = 0;
    if (fhir) {
        size_t visited = 0;
        exchange::FhirExportCounts counts;
        exchange::writeFhirExportOfRecords(exchange::recordSourceOfStore(visit, visited), locale, out, counts);
        leftOut = counts.leftOut;
        observations = counts.observations;
        // visited counts what the store handed over for the period and label: 10 visited with 2
        // left out makes 8 written.
        written = visited - leftOut;
    } else {
        exchange::HistoryJsonWriter writer(out, locale);
        const history::HistoryStore::RecordVisit add = [&](history::MeasurementRecord&& record) { writer.add(record); };
        // Passes the one visitor as a span of length 1. The document is closed only after a
        // complete reading.
        if (visit({&add, 1}))
            writer.finish();
        written = writer.written();
        leftOut = writer.leftOut();
    }
    // Has to stay ahead of out.finish, which would otherwise complete a file that holds only part
    // of the records.
    if (!read)
        return failure(withValues(_("the history cannot be read: %1"), {unread}));
    std::string problem;
    if (!out.finish(problem)) {
        std::fprintf(stderr, "lumitra history: %s\n", problem.c_str());
        return kExitFailure;
    }
    if (leftOut > 0)
        std::fprintf(stderr, _("lumitra history: %s without a readable date left out\n"),
                     counted(leftOut, "%1 record", "%1 records").c_str());
    const std::string what = withValues(_("%1 written to %2"), {counted(written, "%1 record", "%1 records"), outputName(path)});
    // One record can give more than one observation, so the FHIR report names both counts.
    if (fhir)
        std::fprintf(reportStream(path), _("%s as FHIR (%s)\n"), what.c_str(),
                     counted(observations, "%1 observation", "%1 observations").c_str());
    else
        std::fprintf(reportStream(path), _("%s as JSON\n"), what.c_str());
    return kExitOk;
}

int importRecords(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    history::UserDefaults& defaults = context.defaults();
    const platform::foundation::TimeAndPlace& at = context.timeAndPlace();
    std::string path;
    exchange::HistoryImportOptions options;
    OptionTable table("history", {{"--skip-bad", "", "", setTrue(options.skipBad)}});
    table.withOperands({"--", [&](const std::string& file) {
        // Only one file is taken; returning false turns down a second.
        if (!path.empty())
            return false;
        path = file;
        return true;
    }});
    table.withRefusal([](const std::string& arg) { return usageError(withValues(_("unknown or extra argument '%1'"), {arg})); });
    if (const auto done = table.parse(args))
        return *done;
    if (path.empty())
        return usageError(_("import needs a FILE"));
    exchange::HistoryImportResult result;
    if (isStandardStream(path)) {
        std::string problem;
        // Standard input is read whole, up to the import's size limit, before anything is
        // imported, so a failed reading changes nothing in the history.
        const auto contents = readStandardInput(exchange::kMaxImportBytes, problem);
        if (!contents)
            return usageError(withValues(_("%1; nothing was imported"), {problem}));
        result = exchange::importHistoryText(defaults, *contents, inputName(path), options, at.locale);
    } else {
        result = exchange::importHistoryFile(defaults, path, options, at.locale);
    }
    const std::string source = inputName(path);
    // Keeps a badly broken file from flooding the screen: of 25 problems 20 are printed, then a
    // line says that 5 more exist.
    constexpr size_t kShownProblems = 20;
    for (size_t i = 0; i < result.problems.size() && i < kShownProblems; ++i)
        std::fprintf(stderr, "lumitra history: %s: %s\n", source.c_str(), result.problems[i].c_str());
    if (result.problems.size() > kShownProblems)
        std::fprintf(stderr, _("lumitra history: ... and %zu more\n"), result.problems.size() - kShownProblems);
    // The problems are printed before this test, so the user sees which entries made the import
    // fail. badFile decides whether the exit code blames the file or the run.
    if (!result.succeeded) {
        std::fprintf(stderr, "lumitra history: %s\n", result.error.c_str());
        return result.badFile ? kExitUsage : kExitFailure;
    }
    // The report is one line put together from pieces: the parts for unreadable and ignored
    // entries follow only where there are some, and the line's end is printed last.
    std::printf(_("%s: %s read from %s, %zu added, %zu already in the history"), result.format.c_str(),
                counted(result.read, "%1 record", "%1 records").c_str(), source.c_str(), result.added, result.alreadyPresent);
    // Problems after a successful import are the entries that were passed over.
    if (!result.problems.empty())
        std::printf(_(", %s that cannot be read left out"), counted(result.problems.size(), "%1 entry", "%1 entries").c_str());
    if (result.ignored > 0)
        std::printf(_(", %s ignored"), counted(result.ignored, "%1 other observation", "%1 other observations").c_str());
    std::printf("\n");
    return kExitOk;
}

int exportRecords(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    // The options may stand in any order, so all arguments are looked through; the first of these
    // three found picks the export. "--fhir a --eml b" therefore goes to exportDocument, whose
    // table does not have --eml.
    for (const auto& arg : args) {
        if (arg == "--eml")
            return exportMail(context, args);
        if (arg == "--fhir" || arg == "--json")
            return exportDocument(context, args);
    }
    std::string path;
    bool force = false;
    const OptionTable table("history", {{"--csv", N_("FILE"), "", keep(path)}, forceOption(force)});
    if (const auto done = table.parse(args))
        return *done;
    if (path.empty())
        return usageError(_("export needs --csv FILE, --eml FILE, --fhir FILE or --json FILE"));
    if (const auto refused = refuseOutputFiles(context, "history", {{path}}, force))
        return *refused;
    // Newest first, line by line as the history is read.
    const auto exportDates = history::DeviceDateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", context.timeAndPlace().locale);
    OutputStream out(path);
    // Text waiting to be written, beginning with the header, so an empty history still gives a
    // file with its header line.
    std::string lines = "Date,Heart Rate,Saturation\n";
    size_t written = 0;
    std::string unread;
    const bool read = history::HistoryStore(context.defaults()).visitNewestFirst(
        [&](history::MeasurementRecord&& record) {
            const std::string line = history::exportLine(record, exportDates);
            // the date is the one field that could ever need quoting
            const auto comma = line.find(',');
            lines += csvField(line.substr(0, comma));
            lines.append(line, comma);
            lines += '\n';
            ++written;
            // Handing over the text once it reaches 32768 bytes keeps memory small for a long
            // history without a write for each line.
            if (lines.size() >= (1 << 15)) {
                out.write(lines);
                lines.clear();
            }
            return true;
        },
        unread);
    // Returns before out.finish, so a history that breaks off midway is not completed as if it
    // were the whole export.
    if (!read)
        return failure(withValues(_("the history cannot be read: %1"), {unread}));
    // Writes what has gathered since the last full block; for a short history that is everything,
    // header included.
    out.write(lines);
    std::string problem;
    if (!out.finish(problem)) {
        std::fprintf(stderr, "lumitra history: %s\n", problem.c_str());
        return kExitFailure;
    }
    std::fprintf(reportStream(path), _("%s written to %s\n"), counted(written, "%1 record", "%1 records").c_str(),
                 outputName(path).c_str());
    return kExitOk;
}

int run(lifecycle::AppContext& context, const std::vector<std::string>& args)
{
    // Help is looked for before anything is parsed, so it is shown even beside arguments that
    // would be refused. The word counts anywhere: "history note 3 --help" prints the help and
    // stores no note.
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kSharedOptionsHelp, stdout);
            return kExitOk;
        }
    }
    std::vector<std::string> rest;
    if (const auto done = takeSharedOptions(context, args, rest))
        return *done;
    // Without an action, or with an option in its place, list is meant: "history --days 7" is the
    // same as "history list --days 7".
    const std::string action = rest.empty() || rest[0].starts_with("--") ? "list" : rest[0];
    // Takes the action's word away, so that the action finds its position or first option at index
    // 0. Where list was only assumed there is no word to take.
    if (!rest.empty() && !rest[0].starts_with("--"))
        rest.erase(rest.begin());
    if (action == "list")
        return list(context, rest);
    if (action == "show")
        return show(context, rest);
    if (action == "label")
        return label(context, rest);
    if (action == "note")
        return note(context, rest);
    if (action == "delete")
        return remove(context, rest);
    if (action == "export")
        return exportRecords(context, rest);
    if (action == "import")
        return importRecords(context, rest);
    // The names offered as near misses repeat the tests above, so a new action has to be added in
    // both places.
    return usageError(withValues(_("unknown action '%1'"), {action}) +
                      didYouMean(action, {"list", "show", "label", "note", "delete", "export", "import"}));
}

// This object hands run over under the name "history", with the summary for the list of commands.
const CommandRegistration registration{{"history", N_("list, show, label, delete, export and import the stored measurements"), run}};

} // namespace
} // namespace lumitra::cli
