/*
 * Shows one stored measurement in a scrolling column under a navigation bar, and lets its note and
 * own labels be edited. showRecord fills the view for a newly opened measurement, with showDetail
 * scaling the pulse and rate series to 0..1 for the two plots; refreshRecord renews just the
 * labels and the note. The back button, the back keys and the mouse's back button all go through
 * leave(), which has the note editor save first. Saved text is not stored here but passed on as
 * annotationSaved.
 */
#include "app/results/MeasurementDetailView.h"

#include "app/results/DetailPlotView.h"
#include "app/results/MeasurementDetailWords.h"
#include "app/results/MeasurementNoteEditor.h"
#include "app/shared/AppFonts.h"
#include "app/shared/NavigationBar.h"
#include "history/DeviceDateFormatter.h"
#include "history/HistoryExport.h"
#include "history/MeasurementDetailFigures.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/Translated.h"
#include "app/shared/LabelWords.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lumitra::app {
namespace {

QString text(const std::string& words) { return QString::fromStdString(words); }

QLabel* makeLabel(QWidget* parent, const QString& name, double size, bool medium, platform::ui::Colour colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFont(medium ? AppFonts::medium(size) : AppFonts::regular(size));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(colour)));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Rounds to whole seconds: 29.6 gives "30 s".
QString seconds(double value) { return QStringLiteral("%1 s").arg(std::lround(value)); }

} // namespace

// Both references are kept, so the palette and the time and place must outlive the view. The
// widgets are built once here; showRecord later changes only their text, data and visibility, so
// one view can serve several measurements in turn.
MeasurementDetailView::MeasurementDetailView(const platform::ui::Palette& colours,
    const platform::foundation::TimeAndPlace& at, QWidget* parent) : QWidget(parent), palette_(colours), at_(at)
{
    setObjectName(QStringLiteral("measurementDetailView"));
    // Lets the view itself take keyboard focus by Tab or click, so that Escape can reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    e_.navigationBar = new NavigationBar(_q("Measurement"), palette_, this);
    e_.buttonBack = e_.navigationBar->addLeftButton(_q("Back"), QStringLiteral("buttonDetailBack"));
    e_.buttonLabels = e_.navigationBar->addRightButton(_q("Labels"), QStringLiteral("buttonDetailLabels"));
    connect(e_.buttonBack, &QPushButton::clicked, this, [this] { leave(); });
    connect(e_.buttonLabels, &QPushButton::clicked, this, &MeasurementDetailView::labelsTapped);

    e_.scrollArea = new QScrollArea(this);
    e_.scrollArea->setObjectName(QStringLiteral("detailScrollArea"));
    e_.scrollArea->setFrameShape(QFrame::NoFrame);
    e_.scrollArea->setWidgetResizable(true);
    // The content is held to the viewport's width, so long labels wrap instead of scrolling
    // sideways.
    e_.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the content widget, which sits inside the scroll area's
    // viewport.
    e_.scrollArea->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
                                     .arg(platform::ui::css(palette_.background)));
    auto* content = new QWidget(e_.scrollArea);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(18, 14, 18, 18);
    layout->setSpacing(6);

    e_.labelDate = makeLabel(content, QStringLiteral("labelDetailDate"), 13, false, palette_.textSecondary);
    e_.labelValues = makeLabel(content, QStringLiteral("labelDetailValues"), 26, true, palette_.textPrimary);
    e_.labelGrade = makeLabel(content, QStringLiteral("labelDetailGrade"), 14, false, palette_.textBody);
    e_.labelLabels = makeLabel(content, QStringLiteral("labelDetailLabels"), 13, false, palette_.textSecondary);
    e_.noteEditor = new MeasurementNoteEditor(palette_, content);
    // Signal to signal: a save in the editor leaves the view as its own signal, with no slot in
    // between.
    connect(e_.noteEditor, &MeasurementNoteEditor::saved, this, &MeasurementDetailView::annotationSaved);
    e_.labelPulse = makeLabel(content, QStringLiteral("labelDetailPulse"), 13, true, palette_.textPrimary);
    e_.pulsePlot = new DetailPlotView(DetailPlotView::Line::Pulse, palette_, content);
    e_.pulsePlot->setObjectName(QStringLiteral("detailPulsePlot"));
    e_.pulsePlot->setMinimumHeight(120);
    e_.labelRates = makeLabel(content, QStringLiteral("labelDetailRates"), 13, true, palette_.textPrimary);
    e_.ratePlot = new DetailPlotView(DetailPlotView::Line::HeartRate, palette_, content);
    e_.ratePlot->setObjectName(QStringLiteral("detailRatePlot"));
    e_.ratePlot->setMinimumHeight(100);
    e_.labelVariability = makeLabel(content, QStringLiteral("labelDetailVariability"), 14, false, palette_.textBody);
    e_.labelNoDetail = makeLabel(content, QStringLiteral("labelDetailNone"), 14, false, palette_.textSecondary);
    e_.labelNoDetail->setText(_q(
        _("This measurement keeps its values alone: it was stored by an older version of Lumitra or imported, so there "
        "is no pulse, beat or variability to show.")));

    layout->addWidget(e_.labelDate);
    layout->addWidget(e_.labelValues);
    layout->addWidget(e_.labelGrade);
    layout->addWidget(e_.labelLabels);
    layout->addSpacing(10);
    layout->addWidget(e_.labelPulse);
    layout->addWidget(e_.pulsePlot);
    layout->addSpacing(8);
    layout->addWidget(e_.labelRates);
    layout->addWidget(e_.ratePlot);
    layout->addSpacing(8);
    layout->addWidget(e_.labelVariability);
    layout->addWidget(e_.labelNoDetail);
    layout->addSpacing(14);
    layout->addWidget(e_.noteEditor);
    layout->addStretch(1);
    e_.scrollArea->setWidget(content);
}

void MeasurementDetailView::showRecord(const history::MeasurementRecord& record)
{
    // Set before showDetail runs, as that reads the variability from record_ and not from its
    // argument.
    record_ = record;
    const history::HistoryRowTexts texts = history::historyRowTexts(record, history::DeviceDateFormatter::mediumDateShortTime(at_.locale));
    e_.labelDate->setText(text(texts.date));
    e_.labelValues->setText(text(texts.heartrate) + QStringLiteral("    SpO2 ") + text(texts.spo2) +
                            (texts.spo2Calibrated ? _q(" (calibrated)") : QString()));
    const std::string grade = MeasurementDetailWords::grade(record);
    e_.labelGrade->setText(_q("Grade: ") + text(grade));
    e_.labelGrade->setVisible(!grade.empty());
    showLabels(record);
    // Replaces whatever the editor's fields hold, unsaved typing included; refreshRecord uses
    // storedMeanwhile to keep it.
    e_.noteEditor->showStored(record.note, record.customLabels);

    const bool hasDetail = record.detail != nullptr;
    // All or nothing at first, by whether there is a detail. showDetail has to come afterwards: it
    // hides the plots whose own data is empty, and this loop would show them again.
    for (QWidget* shown : std::initializer_list<QWidget*>{e_.labelPulse, e_.pulsePlot, e_.labelRates, e_.ratePlot,
                                                          e_.labelVariability})
        shown->setVisible(hasDetail);
    e_.labelNoDetail->setVisible(!hasDetail);
    if (hasDetail)
        showDetail(*record.detail);
    // The scroll position would otherwise stay where the previous measurement was left.
    e_.scrollArea->verticalScrollBar()->setValue(0);
}

// The date, values, plots and scroll position are not touched, so the record passed must be of the
// measurement already shown.
void MeasurementDetailView::refreshRecord(const history::MeasurementRecord& record)
{
    record_ = record;
    showLabels(record);
    e_.noteEditor->storedMeanwhile(record.note, record.customLabels);
}

void MeasurementDetailView::showLabels(const history::MeasurementRecord& record)
{
    const std::string names = history::historyRowTexts(record, history::DeviceDateFormatter::mediumDateShortTime(at_.locale)).labelNames;
    e_.labelLabels->setText(labelWords(names));
    // Hidden rather than blank, so that the layout gives it no room.
    e_.labelLabels->setVisible(!names.empty());
}

// save() is also true when nothing was changed, so a mere look at the record leaves at once. With
// an edit, annotationSaved is emitted before backTapped. When the text is refused the view stays
// open and the editor shows why.
void MeasurementDetailView::leave()
{
    if (e_.noteEditor->save())
        emit backTapped();
}

void MeasurementDetailView::showDetail(const history::MeasurementDetail& detail)
{
    // The pulse: the wave a user knows, a tick under each beat.
    std::vector<DetailPlotView::Point> wave;
    const auto values = history::pulseWave(detail);
    // Samples are taken as evenly spaced: with 5 values x runs 0, 0.25, 0.5, 0.75, 1. A lone value
    // goes to x 0, as size - 1 would divide by zero. A value of 0 is drawn at 0.08 and 1 at 0.92,
    // which leaves a margin below and above the wave.
    for (std::size_t i = 0; i < values.size(); ++i)
        wave.push_back({values.size() > 1 ? static_cast<double>(i) / static_cast<double>(values.size() - 1) : 0.0,
                        0.08 + 0.84 * static_cast<double>(values[i])});
    std::vector<double> marks;
    // A beat 2.5 s into a 10 s window gets its tick at 0.25. The clamp holds a beat just past
    // either end at the plot's edge, and a window without length yields no ticks instead of a
    // division by zero.
    for (const float beat : detail.beats)
        if (detail.pulseSeconds > 0)
            marks.push_back(std::clamp(static_cast<double>(beat) / detail.pulseSeconds, 0.0, 1.0));
    e_.pulsePlot->setPoints(std::move(wave), false);
    e_.pulsePlot->setMarks(std::move(marks));
    e_.pulsePlot->setCaptions({}, {}, QStringLiteral("0 s"), seconds(detail.pulseSeconds));
    // The beat count first chooses the singular or plural sentence and then fills %2 as text.
    QString pulse = QString::fromStdString(
        withValues(_n("Pulse of the last %1 s, %2 beat", "Pulse of the last %1 s, %2 beats", detail.beats.size()),
                   {std::to_string(std::lround(detail.pulseSeconds)), std::to_string(detail.beats.size())}));
    if (const auto interval = history::meanBeatInterval(detail))
        pulse += _q(", %1 ms apart").arg(std::lround(*interval));
    e_.labelPulse->setText(detail.pulse.empty() ? _q("No pulse window was kept") : pulse);
    e_.pulsePlot->setVisible(!detail.pulse.empty());

    // The heart rate over time, on a scale at least 10 a minute high.
    std::vector<DetailPlotView::Point> rates;
    const auto range = history::rateRange(detail);
    if (range && !detail.heartrates.empty()) {
        // 62 to 70 bpm gives middle 66 and half 5, so an axis from 61 to 71; 60 to 80 gives half
        // 11 and an axis from 59 to 81. The minimum of 5 also keeps a flat rate from dividing by
        // zero below, and rounding outwards puts whole numbers at both ends without cutting off a
        // reading.
        const double middle = (range->least + range->greatest) / 2.0;
        const double half = std::max(5.0, (range->greatest - range->least) / 2.0 + 1.0);
        const double least = std::floor(middle - half), greatest = std::ceil(middle + half);
        const double first = detail.heartrates.front().seconds, last = detail.heartrates.back().seconds;
        // The first reading lies at x 0 and the last at 1, which needs the list in time order. A
        // single reading has no span to divide by and goes in the middle, at 0.5.
        for (const auto& point : detail.heartrates)
            rates.push_back({last > first ? (point.seconds - first) / (last - first) : 0.5,
                             (point.bpm - least) / (greatest - least)});
        e_.ratePlot->setCaptions(QString::number(greatest), QString::number(least), seconds(first), seconds(last));
        e_.labelRates->setText(_q("Heart rate over time: %1 to %2 bpm")
                                   .arg(std::lround(range->least))
                                   .arg(std::lround(range->greatest)));
    } else {
        e_.labelRates->setText(_q("No heart rate over time was kept"));
    }
    // Also runs when there are no rates: the empty list clears the line of the measurement shown
    // before.
    e_.ratePlot->setPoints(std::move(rates), true);
    e_.ratePlot->setVisible(range.has_value());

    e_.labelVariability->setText(_q("Heart rate variability: ") +
                                 text(MeasurementDetailWords::variability(record_)));
}

// The view lies over the results list, so it fills its own background to cover it.
void MeasurementDetailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::qColour(palette_.background));
}

// No layout manages these two, so they are placed by hand: the bar at its fixed height, the scroll
// area in what remains. The maximum keeps that from going negative when the view is shorter than
// the bar.
void MeasurementDetailView::resizeEvent(QResizeEvent*)
{
    e_.navigationBar->setGeometry(0, 0, width(), NavigationBar::kHeight);
    e_.scrollArea->setGeometry(0, NavigationBar::kHeight, width(), std::max(0, height() - NavigationBar::kHeight));
}

// A key that the focused child does not accept is passed up to here. Key_Back is the back key of
// devices that have one.
void MeasurementDetailView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The back button on the side of a mouse leaves like "Back"; other buttons keep Qt's handling.
void MeasurementDetailView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton) {
        leave();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace lumitra::app
