#pragma once

#include "platform/foundation/TimeAndPlace.h"
#include "platform/ui/Palette.h"

#include "history/ChartAggregation.h"
#include "history/MeasurementRecord.h"
#include "platform/ui/qt/ActionSheet.h"
#include "platform/ui/qt/ScreenController.h"

#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::platform::ui {
class LineChartView;
class SegmentedControl;
} // namespace lumitra::platform::ui

namespace lumitra::app {


class NavigationBar;

// The charts of daily averages: heart rate and SpO2 over the last week,
// month, three months or the whole history, optionally for one label.
// Both charts are configured and redrawn on every appearance and redrawn
// on every choice; nothing is cached and nothing is stored.
class ResultsChartScreen final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    // Charts the history in `defaults`.
    explicit ResultsChartScreen(history::UserDefaults& defaults, const platform::ui::Palette& palette,
        const platform::foundation::TimeAndPlace& at, QWidget* parent = nullptr);
    ~ResultsChartScreen() override;

    struct Elements {
        NavigationBar* navigationBar = nullptr;
        QPushButton* buttonBack = nullptr;
        platform::ui::SegmentedControl* segmentPeriod = nullptr;
        QPushButton* buttonLabels = nullptr;
        platform::ui::LineChartView* chartHeartrate = nullptr;
        platform::ui::LineChartView* chartSpo2 = nullptr;
        // The period's mean, lowest and highest value above each chart.
        QLabel* labelHeartrateFigures = nullptr;
        QLabel* labelSpo2Figures = nullptr;
    };
    const Elements& elements() const { return e_; }

    int selectedPeriod() const { return selectedPeriod_; }
    int selectedLabel() const { return selectedLabel_; }
    const std::vector<history::MeasurementRecord>& data() const { return data_; }
    // The label button's titles for its normal and its highlighted state.
    QString buttonLabelsTitle() const { return labelsTitleNormal_; }
    QString buttonLabelsHighlightedTitle() const { return labelsTitleHighlighted_; }
    platform::ui::ActionSheet* labelSheet() const { return labelSheet_.data(); }

    void build() override;
    void aboutToShow(bool animated) override;
    // Back only where there is a screen to go back to.
    void navigationChanged() override;
    void storeChanged() override;

    void tapSegmentPeriod();
    void tapButtonLabels();
    // A choice of the label sheet: a label index, or -1 for "None".
    void chooseLabel(int label);

    history::ChartSeries filterData();
    void initCharts(platform::ui::LineChartView* chart, double minimum, double maximum);
    void showChartData();

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    const platform::foundation::TimeAndPlace& at_;
    void buildElements();
    void setLabelsTitles(const QString& normal, const QString& highlighted);

    history::UserDefaults& defaults_;
    Elements e_;
    int selectedPeriod_ = 0;
    int selectedLabel_ = -1;
    std::vector<history::MeasurementRecord> data_;
    QString labelsTitleNormal_;
    QString labelsTitleHighlighted_;
    QPointer<platform::ui::ActionSheet> labelSheet_;
};

} // namespace lumitra::app
