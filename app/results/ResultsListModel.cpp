/*
 * Lets Qt views show a vector of measurement records that it refers to but does not own. Row texts
 * are built from the records when they are asked for; just the widest date is cached, and it is
 * dropped when the records are reloaded or removed. Code that changes the vector directly has to
 * call reload() afterwards, while removals and replacements made here tell the views themselves.
 */
#include "app/results/ResultsListModel.h"

#include "history/HistoryExport.h"

#include <algorithm>
#include <functional>

namespace lumitra::app {

ResultsListModel::ResultsListModel(std::vector<history::MeasurementRecord>& records, const platform::foundation::TimeAndPlace& at,
                                   QObject* parent)
    : QAbstractListModel(parent), records_(records), at_(at), rowDates_(history::DeviceDateFormatter::mediumDateShortTime(at.locale))
{
}

int ResultsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

QVariant ResultsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const ResultsRow cell = rowAt(index.row());
        QStringList texts{cell.dateLabel, cell.heartrateLabel, cell.spo2Label, cell.labelNames};
        if (!cell.gradeLabel.isEmpty())
            texts.push_back(cell.gradeLabel);
        return texts.join(QStringLiteral("  "));
    }
    return {};
}

ResultsRow ResultsListModel::rowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const history::MeasurementRecord& record = records_[static_cast<std::size_t>(row)];
    ResultsRow shown(history::historyRowTexts(record, rowDates_));
    shown.gradeLabel = ResultsRow::gradeText(record.grade);
    return shown;
}

const QString& ResultsListModel::widestDate() const
{
    // The delegate asks for this with each row it paints, so the dates are formatted and measured
    // on the first call after a reload or removal and then kept.
    if (!widestDate_) {
        std::vector<QString> dates;
        dates.reserve(records_.size());
        for (int row = 0; row < rowCount(); ++row)
            dates.push_back(rowAt(row).dateLabel);
        widestDate_ = ResultsRow::widestOf(dates);
    }
    return *widestDate_;
}

void ResultsListModel::reload()
{
    widestDate_.reset();
    beginResetModel();
    rowDates_ = history::DeviceDateFormatter::mediumDateShortTime(at_.locale);
    endResetModel();
}

void ResultsListModel::removeRowsAt(std::vector<int> rows)
{
    widestDate_.reset();
    // Descending order keeps the row numbers still to be handled valid, since a removal shifts
    // just the rows below it. Rows 2, 5 and 3 become 5, 3, 2: row 5 goes first, then 2 to 3 in one
    // step.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Runs of neighbouring rows go in one step, the lowest run last.
    std::size_t i = 0;
    while (i < rows.size()) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] - 1)
            ++j;
        const int first = rows[j];
        const int last = rows[i];
        // A run with an end outside the list is skipped as a whole.
        if (first >= 0 && last < rowCount()) {
            beginRemoveRows({}, first, last);
            records_.erase(records_.begin() + first, records_.begin() + last + 1);
            endRemoveRows();
        }
        i = j + 1;
    }
}

void ResultsListModel::replaceRecord(int row, history::MeasurementRecord record)
{
    if (row < 0 || row >= rowCount())
        return;
    // The cached widest date is not dropped here, so the new record has to bear the same date as
    // the old.
    records_[static_cast<std::size_t>(row)] = std::move(record);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

} // namespace lumitra::app
