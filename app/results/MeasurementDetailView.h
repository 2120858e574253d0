#pragma once

#include "platform/foundation/TimeAndPlace.h"
#include "platform/ui/Palette.h"

#include "history/MeasurementRecord.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace lumitra::app {

class DetailPlotView;
class NavigationBar;

// One measurement of the results list, over the list: its values and date,
// the grade and why, the pulse of the final window with a tick for each
// beat, the heart rate over time, and the heart rate variability where its
// frames can carry it. "Back" (or Escape) returns to the list; "Labels"
// opens the list's label pop-up for it.
class MeasurementDetailView final : public QWidget {
    Q_OBJECT
public:
    explicit MeasurementDetailView(const platform::ui::Palette& palette,
        const platform::foundation::TimeAndPlace& at, QWidget* parent = nullptr);

    struct Elements {
        NavigationBar* navigationBar = nullptr;
        QPushButton* buttonBack = nullptr;
        QPushButton* buttonLabels = nullptr;
        QScrollArea* scrollArea = nullptr;
        QLabel* labelDate = nullptr;
        QLabel* labelValues = nullptr;
        QLabel* labelGrade = nullptr;
        QLabel* labelLabels = nullptr;
        QLabel* labelPulse = nullptr;
        DetailPlotView* pulsePlot = nullptr;
        QLabel* labelRates = nullptr;
        DetailPlotView* ratePlot = nullptr;
        QLabel* labelVariability = nullptr;
        QLabel* labelNoDetail = nullptr;
    };
    const Elements& elements() const { return e_; }

    void showRecord(const history::MeasurementRecord& record);
    const history::MeasurementRecord& record() const { return record_; }

signals:
    void backTapped();
    void labelsTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    const platform::foundation::TimeAndPlace& at_;
    void showDetail(const history::MeasurementDetail& detail);

    Elements e_;
    history::MeasurementRecord record_;
};

} // namespace lumitra::app
