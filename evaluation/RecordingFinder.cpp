/*
 * Searches the given paths for heart rate and SpO2 recordings and pairs each signal with its
 * reference. The work has two phases: the walk appends outcomes (problems, videos, traces still to
 * read, ends of folders) to one ordered list, then take reads the traces on several threads and
 * turns the list into recordings and problem lines. Keeping that list makes the result follow the
 * search order, whichever thread finishes first. The sets of signals and folders already seen are
 * shared by all the given paths, so the walk over every path must be finished before take is
 * called.
 */
#include "evaluation/RecordingFinder.h"

#include "evaluation/RrReference.h"
#include "platform/media/NpyMatrix.h"
#include "platform/media/TraceFile.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace lumitra::evaluation {
namespace fs = std::filesystem;

const char* layoutName(RecordingLayout layout)
{
    switch (layout) {
    case RecordingLayout::Mths: return "mths";
    case RecordingLayout::UwOximetry: return "uw-oximetry";
    case RecordingLayout::Welltory: return "welltory";
    case RecordingLayout::Own: return "own";
    }
    // There is no default case above, so a value without a case of its own ends here and is named
    // like a user's own recording.
    return "own";
}

ReferenceColumns uwReferenceColumns(const RecordingFinderOptions& options)
{
    // An override replaces both column names together; one column cannot be overridden while the
    // other keeps its default.
    return options.referenceColumns.value_or(ReferenceColumns{"SpO2 2", "Pulse 2"});
}

ReferenceColumns ownReferenceColumns(const RecordingFinderOptions& options)
{
    return options.referenceColumns.value_or(ReferenceColumns{"SpO2", "Pulse"});
}

namespace {

constexpr double kDataSetFrameRate = 30.0; // both data sets: 30 frames a second
// Written in lower case with the dot, because they are compared with the lowered extension of a
// file. Their order matters too: when a reference file is given, the first extension that has a
// file beside it wins.
constexpr std::array kVideoExtensions = {".mp4", ".mov", ".m4v", ".avi", ".mkv", ".webm"};
constexpr std::array kTraceExtensions = {".csv", ".npy"};

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char outside ASCII can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool isVideoFile(const fs::path& file)
{
    const auto extension = lower(file.extension().string());
    return std::find(kVideoExtensions.begin(), kVideoExtensions.end(), extension) != kVideoExtensions.end();
}

bool isTraceFile(const fs::path& file)
{
    const auto extension = lower(file.extension().string());
    return std::find(kTraceExtensions.begin(), kTraceExtensions.end(), extension) != kTraceExtensions.end();
}

// A reference such as walk.reference.csv also has the extension .csv and so passes isTraceFile.
// Callers have to ask this first, or a reference would be taken for a trace.
bool isOwnReference(const fs::path& file) { return file.filename().string().ends_with(kOwnReferenceSuffix); }

// N of "signal_N.npy" or "label_N.npy" (prefix given); none otherwise.
std::optional<long> mthsNumber(const fs::path& file, std::string_view prefix)
{
    const std::string name = file.filename().string();
    // Prefix and ending cannot overlap, so the length computed below never wraps around. For
    // "signal_12.npy" it is 13 - 7 - 4 = 2, which leaves "12".
    if (!name.starts_with(prefix) || !name.ends_with(".npy"))
        return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // Nine digits at most keep the number within even a 32-bit long (999999999 < 2147483647), so
    // std::stol cannot throw for being out of range.
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return std::nullopt;
    return std::stol(digits);
}

bool isDirectory(const fs::path& path)
{
    // The overload with an error code does not throw: a path that is missing or cannot be examined
    // simply counts as no directory.
    std::error_code error;
    return fs::is_directory(path, error);
}

bool isFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Both subfolders are required; a folder with only one of them is searched like an ordinary
// folder.
bool isUwFolder(const fs::path& folder) { return isDirectory(folder / "ppg") && isDirectory(folder / "gt"); }

// The Welltory layout: subject_NN/PPG.csv (time,R,G,B) with the strap's RR.txt.
constexpr const char* kWelltorySignal = "PPG.csv";
constexpr const char* kWelltoryIntervals = "RR.txt";
bool isWelltoryFolder(const fs::path& folder)
{
    // With one of the two files missing the folder is searched like an ordinary one, where PPG.csv
    // counts only if it has a reference file of its own beside it.
    return isFile(folder / kWelltorySignal) && isFile(folder / kWelltoryIntervals);
}

fs::path ownReferenceFor(const fs::path& recording)
{
    // Only the last extension is dropped: dir/walk.mp4 gives dir/walk.reference.csv. A video and a
    // trace with the same stem therefore share one reference file.
    return recording.parent_path() / (recording.stem().string() + kOwnReferenceSuffix);
}

// Collects outcomes through path, called once per given path, and hands them over through take,
// which moves them out and so is meant to be called once, last.
class Finder {
public:
    explicit Finder(const RecordingFinderOptions& options) : options_(options) {}

    void path(const fs::path& given)
    {
        std::error_code error;
        if (!fs::exists(given, error)) {
            problem(given.string() + ": no such file or folder");
            return;
        }
        if (isDirectory(given)) {
            // Remembers where this folder's outcomes begin. The check appended after the walk
            // points back here, so that take can tell whether anything in between became a
            // recording.
            const std::size_t start = outcomes_.size();
            folder(given);
            Outcome check;
            check.folderStart = start;
            check.problem = given.string() + ": no recordings found (expected signal_N.npy with label_N.npy, "
                                             "ppg/ID.csv with gt/ID.csv, PPG.csv with RR.txt, or a video or trace "
                                             "NAME.EXT with NAME" +
                            std::string(kOwnReferenceSuffix) + " beside it)";
            // The text is prepared for every folder, since whether its traces are readable is
            // known only in take, which drops the text if the folder gave a recording.
            outcomes_.push_back(std::move(check));
            return;
        }
        file(given);
    }

    // Reads the traces found, several at once, then reports in the order found.
    FoundRecordings take(int readers)
    {
        FoundRecordings found;
        // The walk is complete by now, so a video found anywhere in it counts, not only one that
        // came first. Recordings and problems stay empty in this answer.
        if (options_.stopAtVideo && std::any_of(outcomes_.begin(), outcomes_.end(), [](const Outcome& outcome) {
                return outcome.recording && outcome.recording->isVideo;
            })) {
            found.stoppedAtVideo = true;
            return found;
        }
        readTraces(readers);
        // Entry i is the number of recordings accepted before outcome i. Suppose one recording
        // precedes a folder whose only trace fails: outcome 1 is the trace, outcome 2 the check
        // with folderStart 1. Entry 1 is 1 and the count is still 1 at the check, so the folder's
        // problem is reported.
        std::vector<std::size_t> recordingsBefore(outcomes_.size() + 1, 0);
        for (std::size_t i = 0; i < outcomes_.size(); ++i) {
            // Must be set before the check below: for a folder that added no outcome at all,
            // folderStart is i itself.
            recordingsBefore[i] = found.recordings.size();
            auto& outcome = outcomes_[i];
            // Tested first because a folder check carries a problem text as well, and would
            // otherwise be reported unconditionally by the last branch.
            if (outcome.folderStart) {
                if (found.recordings.size() == recordingsBefore[*outcome.folderStart])
                    found.problems.push_back(std::move(outcome.problem));
            } else if (outcome.trace) {
                resolve(*outcome.trace, found);
            } else if (outcome.recording) {
                found.recordings.push_back(std::move(*outcome.recording));
            } else {
                found.problems.push_back(std::move(outcome.problem));
            }
        }
        return found;
    }

private:
    // A trace to read, and what is known of it already.
    struct PendingTrace {
        RecordingLayout layout;
        fs::path signal;
        fs::path referenceFile;
        double rate;
        ReferenceSeries reference;
        // Set for the Welltory layout alone. Its presence makes resolve insist on a time column
        // and name the recording after the folder.
        std::optional<fs::path> welltoryFolder;
        // When set, the reference is read first; a trace whose reference
        // cannot be read is not read.
        std::function<std::optional<ReferenceSeries>(std::string& error)> readReference;
        // Stays empty when the reference or the signal could not be read; the error below then
        // holds the line to report.
        std::optional<platform::media::Trace> trace;
        std::string error;
    };
    // One thing found, in order: a problem, a recording, a trace to read, or
    // the end of a folder given (its problem stands if it added no recording).
    struct Outcome {
        std::string problem;
        std::optional<EvaluationRecording> recording;
        std::optional<PendingTrace> trace;
        std::optional<std::size_t> folderStart;
    };

    void problem(std::string text)
    {
        Outcome outcome;
        outcome.problem = std::move(text);
        outcomes_.push_back(std::move(outcome));
    }

    void readTraces(int readers)
    {
        // The pointers lead into outcomes_, so nothing may be appended to that vector until the
        // threads are joined.
        std::vector<PendingTrace*> pending;
        for (auto& outcome : outcomes_)
            if (outcome.trace)
                pending.push_back(&*outcome.trace);
        std::atomic<std::size_t> next{0};
        const auto read = [&] {
            // The atomic counter gives each index to exactly one thread, so every trace is filled
            // in by a single thread and needs no lock. Whatever is called in here may run on
            // several threads at once.
            for (std::size_t i = next++; i < pending.size(); i = next++) {
                auto& one = *pending[i];
                if (one.readReference) {
                    auto reference = one.readReference(one.error);
                    // Goes on to the next trace, leaving this one without samples; resolve reports
                    // the error that the reference reader left.
                    if (!reference)
                        continue;
                    one.reference = std::move(*reference);
                }
                one.trace = platform::media::readTraceFile(one.signal, one.error);
            }
        };
        std::vector<std::thread> threads;
        // The calling thread is one of the readers, so the loop below starts at 1. With 4 readers
        // and 3 traces this is 3: two threads are started and the caller is the third. Zero or
        // negative readers count as 1, and without traces no thread is started.
        const auto extra = std::min<std::size_t>(static_cast<std::size_t>(std::max(readers, 1)), pending.size());
        for (std::size_t i = 1; i < extra; ++i)
            threads.emplace_back(read);
        read();
        for (auto& thread : threads)
            thread.join();
    }

    // Turns one trace that was read into either a recording or a single problem line. Runs after
    // all the readers are joined, in the order of the search, and moves the data out of the
    // pending trace.
    void resolve(PendingTrace& pending, FoundRecordings& found)
    {
        if (!pending.trace) {
            found.problems.push_back(pending.error);
            return;
        }
        if (pending.trace->samples.empty()) {
            found.problems.push_back(pending.signal.string() + ": holds no frames");
            return;
        }
        // One of the two readings is enough here. This is also the first such check for a
        // reference that was read on a reader's thread.
        if (!pending.reference.hasHeartrate() && !pending.reference.hasSpo2()) {
            found.problems.push_back(pending.referenceFile.string() + ": holds no reference reading");
            return;
        }
        EvaluationRecording entry;
        entry.name = pending.signal.filename().string();
        entry.layout = pending.layout;
        entry.signalFile = pending.signal;
        entry.referenceFile = pending.referenceFile;
        entry.sampleRate = pending.rate;
        // Shared and constant, so copies of the recording refer to the same samples instead of
        // duplicating a long trace.
        entry.samples = std::make_shared<const std::vector<platform::media::MeanColour>>(std::move(pending.trace->samples));
        if (pending.trace->hasTimes())
            entry.timesMs = std::make_shared<const std::vector<double>>(std::move(pending.trace->timesMs));
        entry.reference = std::move(pending.reference);
        if (pending.welltoryFolder) {
            if (!entry.timesMs) {
                found.problems.push_back(pending.signal.string() +
                                         ": has no time column (expected the header \"time,R,G,B\")");
                return;
            }
            // Every subject's file is PPG.csv: the folder names the recording.
            std::error_code ignored;
            // Resolving the path gives a real name even when the folder was given as ".". On
            // failure the result is empty and the path is used as it was given.
            const auto canonical = fs::weakly_canonical(*pending.welltoryFolder, ignored);
            entry.name = (canonical.empty() ? *pending.welltoryFolder : canonical).filename().string();
        }
        found.recordings.push_back(std::move(entry));
    }

    // Tells whether a signal is new, and marks it as seen. Links and relative parts are resolved,
    // so the same file reached by two routes counts once. The mark is set before the pair is
    // checked, so a signal that fails is not reported a second time either.
    bool firstTime(const fs::path& signal)
    {
        std::error_code error;
        auto key = fs::weakly_canonical(signal, error);
        return seen_.insert(error ? signal.lexically_normal() : key).second;
    }

    void folder(const fs::path& directory)
    {
        struct stat status {};
        // stat follows links, so a link leading back to a parent folder has a device and inode
        // already in the set and the recursion ends. If stat fails the search goes on, and a
        // folder that cannot be listed is reported further down.
        if (::stat(directory.c_str(), &status) == 0 &&
            !visitedFolders_.emplace(static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)).second)
            return;
        // The two data set layouts are recognised before the general listing and end the search of
        // this folder; otherwise their CSV files would be looked at one by one as a user's own
        // traces.
        if (isUwFolder(directory)) {
            uwFolder(directory);
            return;
        }
        if (isWelltoryFolder(directory)) {
            welltoryPair(directory);
            return;
        }
        std::vector<fs::path> files, folders;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(directory, error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("."))
                continue;
            (isDirectory(entry.path()) ? folders : files).push_back(entry.path());
        }
        if (error) {
            problem(directory.string() + ": cannot be listed (" + error.message() + ")");
            return;
        }
        // MTHS pairs in the order of their numbers, the rest by name.
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            const auto na = mthsNumber(a, "signal_"), nb = mthsNumber(b, "signal_");
            if (na && nb)
                return *na < *nb;
            if (na || nb)
                return na.has_value();
            return a.filename() < b.filename();
        });
        std::sort(folders.begin(), folders.end());
        // Files that fit no layout, and videos or traces without a reference, are passed over
        // silently here, while file reports them when they are named directly.
        for (const auto& entry : files) {
            if (mthsNumber(entry, "signal_"))
                mthsPair(entry);
            else if (!isOwnReference(entry) && (isVideoFile(entry) || isTraceFile(entry)) && isFile(ownReferenceFor(entry)))
                ownRecording(entry);
        }
        // Subfolders come after the folder's own files, so recordings closer to the given path are
        // listed first.
        for (const auto& entry : folders)
            folder(entry);
    }

    void uwFolder(const fs::path& directory)
    {
        std::vector<fs::path> signals;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(directory / "ppg", error))
            if (lower(entry.path().extension().string()) == ".csv")
                signals.push_back(entry.path());
        // The directory iterator promises no order; sorting makes the results the same from run to
        // run.
        std::sort(signals.begin(), signals.end());
        for (const auto& signal : signals)
            uwPair(signal);
    }

    // Handles a single file given by the user, which may be either half of a pair: naming the
    // label or the reference finds its signal. The branches go from the most specific name to the
    // most general, so a .csv or .npy belonging to a data set is claimed before it can count as a
    // user's own trace.
    void file(const fs::path& given)
    {
        // A bare file name has an empty parent path; "." lets the checks on the folder work for it
        // as well.
        const fs::path parent = given.parent_path().empty() ? fs::path(".") : given.parent_path();
        if (mthsNumber(given, "signal_")) {
            mthsPair(given);
        } else if (const auto number = mthsNumber(given, "label_")) {
            // Given label_5.npy, this looks for signal_5.npy in the same folder. If both were
            // given, firstTime drops the second.
            mthsPair(parent / ("signal_" + std::to_string(*number) + ".npy"));
        } else if (const std::string folderName = parent.filename().string();
                   (folderName == "ppg" || folderName == "gt") && isUwFolder(parent.parent_path())) {
            if (folderName == "gt" && given.filename() == "metadata.csv")
                problem(given.string() + ": the UW layout's metadata, not a recording");
            else
                uwPair(parent.parent_path() / "ppg" / given.filename());
        } else if ((given.filename() == kWelltorySignal || given.filename() == kWelltoryIntervals) &&
                   isWelltoryFolder(parent)) {
            welltoryPair(parent);
        } else if (isOwnReference(given)) {
            const std::string stem = given.filename().string();
            // For "walk.reference.csv" this cuts the 14 characters of the suffix from 18 and
            // leaves "walk".
            const std::string base = stem.substr(0, stem.size() - std::string_view(kOwnReferenceSuffix).size());
            std::optional<fs::path> recording;
            // Videos are tried before traces and the first match is kept, so with walk.mp4 and
            // walk.csv both present the video is taken.
            for (const char* extension : kVideoExtensions)
                if (!recording && isFile(parent / (base + extension)))
                    recording = parent / (base + extension);
            for (const char* extension : kTraceExtensions)
                if (!recording && isFile(parent / (base + extension)))
                    recording = parent / (base + extension);
            if (recording)
                ownRecording(*recording);
            else
                problem(given.string() + ": no recording " + base + ".EXT beside it (a video or a trace .csv/.npy)");
        } else if (isVideoFile(given) || isTraceFile(given)) {
            if (isFile(ownReferenceFor(given)))
                ownRecording(given);
            else
                problem(given.string() + ": no ground truth " + ownReferenceFor(given).filename().string() +
                        " beside it");
        } else {
            problem(given.string() + ": not a recording (expected signal_N.npy, ppg/ID.csv, a video or a trace "
                                     "with NAME" + std::string(kOwnReferenceSuffix) + " beside it)");
        }
    }

    // Expects a name of the form signal_N.npy, which both callers ensure, since the number is used
    // without a check. The label is read at once during the search; only the signal waits for the
    // readers.
    void mthsPair(const fs::path& signal)
    {
        if (!firstTime(signal))
            return;
        const auto number = mthsNumber(signal, "signal_");
        const fs::path label = signal.parent_path() / ("label_" + std::to_string(*number) + ".npy");
        // Happens when the label was the file given and its signal does not exist.
        if (!isFile(signal)) {
            problem(signal.string() + ": no such file (the signal of " + label.filename().string() + ")");
            return;
        }
        if (!isFile(label)) {
            problem(signal.string() + ": no " + label.filename().string() + " beside it");
            return;
        }
        std::string error;
        const auto labels = platform::media::readNpyMatrix(label, error);
        if (!labels) {
            problem(error);
            return;
        }
        if (labels->columns < 2) {
            problem(label.string() + ": has " + std::to_string(labels->columns) +
                    " columns, expected 2 (heart rate, SpO2)");
            return;
        }
        ReferenceSeries reference;
        for (std::size_t row = 0; row < labels->rows; ++row) {
            reference.heartrate.push_back(labels->at(row, 0));
            reference.spo2.push_back(labels->at(row, 1));
        }
        addTrace(RecordingLayout::Mths, signal, label, kDataSetFrameRate, std::move(reference));
    }

    void uwPair(const fs::path& signal)
    {
        if (!firstTime(signal))
            return;
        // The two files share their name: ppg/07.csv belongs to gt/07.csv, one folder up and
        // across.
        const fs::path reference = signal.parent_path().parent_path() / "gt" / signal.filename();
        if (!isFile(signal)) {
            problem(signal.string() + ": no such file (the signal of " + reference.string() + ")");
            return;
        }
        if (!isFile(reference)) {
            problem(signal.string() + ": no " + reference.string() + " beside it");
            return;
        }
        // Read with the trace, on the readers' threads.
        const ReferenceColumns columns = uwReferenceColumns(options_);
        // The lambda runs after this method has returned, on a reader's thread, so it holds copies
        // of the path and the columns rather than references.
        addTrace(RecordingLayout::UwOximetry, signal, reference, kDataSetFrameRate, {}, std::nullopt,
                 [reference, columns](std::string& error) {
                     return readGroundTruthCsv(reference, columns, /*bothRequired=*/true, error);
                 });
    }

    void welltoryPair(const fs::path& directory)
    {
        const fs::path signal = directory / kWelltorySignal;
        if (!firstTime(signal))
            return;
        const fs::path intervalsFile = directory / kWelltoryIntervals;
        std::string error;
        const auto intervals = readRrIntervals(intervalsFile, error);
        if (!intervals) {
            problem(error);
            return;
        }
        // The strap gives intervals between beats, not rates: they are summed into beat times,
        // from which a heart rate for each second is derived. SpO2 stays empty, as this layout has
        // no reference for it.
        ReferenceSeries reference;
        reference.beats = beatTimesFromIntervals(*intervals);
        reference.heartrate = heartrateEachSecond(reference.beats);
        addTrace(RecordingLayout::Welltory, signal, intervalsFile, kDataSetFrameRate, std::move(reference), directory);
    }

    void ownRecording(const fs::path& recording)
    {
        if (!firstTime(recording))
            return;
        const fs::path referenceFile = ownReferenceFor(recording);
        std::string error;
        auto series = readGroundTruthCsv(referenceFile, ownReferenceColumns(options_), /*bothRequired=*/false, error);
        if (!series) {
            problem(error);
            return;
        }
        // Checked here because a video never passes through resolve, where traces get the same
        // check.
        if (!series->hasHeartrate() && !series->hasSpo2()) {
            problem(referenceFile.string() + ": holds no reference reading");
            return;
        }
        if (isVideoFile(recording)) {
            EvaluationRecording entry;
            entry.name = recording.filename().string();
            entry.layout = RecordingLayout::Own;
            entry.signalFile = recording;
            entry.referenceFile = referenceFile;
            entry.isVideo = true;
            entry.reference = std::move(*series);
            Outcome outcome;
            outcome.recording = std::move(entry);
            // A video is a finished recording already: its frames are not read here, so it skips
            // the readers.
            outcomes_.push_back(std::move(outcome));
            return;
        }
        addTrace(RecordingLayout::Own, recording, referenceFile, options_.ownTraceRate, std::move(*series));
    }

    void addTrace(RecordingLayout layout, const fs::path& signal, const fs::path& referenceFile, double rate,
                  ReferenceSeries reference, std::optional<fs::path> welltoryFolder = std::nullopt,
                  std::function<std::optional<ReferenceSeries>(std::string&)> readReference = {})
    {
        Outcome outcome;
        // The values are given by position, so they must stay in the order in which PendingTrace
        // declares its members.
        outcome.trace = PendingTrace{layout, signal, referenceFile, rate, std::move(reference), std::move(welltoryFolder),
                                     std::move(readReference), std::nullopt, {}};
        outcomes_.push_back(std::move(outcome));
    }

    // A reference, so the options must outlive the finder; findRecordings keeps both within one
    // call.
    const RecordingFinderOptions& options_;
    std::vector<Outcome> outcomes_;
    std::set<fs::path> seen_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> visitedFolders_; // device and inode
};

} // namespace

FoundRecordings findRecordings(const std::vector<fs::path>& paths, const RecordingFinderOptions& options)
{
    Finder finder(options);
    // One finder serves all the paths, which is what makes a recording reachable from two of them
    // count once.
    for (const auto& path : paths)
        finder.path(path);
    return finder.take(options.readers);
}

} // namespace lumitra::evaluation
