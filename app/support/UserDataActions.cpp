/*
 * Carries out the four actions on the user's own data: export, import, back up and restore. Each
 * one asks for a file, ends silently when none is chosen, hands the work to the exchange code and
 * reports the outcome in an alert. Export first makes sure there is something to write, then
 * streams records from the history store into the chosen format and commits the file only after a
 * complete read. Restore alone asks for confirmation, so its real work runs in the callback of a
 * popup button.
 */
#include "app/support/UserDataActions.h"

#include "exchange/ExportFile.h"
#include "exchange/FhirExport.h"
#include "exchange/HistoryCsvExport.h"
#include "exchange/HistoryImport.h"
#include "exchange/HistoryJsonExport.h"
#include "exchange/StoreBackup.h"
#include "history/DeviceDateFormatter.h"
#include "history/HistoryStore.h"
#include "lifecycle/AppContext.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AlertHelpers.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/ui/FileChooser.h"
#include "platform/foundation/Translation.h"

#include <array>
#include <span>
#include <vector>

namespace lumitra::app {
namespace {

constexpr const char* kBackupFilter = N_("Lumitra backups (*.backup);;All files (*)");

// The export's file types, in the order the dialog offers them.
enum class ExportFormat { Csv, Json, Fhir };
// The position here must match the position in kExportFilter, because the dialog returns only the
// index of the chosen filter. JSON and FHIR share the ending .json, so the file name could not
// tell them apart. A new format needs an entry in both lists and a case in exportHistory().
constexpr std::array<ExportFormat, 3> kExportFormats = {ExportFormat::Csv, ExportFormat::Json, ExportFormat::Fhir};
constexpr const char* kExportFilter =
    N_("CSV for spreadsheets (*.csv);;Lumitra JSON, every detail (*.json);;FHIR R4 for health software (*.json)");

// Gives "1 measurement" for 1 and "3 measurements" for 3.
std::string measurements(size_t count) { return counted(count, "%1 measurement", "%1 measurements"); }

// Today where the user is, not in UTC.
std::string today(const platform::foundation::TimeAndPlace& at)
{
    // Year first, with padded month and day, makes the suggested file names sort by date.
    return history::DeviceDateFormatter::withPattern("yyyy-MM-dd", at.locale).format(at.now());
}

} // namespace

void UserDataActions::exportHistory()
{
    const history::HistoryStore store(context_.defaults());
    std::string unread;
    bool any = false;
    // A trial read before the file dialog, so nobody picks a file for a history that is empty or
    // unreadable. One record settles the question, so the visitor returns false at the first.
    if (!store.visitNewestFirst(
            [&](history::MeasurementRecord&&) {
                any = true;
                return false;
            },
            unread)) {
        platform::ui::showOkAlert(withValues(_("Your history cannot be read: %1. Nothing was exported."), {unread}), _("Not exported"),
                                  context_.alertPresenter());
        return;
    }
    if (!any) {
        platform::ui::showOkAlert(_("There are no measurements to export yet."), _("Nothing to export"),
                                  context_.alertPresenter());
        return;
    }
    platform::ui::FileChooser::Request request;
    request.purpose = platform::ui::FileChooser::Request::Purpose::Save;
    request.title = _("Export measurements");
    request.suggestedName = "lumitra-" + today(context_.timeAndPlace()) + ".csv";
    request.filter = _(kExportFilter);
    const auto chosen = platform::ui::chooseFile(context_.fileChooser(), request);
    if (!chosen)
        return;
    // Clamped so that an unexpected index cannot read past the array: 5 becomes min(5, 2) = 2,
    // which is FHIR.
    const ExportFormat format = kExportFormats[std::min(chosen->filterIndex, kExportFormats.size() - 1)];
    const platform::foundation::DeviceLocale& locale = context_.timeAndPlace().locale;
    // Written as the history is read, never held whole.
    exchange::ExportFile file(chosen->path);
    size_t written = 0;
    size_t leftOut = 0;
    // The reading step shared by all formats. A failure leaves its reason in unread, which the
    // alert after the switch shows.
    const auto read = [&](std::span<const history::HistoryStore::RecordVisit> rounds) {
        return store.visitWith(-1, -1, context_.timeAndPlace(), rounds, unread);
    };
    // Stays false until a read succeeds, so a writer that never reads the store is reported as a
    // failed export.
    bool wasRead = false;
    // The CSV and JSON writers take the records in one round.
    const auto writeAll = [&](auto& writer) {
        // A named local, because the span passed to read() only points at it and it has to live
        // until the read returns.
        const history::HistoryStore::RecordVisit add = [&](history::MeasurementRecord&& record) { writer.add(record); };
        wasRead = read({&add, 1});
        // finish() is skipped after a failed read, since that output is not going to be committed.
        if (wasRead)
            writer.finish();
        written = writer.written();
        leftOut = writer.leftOut();
    };
    switch (format) {
    case ExportFormat::Csv: {
        exchange::HistoryCsvWriter writer(file, locale);
        writeAll(writer);
        break;
    }
    case ExportFormat::Json: {
        exchange::HistoryJsonWriter writer(file, locale);
        writeAll(writer);
        break;
    }
    case ExportFormat::Fhir: {
        size_t visited = 0;
        exchange::FhirExportCounts counts;
        // The FHIR writer does the reading itself and may pass several rounds, so it gets a
        // callback instead of going through writeAll. The callback also keeps the result in
        // wasRead, where the check after the switch finds it.
        const exchange::StoreRead readOnce = [&](std::span<const history::HistoryStore::RecordVisit> rounds) {
            wasRead = read(rounds);
            return wasRead;
        };
        exchange::writeFhirExportOfRecords(exchange::recordSourceOfStore(readOnce, visited), locale, file, counts);
        leftOut = counts.leftOut;
        // The counts cover visited and left-out records, so the written ones are the difference:
        // 10 visited and 2 left out give 8.
        written = visited - leftOut;
        break;
    }
    }
    // Returns before commit(), so a history that was read only in part is not presented as an
    // export.
    if (!wasRead) {
        platform::ui::showOkAlert(withValues(_("Your history cannot be read: %1. Nothing was exported."), {unread}), _("Not exported"),
                                  context_.alertPresenter());
        return;
    }
    std::string problem;
    // The last step that can fail; success is announced only after it.
    if (!file.commit(problem)) {
        LUMITRA_ERROR("Export: %s", problem.c_str());
        platform::ui::showOkAlert(withValues(_("%1; nothing was exported."), {problem}), _("Not exported"), context_.alertPresenter());
        return;
    }
    std::string summary = withValues(_("%1 exported to %2."), {measurements(written), chosen->path});
    if (leftOut > 0)
        summary += " " + withValues(_("%1 without a readable date were left out."), {measurements(leftOut)});
    LUMITRA_INFO("Export: %s", summary.c_str());
    platform::ui::showOkAlert(summary, _("Exported"), context_.alertPresenter());
}

void UserDataActions::importHistory()
{
    platform::ui::FileChooser::Request request;
    request.title = _("Import measurements");
    request.filter = _("Lumitra exports (*.csv *.json);;All files (*)");
    const auto chosen = platform::ui::chooseFile(context_.fileChooser(), request);
    if (!chosen)
        return;
    const std::string& path = chosen->path;
    const exchange::HistoryImportResult result = exchange::importHistoryFile(context_.defaults(), path, exchange::HistoryImportOptions{}, context_.timeAndPlace().locale);
    if (!result.succeeded) {
        std::string message = result.error;
        // Shows at most three problems and counts the rest: with 5, three are listed and the last
        // line says "... and 2 more".
        for (size_t i = 0; i < result.problems.size() && i < 3; ++i)
            message += "\n" + result.problems[i];
        if (result.problems.size() > 3)
            message += withValues(_("\n... and %1 more"), {std::to_string(result.problems.size() - 3)});
        LUMITRA_ERROR("Import: %s", message.c_str());
        platform::ui::showOkAlert(message, _("Nothing imported"), context_.alertPresenter());
        return;
    }
    // Records already present are reported apart from the added ones, so importing the same file
    // again explains why little or nothing was added.
    std::string summary = withValues(_("%1 added, %2 already in your history."),
                                     {measurements(result.added), std::to_string(result.alreadyPresent)});
    if (result.ignored > 0)
        summary += " " + withValues(_("%1 other observations were not for Lumitra."), {std::to_string(result.ignored)});
    LUMITRA_INFO("Import of %s (%s): %s", path.c_str(), result.format.c_str(), summary.c_str());
    platform::ui::showOkAlert(summary, _("Imported"), context_.alertPresenter());
}

void UserDataActions::backUp()
{
    platform::ui::FileChooser::Request request;
    request.purpose = platform::ui::FileChooser::Request::Purpose::Save;
    request.title = _("Back up");
    request.suggestedName = "lumitra-" + today(context_.timeAndPlace()) + ".backup";
    request.filter = _(kBackupFilter);
    const auto chosen = platform::ui::chooseFile(context_.fileChooser(), request);
    if (!chosen)
        return;
    // restore() also gets its store files from storeFilesIn() on the data directory, so both
    // actions work on the same set.
    const exchange::BackupResult result = exchange::backupStores(exchange::storeFilesIn(context_.dataDirectory()), chosen->path);
    if (!result.succeeded) {
        LUMITRA_ERROR("Backup: %s", result.error.c_str());
        platform::ui::showOkAlert(withValues(_("%1; no backup was written."), {result.error}), _("Not backed up"), context_.alertPresenter());
        return;
    }
    platform::ui::showOkAlert(withValues(_("Your history, settings and health data are in %1."), {chosen->path}), _("Backed up"),
                              context_.alertPresenter());
}

void UserDataActions::restore()
{
    platform::ui::FileChooser::Request request;
    request.title = _("Restore a backup");
    request.filter = _(kBackupFilter);
    const auto chosen = platform::ui::chooseFile(context_.fileChooser(), request);
    if (!chosen)
        return;
    // What is in it, before anything is replaced by it.
    const exchange::BackupSummary summary = exchange::describeBackup(chosen->path);
    if (!summary.readable) {
        LUMITRA_ERROR("Restore: %s", summary.error.c_str());
        platform::ui::showOkAlert(withValues(_("%1; nothing was restored."), {summary.error}), _("Not restored"), context_.alertPresenter());
        return;
    }
    // Empty when the backup does not say when it was taken; the popup text below depends on this.
    const std::string taken =
        summary.takenAt ? history::DeviceDateFormatter::mediumDateShortTime(context_.timeAndPlace().locale).format(*summary.takenAt) : std::string();
    platform::ui::PopupRequest confirm;
    confirm.kind = platform::ui::PopupKind::Warning;
    confirm.title = _("Restore");
    // Both texts take the same list of values. The one without a date has no %1 but still uses %2,
    // so the count keeps second place even when taken is empty: 12 records give "The backup holds
    // 12 measurements."
    confirm.subtitle = withValues(taken.empty() ? _("The backup holds %2. Your history, settings and health data will be "
                                                    "replaced by those in it; the current ones are kept beside them.")
                                                  : _("The backup of %1 holds %2. Your history, settings and health data will "
                                                    "be replaced by those in it; the current ones are kept beside them."),
                                  {taken, measurements(summary.records)});
    confirm.closeButtonTitle = _("Cancel");
    confirm.durationSeconds = 0.0;
    const std::string file = chosen->path;
    // The button may be pressed after restore() has returned, so the path and the data directory
    // are captured as copies, and this object is not captured at all. The context is held by
    // reference and must outlive the popup.
    confirm.buttons.push_back({_("Restore"), [file, dataDirectory = context_.dataDirectory(), &context = context_] {
                                   const exchange::RestoreResult result = exchange::restoreStores(exchange::storeFilesIn(dataDirectory), file);
                                   if (!result.succeeded) {
                                       LUMITRA_ERROR("Restore: %s", result.error.c_str());
                                       platform::ui::showOkAlert(result.error, _("Not restored"), context.alertPresenter());
                                       return;
                                   }
                                   // One path per line, each with a leading line break. If nothing
                                   // was set aside it stays empty, and the sentence about kept
                                   // files is left out.
                                   std::string kept;
                                   for (const auto& aside : result.keptAside)
                                       kept += "\n" + aside.string();
                                   platform::ui::showOkAlert(withValues(_("Restored from %1."), {file}) +
                                                                 (kept.empty() ? "" : _(" What was there before is kept in:") + kept),
                                                             _("Restored"), context.alertPresenter());
                               },
                               {}});
    // Without a presenter there is nobody to confirm, so nothing is restored.
    if (platform::ui::AlertPresenter* presenter = context_.alertPresenter())
        presenter->showPopup(std::move(confirm));
}

} // namespace lumitra::app
