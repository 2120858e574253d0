#pragma once

#include "platform/foundation/TimeAndPlace.h"

#include "app/results/ResultsRow.h"
#include "history/DeviceDateFormatter.h"
#include "history/MeasurementRecord.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace lumitra::app {

// The results list's rows over the screen's records (row i shows record
// i, newest first). Changes to the records go through the model so that
// the list follows them.
class ResultsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Dates in the locale and zone of `at`.
    ResultsListModel(std::vector<history::MeasurementRecord>& records, const platform::foundation::TimeAndPlace& at,
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    ResultsRow rowAt(int row) const;
    // The widest date label of all rows, for one date size in the list.
    const QString& widestDate() const;

    // After the records were replaced as a whole; dates in the user's
    // locale as it is now.
    void reload();
    // Several rows at once, in any order.
    void removeRowsAt(std::vector<int> rows);
    void replaceRecord(int row, history::MeasurementRecord record);

private:
    std::vector<history::MeasurementRecord>& records_;
    const platform::foundation::TimeAndPlace& at_;
    history::DeviceDateFormatter rowDates_;
    mutable std::optional<QString> widestDate_;
};

} // namespace lumitra::app
