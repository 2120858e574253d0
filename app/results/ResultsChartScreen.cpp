/*
 * Draws two line charts of daily means, heart rate and SpO2, with a line of figures above each. A
 * choice of period or label is kept in selectedPeriod_ and selectedLabel_ and ends in
 * showChartData(), which has filterData() load the matching records into data_ and turn them into
 * points, then sets axes, data sets and figures. initCharts() gives the charts their fixed look
 * and must run before showChartData(): both write the limits of the value axes, and the later call
 * wins. The widgets are created in the constructor, so the other methods can rely on e_ being
 * filled.
 */
#include "app/results/ResultsChartScreen.h"

#include "app/shared/ButtonStyle.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/shared/MainLayout.h"
#include "app/shared/NavigationBar.h"
#include "history/ChartDateCaptions.h"
#include "history/ChartGranularity.h"
#include "history/ChartPeriod.h"
#include "history/DeviceDateFormatter.h"
#include "history/MeasurementRecord.h"
#include "platform/foundation/DecimalNumberFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ChartAxisValues.h"
#include "platform/ui/qt/LineChartView.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "platform/ui/qt/SegmentedControl.h"
#include "app/shared/Translated.h"
#include "app/shared/LabelWords.h"

#include <QFontDatabase>
#include <QPainter>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace lumitra::app {
namespace {

// Kept untranslated, because a constexpr cannot hold text looked up at run time; _q() translates
// it where it is used.
constexpr const char* kChooseLabel = N_("Choose Label");
// In seconds, the unit of the x values of the charts.
constexpr double kDay = 86400;
// The value axes the charts usually show, and the steps they widen by when
// the data lie outside them.
constexpr platform::ui::AxisRange kHeartrateRange{50, 150};
constexpr double kHeartrateStep = 10;
constexpr platform::ui::AxisRange kSpo2Range{90, 100};
constexpr double kSpo2Step = 1;
// SpO2 is a percentage, so its axis is given an upper limit when it widens; the heart rate axis is
// given none.
constexpr double kSpo2Ceiling = 100;

// Asks the font database on each call, so once for each data set drawn. Without either spelling of
// the family it falls back to the application's regular font in size 9.
QFont valueFont()
{
    if (QFontDatabase::families().contains(QStringLiteral("DroidSans")) ||
        QFontDatabase::families().contains(QStringLiteral("Droid Sans"))) {
        QFont font(QStringLiteral("Droid Sans"));
        font.setPixelSize(9);
        return font;
    }
    return AppFonts::regular(9);
}

// Gives both charts the same look, so that they differ in points, caption and line colour alone.
// The circle's hole takes the background colour, which makes each day look like a ring. An empty
// series gives a data set without entries.
platform::ui::LineChartDataSet dataSet(const std::vector<history::ChartDataEntry>& points, const QString& caption, QColor colour,
                                       QColor background)
{
    platform::ui::LineChartDataSet set;
    set.entries.reserve(points.size());
    for (const history::ChartDataEntry& point : points)
        set.entries.emplace_back(point.x, point.y);
    set.label = caption;
    set.color = colour;
    set.circleColor = colour;
    set.circleHoleColor = background;
    set.lineWidth = 1;
    set.circleRadius = 5;
    set.drawCircles = true;
    set.drawCircleHole = true;
    set.valueFont = valueFont();
    set.fillAlpha = 65.0 / 255.0;
    set.fillColor = Qt::transparent;
    set.drawValues = false;
    set.drawFilled = true;
    set.mode = platform::ui::LineChartDataSet::Mode::Linear;
    // The right axis is the one whose labels are drawn; initCharts() switches those of the left
    // one off.
    set.axisDependency = platform::ui::LineChartDataSet::AxisDependency::Right;
    // Only neighbouring days are joined: a line never spans days without data.
    set.joinWithin = 1.5 * kDay;
    return set;
}

// The lowest and highest value of a series; low > high when it is empty.
std::pair<double, double> valueBounds(const std::vector<history::ChartDataEntry>& points)
{
    // Starting with low above high marks "nothing seen yet", so the first point sets low whatever
    // its value. With 64 and then 48: low becomes 64 and high 64, then low drops to 48 and high
    // stays.
    double low = 1, high = 0;
    for (const history::ChartDataEntry& point : points) {
        low = low > high ? point.y : std::min(low, point.y);
        high = std::max(high, point.y);
    }
    return {low, high};
}

// What the pointer shows over a day's point: the day and its mean.
std::function<QString(QPointF)> describeDay(QString unit, const platform::foundation::DeviceLocale& locale)
{
    // Held by a shared pointer so that copies of the returned function use one formatter, which
    // lives as long as the last of them.
    const auto dates = std::make_shared<history::DeviceDateFormatter>(history::DeviceDateFormatter::withPattern("EEE d MMM yyyy", locale));
    return [dates, unit](QPointF point) {
        // x counts seconds and the instant is built from microseconds: 86400 becomes 86400000000,
        // which is why the count needs 64 bits.
        const auto day = platform::foundation::Instant(std::chrono::microseconds(static_cast<std::int64_t>(point.x() * 1e6)));
        return QString::fromStdString(dates->format(day)) + QStringLiteral(": ") + QString::number(std::lround(point.y())) +
               unit + _q(" (the day's mean)");
    };
}

// "Mean 64 · lowest 48 · highest 152 bpm" over the period; empty without values.
QString figuresText(const history::PeriodFigures& figures, const QString& unit)
{
    if (figures.count == 0)
        return QString();
    // There is no space between %3 and %4, so the unit brings its own: " bpm" has one, "%" has
    // none. The unit is filled in last, so its percent sign cannot be mistaken for a place marker
    // by a later arg().
    return _q("Mean %1 \u00b7 lowest %2 \u00b7 highest %3%4")
        .arg(std::lround(figures.mean))
        .arg(std::lround(figures.lowest))
        .arg(std::lround(figures.highest))
        .arg(unit);
}

} // namespace

// Palette, time and place and defaults are kept as references and have to outlive the screen. They
// are set before buildElements() runs, which already reads the palette.
ResultsChartScreen::ResultsChartScreen(history::UserDefaults& defaults, const platform::ui::Palette& colours,
    const platform::foundation::TimeAndPlace& at, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(MainLayout::kChartScreen), parent), palette_(colours), at_(at), defaults_(defaults)
{
    buildElements();
}

ResultsChartScreen::~ResultsChartScreen() = default;

// Every widget gets a parent here, so Qt deletes it with the screen and e_ holds plain pointers.
// Sizes are left to placeChildren() and the data to showChartData().
void ResultsChartScreen::buildElements()
{
    e_.navigationBar = new NavigationBar(_q("Charts"), palette_, this);
    e_.buttonBack = e_.navigationBar->addLeftButton(_q("\u2039 Results"), QStringLiteral("buttonBack"));
    connect(e_.buttonBack, &QPushButton::clicked, this, [this] {
        if (navigator())
            navigator()->pop();
    });

    e_.segmentPeriod = new platform::ui::SegmentedControl(
        {_q("Week"), _q("Month"), _q("3 Months"), _q("All")}, platform::ui::qColour(palette_.brandText), palette_, this);
    e_.segmentPeriod->setObjectName(QStringLiteral("segmentPeriod"));
    connect(e_.segmentPeriod, &platform::ui::SegmentedControl::valueChanged, this, [this] { tapSegmentPeriod(); });

    e_.buttonLabels = new QPushButton(this);
    e_.buttonLabels->setObjectName(QStringLiteral("buttonLabels"));
    e_.buttonLabels->setCursor(Qt::PointingHandCursor);
    e_.buttonLabels->setFont(AppFonts::regular(15));
    e_.buttonLabels->setStyleSheet(ButtonStyle::outlined(palette_, 5, 1, QStringLiteral("4px 14px")));
    // The button shows its highlighted title while it is held down.
    connect(e_.buttonLabels, &QPushButton::pressed, this, [this] { e_.buttonLabels->setText(labelsTitleHighlighted_); });
    // Qt emits released before clicked, so the normal title is back before the sheet opens. It
    // also comes back when the button is let go elsewhere and no click follows.
    connect(e_.buttonLabels, &QPushButton::released, this, [this] { e_.buttonLabels->setText(labelsTitleNormal_); });
    connect(e_.buttonLabels, &QPushButton::clicked, this, [this] { tapButtonLabels(); });
    // Needs the button to exist already, as it writes the text at once.
    setLabelsTitles(_q(kChooseLabel), _q(kChooseLabel));

    e_.chartHeartrate = new platform::ui::LineChartView(palette_, this);
    e_.chartHeartrate->setObjectName(QStringLiteral("chartHeartrate"));
    e_.chartSpo2 = new platform::ui::LineChartView(palette_, this);
    e_.chartSpo2->setObjectName(QStringLiteral("chartSpo2"));
    for (QLabel** figures : {&e_.labelHeartrateFigures, &e_.labelSpo2Figures}) {
        *figures = new QLabel(this);
        (*figures)->setFont(AppFonts::regular(12));
        (*figures)->setAlignment(Qt::AlignCenter);
        (*figures)->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textSecondary)));
    }
    e_.labelHeartrateFigures->setObjectName(QStringLiteral("labelHeartrateFigures"));
    e_.labelSpo2Figures->setObjectName(QStringLiteral("labelSpo2Figures"));
}

// Stores both titles for the pressed and released handlers, and picks the one to show now by
// whether the button is held, so a change during a press shows the right one.
void ResultsChartScreen::setLabelsTitles(const QString& normal, const QString& highlighted)
{
    labelsTitleNormal_ = normal;
    labelsTitleHighlighted_ = highlighted;
    e_.buttonLabels->setText(e_.buttonLabels->isDown() ? highlighted : normal);
}

// Sets the starting choice: no label and the first period. The control is set along with
// selectedPeriod_ so that the marked segment and the period being charted agree.
void ResultsChartScreen::build()
{
    LUMITRA_DEBUG("hertil");
    selectedLabel_ = -1;
    selectedPeriod_ = 0;
    e_.segmentPeriod->setSelectedSegmentIndex(0);
}

void ResultsChartScreen::aboutToShow(bool)
{
    // The usual ranges go in first; showChartData() then widens them where the data need it. In
    // the reverse order the widened limits would be overwritten and values outside the usual range
    // cut off.
    initCharts(e_.chartHeartrate, kHeartrateRange.minimum, kHeartrateRange.maximum);
    initCharts(e_.chartSpo2, kSpo2Range.minimum, kSpo2Range.maximum);
    showChartData();
}

void ResultsChartScreen::navigationChanged()
{
    e_.buttonBack->setVisible(!isBottomScreen());
    // Comes after the change of visibility, so that the bar is laid out with the button's new
    // state.
    e_.navigationBar->relayout();
}

// A hidden screen can skip the work, because aboutToShow() reads the history again before the
// screen appears.
void ResultsChartScreen::storeChanged()
{
    if (isVisible())
        showChartData();
}

// Stacks the bar, the period control, the label button and two equal blocks of figures and chart.
// The offsets are counted from the bar's lower edge: the control ends at 41, the button at 82, and
// the blocks start at 92.
void ResultsChartScreen::placeChildren()
{
    const int w = width();
    const int h = height();
    e_.navigationBar->setGeometry(0, 0, w, NavigationBar::kHeight);
    e_.segmentPeriod->setGeometry(15, NavigationBar::kHeight + 12, w - 30, 29);
    // The width follows the title, with 150 as the least, so the children have to be placed again
    // whenever the title changes.
    const int buttonWidth = std::max(150, e_.buttonLabels->sizeHint().width());
    e_.buttonLabels->setGeometry((w - buttonWidth) / 2, NavigationBar::kHeight + 50, buttonWidth, 32);
    const int top = NavigationBar::kHeight + 92;
    const int figuresHeight = 18;
    // Each block gets half of what is left after 8 pixels of spacing, less its line of figures.
    // With 500 pixels below top: 492 / 2 - 18 = 228 for a chart, the second block starts 250 below
    // top and ends at 496, which leaves 4 free at the bottom.
    const int chartHeight = (h - top - 8) / 2 - figuresHeight;
    e_.labelHeartrateFigures->setGeometry(10, top, w - 20, figuresHeight);
    e_.chartHeartrate->setGeometry(0, top + figuresHeight, w, chartHeight);
    const int second = top + figuresHeight + chartHeight + 4;
    e_.labelSpo2Figures->setGeometry(10, second, w - 20, figuresHeight);
    e_.chartSpo2->setGeometry(0, second + figuresHeight, w, chartHeight);
}

void ResultsChartScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::qColour(palette_.background));
}

void ResultsChartScreen::tapSegmentPeriod()
{
    selectedPeriod_ = e_.segmentPeriod->selectedSegmentIndex();
    showChartData();
}

// Each action captures its own label index by value, the same index that filterData() later
// filters by. The sheet is held in a QPointer, so labelSheet() gives null once the sheet is gone.
void ResultsChartScreen::tapButtonLabels()
{
    std::vector<platform::ui::ActionSheet::Action> actions;
    for (int label = 0; label < history::kLabelCount; ++label)
        actions.push_back({labelWord(label), platform::ui::ActionSheet::Style::Default, [this, label] { chooseLabel(label); }});
    actions.push_back({_q("None"), platform::ui::ActionSheet::Style::Default, [this] { chooseLabel(-1); }});
    labelSheet_ = platform::ui::ActionSheet::present(this, _q("Choose label"), QString(), std::move(actions), platform::ui::qColour(palette_.brandText), palette_);
}

// An index outside the known labels counts as "None" and is stored as -1, so selectedLabel_ is
// either a valid index or -1.
void ResultsChartScreen::chooseLabel(int label)
{
    if (label >= 0 && label < history::kLabelCount) {
        selectedLabel_ = label;
        const QString title = labelWord(label);
        setLabelsTitles(title, title);
    } else {
        selectedLabel_ = -1;
        setLabelsTitles(_q(kChooseLabel), _q("Choose label"));
    }
    // The new title may need a wider or narrower button, which has to be centred again.
    placeChildren();
    showChartData();
}

// Refreshes data_ as well as returning the points, so whatever reads data_ for the current choice
// has to come after this call.
history::ChartSeries ResultsChartScreen::filterData()
{
    // The segment index is cast straight to the enumeration, so the order of the segments must
    // match that of its values. The clamp keeps the cast in range: -1 becomes 0, and 7 becomes 3.
    const auto period = static_cast<history::ChartPeriod>(std::clamp(selectedPeriod_, 0, 3));
    data_ = history::recordsForChartPeriod(defaults_, period, selectedLabel_, at_);
    return history::chartSeries(data_, history::chartPeriodDays(period), at_);
}

// Sets what does not depend on the data. The minimum and maximum are starting limits which
// showChartData() replaces; the step of the x axis is enabled here but its size is set there.
void ResultsChartScreen::initCharts(platform::ui::LineChartView* chart, double minimum, double maximum)
{
    chart->descriptionText = QString();
    chart->descriptionTextColor = platform::ui::qColour(palette_.textPrimary);
    // The chart is recognised by its pointer, so e_.chartSpo2 must be set before this is called.
    chart->noDataText = chart == e_.chartSpo2 ? _q("Not enough SpO2 data")
                                              : _q("Not enough heartrate data");

    chart->scaleXEnabled = true;
    chart->scaleYEnabled = true;
    chart->dragEnabled = true;
    chart->pinchZoomEnabled = false;
    chart->viewPortOffsets = QMarginsF(25, 10, 35, 40);

    chart->rightAxis().enabled = true;
    chart->legendEnabled = true;
    chart->legendForm = platform::ui::LineChartView::LegendForm::Line;
    chart->drawGridBackground = true;
    chart->gridBackgroundColor = platform::ui::qColour(palette_.background);

    // One formatter serves the left and the right axis of this chart; the functions stored in the
    // axes keep it alive.
    const auto numbers = std::make_shared<platform::foundation::DecimalNumberFormatter>(1, at_.locale);
    const auto numberText = [numbers](double value) { return QString::fromStdString(numbers->format(value)); };

    platform::ui::ChartAxisSettings& left = chart->leftAxis();
    // The left axis shows no labels, line or grid, yet gets the same limits as the right one so
    // that both describe the same scale.
    left.axisMinimum = minimum;
    left.axisMaximum = maximum;
    left.gridColor = platform::ui::qColour(palette_.chartGrid);
    left.drawGridLines = false;
    left.drawAxisLine = false;
    left.drawLabels = false;
    left.labelTextColor = platform::ui::qColour(palette_.textPrimary);
    left.labelFont = AppFonts::named(QStringLiteral("HelveticaNeue-Light"), 11);
    left.axisLineColor = platform::ui::qColour(palette_.chartGrid);
    left.valueFormatter = numberText;

    platform::ui::ChartAxisSettings& right = chart->rightAxis();
    right.drawAxisLine = false;
    right.valueFormatter = numberText;
    right.drawTopYLabelEntry = true;
    right.gridDashLengths = {5, 2};
    right.axisMinimum = minimum;
    right.axisMaximum = maximum;

    platform::ui::ChartAxisSettings& x = chart->xAxis();
    x.centerAxisLabels = true;
    x.drawGridLines = false;
    x.labelPosition = platform::ui::ChartAxisSettings::LabelPosition::Bottom;
    x.avoidFirstLastClipping = true;
    x.gridColor = platform::ui::qColour(palette_.chartGrid);
    x.axisLineColor = platform::ui::qColour(palette_.chartGrid);
    x.labelTextColor = platform::ui::qColour(palette_.textPrimary);
    x.granularityEnabled = true;
}

// Redraws everything for the current choice. The order matters: filterData() fills data_, from
// which the figures at the end are worked out, and the span has to be known before the date
// captions and the step are made.
void ResultsChartScreen::showChartData()
{
    e_.chartHeartrate->clear();
    e_.chartSpo2->clear();
    const history::ChartSeries result = filterData();
    // The period's whole span (the chart keeps room for the circles of its
    // first and last day).
    const bool any = !result.hr.empty() || !result.spo2.empty();
    // Takes whichever reaches further, the period or the data, so a day at the edge is not cut
    // off. A span starting at 0 with its first point at 86400 gives 0, which shows the days
    // without data too.
    const double from = any ? std::min(result.spanStart, result.minTimestamp) : result.minTimestamp;
    const double to = any ? std::max(result.spanEnd, result.maxTimestamp) : result.maxTimestamp;
    const double granularity = history::chartGranularity(from, to);
    // Both charts share these captions and the same limits, so a day stands at the same place in
    // each, even if one of them has no value for it.
    const auto dates = std::make_shared<history::ChartDateCaptions>(at_.locale, from, to);
    for (platform::ui::LineChartView* chart : {e_.chartHeartrate, e_.chartSpo2}) {
        platform::ui::ChartAxisSettings& x = chart->xAxis();
        x.granularity = granularity;
        // Without points in either series there is no span to fix, so the limits are left unset.
        x.axisMinimum = any ? std::optional(from) : std::nullopt;
        x.axisMaximum = any ? std::optional(to) : std::nullopt;
        x.valueFormatter = [dates](double value) { return QString::fromStdString(dates->caption(value)); };
    }
    // The usual ranges while the data lie inside them.
    const auto setRange = [](platform::ui::LineChartView* chart, platform::ui::AxisRange range) {
        // Both axes are set together; the points are drawn against the right one, and a left one
        // left behind would describe another scale.
        for (platform::ui::ChartAxisSettings* axis : {&chart->leftAxis(), &chart->rightAxis()}) {
            axis->axisMinimum = range.minimum;
            axis->axisMaximum = range.maximum;
        }
    };
    // An empty series gives 1 and 0 here, the reversed pair that stands for "no values".
    const auto [hrLow, hrHigh] = valueBounds(result.hr);
    setRange(e_.chartHeartrate, platform::ui::rangeHolding(hrLow, hrHigh, kHeartrateRange, kHeartrateStep));
    const auto [spo2Low, spo2High] = valueBounds(result.spo2);
    setRange(e_.chartSpo2, platform::ui::rangeHolding(spo2Low, spo2High, kSpo2Range, kSpo2Step, kSpo2Ceiling));

    platform::ui::LineChartDataSet heartrate = dataSet(result.hr, _q("Heart rate in bpm, the mean of each day"),
                                                       platform::ui::qColour(palette_.heartRateLine), platform::ui::qColour(palette_.background));
    // Has to be set before the data set is moved into the chart, as the local one must not be
    // relied on afterwards.
    heartrate.describePoint = describeDay(_q(" bpm"), at_.locale);
    e_.chartHeartrate->setData(std::vector<platform::ui::LineChartDataSet>{std::move(heartrate)});
    platform::ui::LineChartDataSet spo2 = dataSet(result.spo2, _q("SpO2 in %, the mean of each day"),
                                                  platform::ui::qColour(palette_.spo2Line), platform::ui::qColour(palette_.background));
    spo2.describePoint = describeDay(QStringLiteral("%"), at_.locale);
    e_.chartSpo2->setData(std::vector<platform::ui::LineChartDataSet>{std::move(spo2)});

    // Worked out from the single records, not from the points of the charts. A day with 48 and 80
    // is drawn at its mean of 64, while the lowest value can still read 48, below anything on the
    // line.
    const history::PeriodSummary summary = history::periodSummary(data_);
    e_.labelHeartrateFigures->setText(figuresText(summary.hr, _q(" bpm")));
    e_.labelSpo2Figures->setText(figuresText(summary.spo2, QStringLiteral("%")));
}

} // namespace lumitra::app
