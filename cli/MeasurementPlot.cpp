/*
 * Draws a measurement's timeline into an image and returns it as PNG bytes. drawMeasurementPlot
 * makes sure that a Qt GUI application exists, lays the panels out from top to bottom and lets
 * Plotter turn seconds and values into pixels. Plotter remembers the current panel's area and
 * value range, so panel() has to come before the other calls that draw in it. swingOf prepares the
 * colour curves, and rangeOf the value axis of the estimate panels. A failure returns false with
 * its reason in problem.
 */
#include "cli/MeasurementPlot.h"
#include "cli/PngBytes.h"

#include "platform/ui/Palette.h"
#include "platform/ui/qt/QtPalette.h"
#include "platform/foundation/Translation.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace lumitra::cli {

namespace {

constexpr int kMargin = 70;
constexpr int kTitleHeight = 60;
// Has to hold the time labels below one panel, which reach 22 pixels down, and the title above the
// next, which starts 28 pixels up: 50 of the 56 pixels.
constexpr int kPanelGap = 56;

// Each channel's swing around its centred one-second mean, scaled so that
// most of it fits in -1 .. 1; the jump when the light comes on is brief, so
// it does not set the scale.
std::vector<double> swingOf(const measurement::MeasurementTimeline& timeline, float measurement::MeasurementTimeline::Frame::*channel)
{
    const auto& frames = timeline.frames;
    std::vector<double> swing(frames.size(), 0.0);
    // The window is the half-open index range from .. to, and sum is kept equal to its content, so
    // a frame is added once and removed at most once. This needs frames in ascending time. At 15
    // frames a second a frame in the middle is averaged with the 7 on either side, as 7/15 s is
    // still within the half second.
    std::size_t from = 0, to = 0;
    double sum = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        while (to < frames.size() && frames[to].seconds <= frames[i].seconds + 0.5)
            sum += frames[to++].*channel;
        while (frames[from].seconds < frames[i].seconds - 0.5)
            sum -= frames[from++].*channel;
        // The frame itself lies in its own window, so the divisor is at least 1. Near the ends the
        // window is simply shorter.
        swing[i] = frames[i].*channel - sum / static_cast<double>(to - from);
    }
    std::vector<double> sizes;
    for (double value : swing)
        sizes.push_back(std::abs(value));
    if (sizes.empty())
        return swing;
    // The index at 92 percent of the size: 92 of 100 values, or 0 for a single one, so it stays
    // inside the vector. nth_element reorders sizes, which is why it is a copy and not swing
    // itself.
    auto at = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() * 92 / 100);
    std::nth_element(sizes.begin(), at, sizes.end());
    // A constant channel has a swing of 0 and would divide by zero, so it keeps the scale 1 and
    // draws a flat line.
    const double scale = *at > 0 ? *at : 1.0;
    // The trace panel runs from -1.3 to 1.3, so a clipped peak still stays inside its frame.
    for (double& value : swing)
        value = std::clamp(value / scale, -1.2, 1.2);
    return swing;
}

class Plotter {
public:
    // The end is moved to at least one second after the start, because xOf divides by the
    // difference; a timeline with a single frame would make it zero. Painter and palette are
    // references and have to outlive the plotter.
    Plotter(QPainter& painter, const platform::ui::Palette& palette, double fromSeconds, double toSeconds)
        : painter_(painter), palette_(palette), from_(fromSeconds), to_(std::max(toSeconds, fromSeconds + 1.0))
    {
    }

    // A panel's frame, its title and its time axis.
    void panel(const QRect& area, const QString& title, double low, double high, const QString& lowText,
               const QString& highText)
    {
        area_ = area;
        low_ = low;
        // An empty range is widened by 1, since yOf divides by it and estimates() needs ordered
        // bounds to clamp to.
        high_ = high > low ? high : low + 1;
        painter_.setPen(platform::ui::qColour(palette_.textPrimary));
        painter_.setFont(font(15, QFont::DemiBold));
        painter_.drawText(QRect(area.left(), area.top() - 28, area.width(), 24), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter_.setPen(QPen(platform::ui::qColour(palette_.chartAxis), 1));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(area);
        painter_.setFont(font(12));
        painter_.setPen(platform::ui::qColour(palette_.textSecondary));
        const double span = to_ - from_;
        // Keeps the labels apart: 45 s gets a mark each 5 s, 90 s each 10 s and 200 s each 30 s.
        // The first mark is the first multiple at or after the start, so a start at 3.2 s begins
        // with 5 s.
        const double step = span > 120 ? 30 : span > 60 ? 10 : 5;
        for (double t = std::ceil(from_ / step) * step; t <= to_; t += step) {
            const double x = xOf(t);
            painter_.setPen(QPen(platform::ui::qColour(palette_.chartAxis.withAlpha(60)), 1));
            painter_.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            // The pen was changed for the faint grid line, so the text colour is set again; the
            // low and high labels after the loop rely on it too.
            painter_.setPen(platform::ui::qColour(palette_.textSecondary));
            painter_.drawText(QRectF(x - 30, area.bottom() + 4, 60, 18), Qt::AlignHCenter | Qt::AlignTop,
                              QStringLiteral("%1 s").arg(t, 0, 'f', 0));
        }
        painter_.drawText(QRect(0, area.top() - 2, kMargin - 8, 18), Qt::AlignRight | Qt::AlignTop, highText);
        painter_.drawText(QRect(0, area.bottom() - 16, kMargin - 8, 18), Qt::AlignRight | Qt::AlignBottom, lowText);
    }

    // seconds is read at each index of values, so it has to be at least as long.
    void line(const std::vector<double>& seconds, const std::vector<double>& values, platform::ui::Colour colour)
    {
        QPainterPath path;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const QPointF at(xOf(seconds[i]), yOf(values[i]));
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        painter_.setPen(QPen(platform::ui::qColour(colour), 1.6));
        // drawPath also fills the path with the current brush, which would turn the curve into a
        // solid shape.
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(path);
    }

    // Short ticks along the panel's top edge, where they cover little of the curves.
    void marks(const std::vector<double>& seconds, platform::ui::Colour colour)
    {
        painter_.setPen(QPen(platform::ui::qColour(colour), 1.2));
        for (double t : seconds)
            painter_.drawLine(QPointF(xOf(t), area_.top() + 1), QPointF(xOf(t), area_.top() + 14));
    }

    void estimates(const std::vector<measurement::MeasurementTimeline::Estimate>& values, platform::ui::Colour accepted)
    {
        for (const auto& estimate : values) {
            // A value outside the range is drawn on the panel's edge and does not spill into its
            // neighbour.
            const QPointF at(xOf(estimate.seconds), yOf(std::clamp<double>(estimate.value, low_, high_)));
            if (estimate.accepted) {
                painter_.setPen(QPen(platform::ui::qColour(accepted), 1));
                painter_.setBrush(platform::ui::qColour(accepted));
                painter_.drawEllipse(at, 4.5, 4.5);
            } else {
                painter_.setPen(QPen(platform::ui::qColour(palette_.chartAxis), 1.3));
                painter_.setBrush(Qt::NoBrush);
                painter_.drawEllipse(at, 3.5, 3.5);
            }
        }
    }

    void level(double value, const QString& text)
    {
        const double y = yOf(value);
        QPen pen(platform::ui::qColour(palette_.textPrimary), 1.2, Qt::DashLine);
        painter_.setPen(pen);
        painter_.drawLine(QPointF(area_.left(), y), QPointF(area_.right(), y));
        painter_.setFont(font(13, QFont::DemiBold));
        // At the left, where the estimates have not begun yet.
        painter_.drawText(QRectF(area_.left() + 8, y - 22, 214, 20), Qt::AlignLeft | Qt::AlignBottom, text);
    }

    void note(const QString& text)
    {
        painter_.setPen(platform::ui::qColour(palette_.textSecondary));
        painter_.setFont(font(14));
        painter_.drawText(area_, Qt::AlignCenter, text);
    }

    // A legend entry: a swatch and its words, right-aligned above the panel.
    void legend(const std::vector<std::pair<platform::ui::Colour, QString>>& entries)
    {
        // Set before the metrics are taken, as the widths have to be those of the font that draws
        // the words.
        painter_.setFont(font(12));
        const QFontMetrics metrics(painter_.font());
        int right = area_.right();
        // Goes backwards from the right edge, so the entries still read in the given order. With
        // words 40 pixels wide the swatch starts 18 pixels before them, and the next entry ends 32
        // pixels before them, 14 clear of the swatch.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            const int width = metrics.horizontalAdvance(entry->second);
            const QRect words(right - width, area_.top() - 26, width, 20);
            painter_.setPen(platform::ui::qColour(palette_.textPrimary));
            painter_.drawText(words, Qt::AlignVCenter, entry->second);
            painter_.fillRect(QRect(words.left() - 18, words.center().y() - 2, 12, 4), platform::ui::qColour(entry->first));
            right = words.left() - 32;
        }
    }

private:
    static QFont font(int pixels, QFont::Weight weight = QFont::Normal)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        // Pixels and not points, so the text keeps its size against the fixed layout whatever the
        // resolution setting.
        font.setPixelSize(pixels);
        font.setWeight(weight);
        return font;
    }
    double xOf(double seconds) const { return area_.left() + (seconds - from_) / (to_ - from_) * area_.width(); }
    // Subtracted from the bottom because y grows downwards: in a range of 50 to 90 the value 70
    // lies halfway up.
    double yOf(double value) const { return area_.bottom() - (value - low_) / (high_ - low_) * area_.height(); }

    QPainter& painter_;
    const platform::ui::Palette& palette_;
    double from_, to_;
    QRect area_;
    double low_ = 0, high_ = 1;
};

// The estimates' range, widened to whole steps around them and the final value.
std::pair<double, double> rangeOf(const std::vector<measurement::MeasurementTimeline::Estimate>& values, std::optional<float> final,
                                  double low, double high, double step)
{
    // Started crossed over, so that the first value sets both ends and no value at all leaves
    // least above most, which gives the full range below.
    double least = high, most = low;
    for (const auto& estimate : values) {
        least = std::min<double>(least, estimate.value);
        most = std::max<double>(most, estimate.value);
    }
    if (final) {
        least = std::min<double>(least, *final);
        most = std::max<double>(most, *final);
    }
    if (least > most)
        return {low, high};
    // One spare step is added at both ends, within low and high. Heart rates of 68 to 74 with step
    // 10 give 50 to 90; a lone SpO2 of 97 with step 2 gives 94 to 100.
    return {std::max(low, std::floor(least / step) * step - step), std::min(high, std::ceil(most / step) * step + step)};
}

} // namespace

bool drawMeasurementPlot(const MeasurementPlotInput& input, std::string& png, std::string& problem)
{
    // A picture never needs a display.
    std::unique_ptr<QGuiApplication> application;
    // Qt allows one application object and needs the GUI kind to draw text. An existing GUI
    // application is used as it is, a plain core one cannot be replaced and ends the drawing, and
    // otherwise one is made for this call. It is declared before the picture and the painter, so
    // it is destroyed after them.
    if (!QCoreApplication::instance()) {
        // Qt reads this while the application is constructed, so it has to be set before.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv, so they are static and outlive it.
        static int argc = 1;
        static char name[] = "lumitra";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        problem = _("cannot draw the plot in this run");
        return false;
    }

    const platform::ui::Palette& palette = platform::ui::Palette::light();
    const measurement::MeasurementTimeline& timeline = input.timeline;
    QImage picture(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    picture.fill(platform::ui::qColour(palette.background));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    painter.setFont(titleFont);
    painter.setPen(platform::ui::qColour(palette.textPrimary));
    painter.drawText(QRect(kMargin, 14, kPlotWidth - 2 * kMargin, 32), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(input.title));

    // Without frames the axis runs over an invented second, so the panel can still be drawn around
    // its note.
    const double from = timeline.frames.empty() ? 0.0 : timeline.frames.front().seconds;
    const double to = timeline.frames.empty() ? 1.0 : timeline.frames.back().seconds;
    Plotter plot(painter, palette, from, to);
    const int width = kPlotWidth - kMargin - 30;
    const int usable = kPlotHeight - kTitleHeight - 30 - 3 * kPanelGap;
    // With estimates the trace takes 40 percent of the usable height and the two estimate panels
    // share the rest; for a usable height of 700 that is 280 and twice 210. Without them it takes
    // the room of all three.
    const int traceHeight = input.estimates ? usable * 4 / 10 : kPlotHeight - kTitleHeight - kPanelGap - 30;
    const int estimateHeight = (usable - traceHeight) / 2;
    int top = kTitleHeight + kPanelGap - 10;

    plot.panel(QRect(kMargin, top, width, traceHeight), QString::fromUtf8(_("Colour trace and beats")), -1.3, 1.3,
               QString::fromUtf8(_("low")), QString::fromUtf8(_("high")));
    plot.legend({{palette.heartRateLine, QString::fromUtf8(_("red"))},
                 {palette.positive, QString::fromUtf8(_("green"))},
                 {palette.spo2Line, QString::fromUtf8(_("blue"))},
                 {palette.textPrimary, QString::fromUtf8(_("beat"))}});
    std::vector<double> seconds;
    for (const auto& frame : timeline.frames)
        seconds.push_back(frame.seconds);
    // Later curves cover earlier ones, so red ends on top, with the beats above it.
    plot.line(seconds, swingOf(timeline, &measurement::MeasurementTimeline::Frame::blue), palette.spo2Line);
    plot.line(seconds, swingOf(timeline, &measurement::MeasurementTimeline::Frame::green), palette.positive);
    plot.line(seconds, swingOf(timeline, &measurement::MeasurementTimeline::Frame::red), palette.heartRateLine);
    plot.marks(timeline.beats, palette.textPrimary);
    if (timeline.frames.empty())
        plot.note(QString::fromUtf8(_("No frames were delivered.")));

    if (input.estimates) {
        const auto side = [&](const std::vector<measurement::MeasurementTimeline::Estimate>& values, std::optional<float> final,
                              const QString& title, const QString& unit, double low, double high, double step,
                              platform::ui::Colour colour) {
            // Moves below the panel drawn last. An unchanged top means that this was the trace; on
            // the second call top has moved, so the height of an estimate panel is stepped over.
            // The starting value is repeated here and has to match the one above.
            top += (top == kTitleHeight + kPanelGap - 10 ? traceHeight : estimateHeight) + kPanelGap;
            const auto [least, most] = rangeOf(values, final, low, high, step);
            plot.panel(QRect(kMargin, top, width, estimateHeight), title, least, most,
                       QStringLiteral("%1%2").arg(least, 0, 'f', 0).arg(unit), QStringLiteral("%1%2").arg(most, 0, 'f', 0).arg(unit));
            plot.legend({{colour, QString::fromUtf8(_("accepted"))}, {palette.chartAxis, QString::fromUtf8(_("not accepted"))}});
            plot.estimates(values, colour);
            // rangeOf took the final value into account, so its dashed line falls inside the panel
            // even where no estimate lies near it.
            if (final)
                plot.level(*final, QString::fromUtf8(_("final %1%2")).arg(static_cast<double>(*final), 0, 'f', 0).arg(unit));
            if (values.empty())
                plot.note(QString::fromUtf8(_("No estimates were made.")));
        };
        side(timeline.heartrate, input.finalHeartrate, QString::fromUtf8(_("Heart-rate estimates")), QStringLiteral(" bpm"),
             30, 240, 10, palette.heartRateLine);
        side(timeline.spo2, input.finalSpo2, QString::fromUtf8(_("SpO2 estimates")), QStringLiteral(" %"), 70, 100, 2,
             palette.spo2Line);
    }
    // Ends the painting before the picture is encoded, so that nothing is still being drawn into
    // it.
    painter.end();

    if (!pngBytes(picture, png)) {
        problem = _("the plot could not be encoded as a PNG picture");
        return false;
    }
    return true;
}

} // namespace lumitra::cli
