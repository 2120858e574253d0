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
class MeasurementNoteEditor;
class NavigationBar;

// One measurement of the results list, over the list: its values and date,
// the grade and why, the pulse of the final window with a tick for each
// beat, the heart rate over time, and the heart rate variability where its
// frames can carry it, and the user's note and own labels to edit. "Back"
// (or Escape) returns to the list, saving an edited note first; "Labels"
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
        MeasurementNoteEditor* noteEditor = nullptr;
        QLabel* labelPulse = nullptr;
        DetailPlotView* pulsePlot = nullptr;
        QLabel* labelRates = nullptr;
        DetailPlotView* ratePlot = nullptr;
        QLabel* labelVariability = nullptr;
        QLabel* labelNoDetail = nullptr;
    };
    const Elements& elements() const { return e_; }

    void showRecord(const history::MeasurementRecord& record);
    // The same measurement as stored after an edit: its labels and note
    // again, where the user is left as it was.
    void refreshRecord(const history::MeasurementRecord& record);
    const history::MeasurementRecord& record() const { return record_; }

signals:
    void backTapped();
    void labelsTapped();
    void annotationSaved(const std::string& note, const std::vector<std::string>& customLabels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    const platform::foundation::TimeAndPlace& at_;
    void showDetail(const history::MeasurementDetail& detail);
    void showLabels(const history::MeasurementRecord& record);
    // Back, once an edited note is saved; not while it cannot be.
    void leave();

    Elements e_;
    history::MeasurementRecord record_;
};

} // namespace lumitra::app
