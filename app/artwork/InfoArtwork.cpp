/*
 * Paints the application's explanatory pictures in code, so that one set of drawing routines
 * serves any size and either colour scheme. A public function hands its palette to canvas(), which
 * stores the colours in the shared `ink`, creates the image, starts the painter and scales it to
 * units of 1/600 of the width. A drawing function then paints back to front in those units with
 * the small helpers above it, and the public function ends the painter and returns the image.
 * Since the helpers read `ink` instead of taking a palette, canvas() has to run before them.
 * emailEditButton() stands apart: it makes its own image and works in plain pixels.
 */
#include "app/artwork/InfoArtwork.h"

#include "platform/ui/qt/QtPalette.h"

#include "app/shared/AppFonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace lumitra::app::InfoArtwork {
namespace {

// The colours of one scheme: the pictures sit on the screens' background
// and show the application as it looks in that scheme.
struct Ink {
    // `red` fills shapes and `onRed` is for what lies on such a fill, while `redText` is for red
    // lettering and outlines on the page. `page` is the background of the picture and of the small
    // window, `pale` the area behind a window or its rows. `shadow` is translucent, so it darkens
    // whatever was painted before it.
    QColor red, redText, wash, onRed, body, grey, primary, page, pale, bar, line, frame, shadow;
};

// Picks the palette's colours by role. The two that have no palette entry, the computer's frame
// and the shadow, are chosen here from the scheme.
Ink inkOf(const platform::ui::Palette& palette)
{
    const bool dark = palette.scheme == platform::ui::ColourScheme::Dark;
    // The values are matched to the fields of Ink by position. All of them are QColor, so a
    // swapped pair would still compile and merely paint in the wrong colours; a new field needs
    // its value at the same place in this list.
    return {platform::ui::qColour(palette.brand),
            platform::ui::qColour(palette.brandText),
            platform::ui::qColour(palette.brandWash),
            platform::ui::qColour(palette.onBrand),
            platform::ui::qColour(palette.textBody),
            platform::ui::qColour(palette.textSecondary),
            platform::ui::qColour(palette.textPrimary),
            platform::ui::qColour(palette.background),
            platform::ui::qColour(palette.groupedBackground),
            platform::ui::qColour(palette.barBackground),
            platform::ui::qColour(palette.divider),
            // A computer's frame stays dark, a shade lighter than a dark background.
            dark ? QColor(72, 72, 78) : QColor(44, 44, 48),
            dark ? QColor(0, 0, 0, 90) : QColor(0, 0, 0, 28)};
}

// The scheme of the picture being drawn; pictures are drawn one at a time.
Ink ink = inkOf(platform::ui::Palette::light());


// Works on its own copy of the colour, so an entry of `ink` can be passed without being changed.
// The alpha runs from 0, invisible, to 255, opaque.
QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The skin tones are fixed and not part of Ink, so the finger looks alike in both schemes.
const QColor kSkin(240, 196, 170);
const QColor kSkinShade(222, 164, 136);
const QColor kOnSkin = platform::ui::qColour(platform::ui::Palette::light().textBody);

// Everything is drawn on a 600-unit-wide canvas and scaled to the size asked for.
constexpr double kCanvas = 600.0;

// Prepares image and painter for one picture and returns with the painter still active, so the
// caller draws and then calls end(). The painter passed in must not be active yet. The height
// matters for the image alone: a picture's height in units is height * 600 / width, which gives
// 600 for a square, 900 for a 2:3 page and 360 for a 5:3 picture.
QImage canvas(int width, int height, QPainter& p, const platform::ui::Palette& palette)
{
    // Has to come before the fill below, which already uses the new scheme's page colour.
    ink = inkOf(palette);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. The fill also means that a picture with nothing drawn
    // on it comes out as a plain page.
    image.fill(ink.page);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both axes use the factor taken from the width, so circles stay round whatever the height. At
    // a width of 1200 the factor is 2, and a line of 3 units becomes 6 pixels thick.
    p.scale(width / kCanvas, width / kCanvas);
    return image;
}

// Replaces whatever size the base font came with by a size in canvas units, which the painter's
// scale then enlarges with the rest. Pixel sizes are whole numbers, so the size is rounded: a
// title of 44 * 0.36 = 15.84 is set at 16.
QFont font(QFont base, double size)
{
    base.setPixelSize(static_cast<int>(std::lround(size)));
    return base;
}

// Wraps at the box's width whatever flags are given. Passing flags replaces the default centring
// in both directions, so a caller that wants left-aligned text has to name the vertical alignment
// too. Font and pen stay set on the painter afterwards, so a shape drawn next must choose its own
// pen.
void text(QPainter& p, const QRectF& box, const QString& s, const QFont& f, const QColor& c,
          int flags = Qt::AlignCenter)
{
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, flags | Qt::TextWordWrap, s);
}

// A computer's monitor with Lumitra's window on its desktop and a webcam at
// the top of its frame; returns the window's rectangle.
QRectF monitorFront(QPainter& p)
{
    // The frame covers 44 to 524 in height and leaves a strip of 34 units above the screen, in
    // whose middle the webcam sits at 44 + 17 = 61.
    const QRectF bezel(40, 44, 520, 480);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.shadow);
    p.drawRoundedRect(bezel.translated(6, 10), 18, 18);
    p.setBrush(ink.frame);
    // The neck starts 4 units inside the frame and the foot 2 units inside the neck, so no gap
    // shows between them. The frame is painted after both and covers the overlap.
    p.drawRoundedRect(QRectF(272, bezel.bottom() - 4, 56, 44), 4, 4);
    p.drawRoundedRect(QRectF(200, bezel.bottom() + 38, 200, 14), 7, 7);
    p.drawRoundedRect(bezel, 18, 18);
    p.setBrush(ink.pale);
    p.drawRoundedRect(bezel.adjusted(16, 34, -16, -16), 4, 4);
    // The webcam.
    p.setBrush(QColor(20, 20, 22));
    p.setPen(QPen(QColor(110, 110, 118), 3));
    p.drawEllipse(QPointF(bezel.center().x(), bezel.top() + 17), 7, 7);
    // Lumitra's window.
    const QRectF window(186, 96, 228, 408);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.shadow);
    p.drawRoundedRect(window.translated(3, 5), 6, 6);
    p.setBrush(ink.page);
    p.drawRoundedRect(window, 6, 6);
    return window;
}

// The mouse pointer, its tip at `tip`.
void pointer(QPainter& p, const QPointF& tip, double scale)
{
    QPainterPath arrow;
    // Offsets from the tip at scale 1, with y growing downwards, running down the left edge, round
    // the tail and back to the right corner. At scale 1.5 the tail reaches 41 * 1.5 = 61.5 units
    // below the tip.
    const QPointF points[] = {{0, 0}, {0, 34}, {8, 27}, {14, 41}, {20, 38}, {14, 25}, {25, 25}};
    arrow.moveTo(tip);
    for (const QPointF& point : points)
        arrow.lineTo(tip + point * scale);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(24, 24, 26), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // White with a near-black outline in both schemes, so the pointer stands out on the red button
    // as well as on the page.
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

// Title size and position follow the bar's height. The title is centred in the lower 70 percent,
// so at a height of 44 its box starts 13.2 units down and is 30.8 high.
void redBar(QPainter& p, const QRectF& screen, double height, const QString& title)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink.red);
    p.drawRect(QRectF(screen.left(), screen.top(), screen.width(), height));
    text(p, QRectF(screen.left(), screen.top() + height * 0.3, screen.width(), height * 0.7), title,
         font(AppFonts::medium(10), height * 0.36), ink.onRed);
}

// A gauge arc from 70 to 290 degrees (clockwise from the bottom), the needle at `share`.
void gauge(QPainter& p, const QPointF& centre, double radius, double share)
{
    // Qt draws an arc inside its bounding box and takes angles in sixteenths of a degree, hence
    // the factors of 16 below.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink.line, radius * 0.12, Qt::SolidLine, Qt::FlatCap));
    // Qt angles: counter-clockwise from 3 o'clock; the scale spans 220 degrees, open at the bottom.
    p.drawArc(box, -20 * 16, 220 * 16);
    // The red part starts at the lower left end, 200 degrees, and a negative span runs clockwise
    // over the track. The flat caps let it stop at the needle's angle instead of reaching past it.
    p.setPen(QPen(ink.red, radius * 0.12, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(box, 200 * 16, static_cast<int>(-220 * 16 * share));
    // The same mapping in radians for the needle: a share of 0 gives 200 degrees, 0.5 gives 90,
    // straight up, and 1 gives -20. The share is not clamped, so callers keep it within 0 to 1.
    // The sine is negated below because y grows downwards on the canvas.
    const double angle = (200.0 - 220.0 * share) * std::numbers::pi / 180.0;
    p.setPen(QPen(ink.body, radius * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(std::cos(angle), -std::sin(angle)) * radius * 0.78);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.body);
    p.drawEllipse(centre, radius * 0.09, radius * 0.09);
}

void ring(QPainter& p, const QPointF& centre, double radius, double share, double width)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink.line, width));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(ink.red, width, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90 * 16,
              static_cast<int>(-360 * 16 * share));
}

// A fingertip-like pulse: a sharp rise, a slower fall with a small notch.
double pulseAt(double phase)
{
    // Keeps the fractional part, so the curve repeats once per whole number; floor() makes this
    // hold for negative phases too. Both bumps have practically died away at 0 and at 1, so
    // neighbouring beats join without a visible step.
    phase -= std::floor(phase);
    // Two bell curves: the beat with height 1 at 0.22 of the cycle, and the lower, wider one with
    // height 0.35 at 0.5.
    return std::exp(-std::pow((phase - 0.22) / 0.07, 2.0)) + 0.35 * std::exp(-std::pow((phase - 0.5) / 0.1, 2.0));
}

// Fits `beats` cycles of pulseAt() into the box, with the resting line at its bottom. A fraction
// is allowed: 4.2 beats end a fifth of the way into the next one.
void pulseTrace(QPainter& p, const QRectF& box, double beats, const QColor& colour, double width)
{
    QPainterPath path;
    // Enough points for the steep rise to look smooth: with 6 beats there are 40 steps to a beat.
    // Many more beats in one trace would need more steps.
    const int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Dividing by 1.05 leaves headroom: a peak of 1 reaches about 95 percent of the box's
        // height. The line's own thickness still comes on top of that.
        const QPointF point(box.left() + t * box.width(), box.bottom() - pulseAt(t * beats) / 1.05 * box.height());
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// A finger seen from above, its tip at `tip`, pointing along `angle` degrees (0 = up).
void finger(QPainter& p, const QPointF& tip, double width, double length, double angle)
{
    // From here to restore() the origin is the fingertip and y runs along the finger towards the
    // hand, so the shape below needs no trigonometry. Restoring also puts back the caller's pen
    // and brush.
    p.save();
    p.translate(tip);
    p.rotate(angle);
    QPainterPath shape;
    const double r = width / 2.0;
    shape.moveTo(-r, r);
    // Starts at the left side and sweeps clockwise over the top to the right side, a half circle
    // as wide as the finger. `length` counts from the tip and so has to be larger than half the
    // width.
    shape.arcTo(QRectF(-r, 0, width, width), 180, -180);
    shape.lineTo(r, length);
    shape.lineTo(-r, length);
    shape.closeSubpath();
    // Shaded across the width, darker at both edges, which makes the flat outline look round.
    QLinearGradient shade(-r, 0, r, 0);
    shade.setColorAt(0.0, kSkinShade);
    shade.setColorAt(0.45, kSkin);
    shade.setColorAt(1.0, kSkinShade);
    p.setPen(QPen(kSkinShade.darker(115), 2.5));
    p.setBrush(shade);
    p.drawPath(shape);
    // The nail.
    p.setPen(QPen(QColor(230, 180, 160), 2));
    p.setBrush(QColor(250, 226, 214));
    p.drawRoundedRect(QRectF(-r * 0.55, r * 0.35, r * 1.1, r * 1.25), r * 0.45, r * 0.45);
    p.restore();
}

// A round badge with a tick, all of it in proportion to the radius. The rim in the page colour
// sets it apart from whatever it is placed on.
void check(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(QPen(ink.page, radius * 0.14));
    p.setBrush(ink.red);
    p.drawEllipse(centre, radius, radius);
    QPainterPath tick;
    tick.moveTo(centre + QPointF(-radius * 0.42, 0));
    tick.lineTo(centre + QPointF(-radius * 0.1, radius * 0.32));
    tick.lineTo(centre + QPointF(radius * 0.45, -radius * 0.34));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink.onRed, radius * 0.18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

// The measurement screen in small: gauges, their rings with the values, the units.
void miniMeasurementScreen(QPainter& p, const QRectF& screen, double hrShare, double spo2Share, const QString& hr,
                           const QString& spo2, double hrProgress = 0.0, double spo2Progress = 0.0)
{
    redBar(p, screen, 44, QStringLiteral("Lumitra"));
    const double w = screen.width();
    const double gaugeY = screen.top() + 104;
    const struct {
        double x, share, progress;
        QString value;
    } sides[] = {{screen.left() + w * 0.27, hrShare, hrProgress, hr}, {screen.left() + w * 0.73, spo2Share, spo2Progress, spo2}};
    for (const auto& side : sides) {
        gauge(p, QPointF(side.x, gaugeY), 46, side.share);
        const QPointF ringCentre(side.x, gaugeY + 30);
        // The small ring sits in the gauge's open bottom. The disc clears the space under it and,
        // at a radius of 21, just holds the ring, whose outer edge is at 19 + 1.75 = 20.75.
        p.setPen(Qt::NoPen);
        p.setBrush(ink.page);
        p.drawEllipse(ringCentre, 21, 21);
        ring(p, ringCentre, 19, side.progress, 3.5);
        text(p, QRectF(ringCentre.x() - 20, ringCentre.y() - 12, 40, 24), side.value, font(AppFonts::light(10), 17), ink.body);
    }
    // The two unit labels overlap in the middle on purpose of centring: boxes of 54 percent
    // starting at 0 and at 46 percent have their centres at 27 and 73 percent, right under the
    // gauges.
    text(p, QRectF(screen.left(), screen.top() + 160, w * 0.54, 20), QStringLiteral("bpm"),
         font(AppFonts::regular(10), 13), ink.grey);
    text(p, QRectF(screen.left() + w * 0.46, screen.top() + 160, w * 0.54, 20), QStringLiteral("% SpO2"),
         font(AppFonts::regular(10), 13), ink.grey);
    p.fillRect(QRectF(screen.left() + 16, screen.top() + 196, w - 32, 1.5), ink.line);
}

// The one flag chooses label and look together: filled is the red START button, not filled the
// outlined STOP button of a running measurement.
void startButton(QPainter& p, const QRectF& box, bool filled)
{
    p.setPen(filled ? Qt::NoPen : QPen(ink.redText, 3));
    p.setBrush(filled ? ink.red : ink.page);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    text(p, box, filled ? QStringLiteral("START") : QStringLiteral("STOP"), font(AppFonts::medium(10), box.height() * 0.42),
         filled ? ink.onRed : ink.redText);
}

void introCalibrate(QPainter& p)
{
    // The window has to be there first: monitorFront() paints it and returns the rectangle that
    // the rest of the step is measured from. The other monitor steps work the same way.
    const QRectF screen = monitorFront(p);
    miniMeasurementScreen(p, screen, 0.0, 0.0, QStringLiteral("--"), QStringLiteral("--"));
    text(p, QRectF(screen.left() + 10, screen.top() + 222, screen.width() - 20, 40),
         QStringLiteral("Press START, then cover the camera"), font(AppFonts::regular(10), 12), ink.grey);
    const QRectF button(screen.left() + 24, screen.top() + 300, screen.width() - 48, 48);
    startButton(p, button, true);
    // The click: rings around the pointer's tip.
    const QPointF click(button.right() - 34, button.center().y() + 2);
    for (int i = 1; i <= 3; ++i) {
        // The rings fade as they grow: alpha 110, 70 and 30 at radii of 21, 32 and 43.
        p.setPen(QPen(withAlpha(ink.red, 150 - i * 40), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(click, 10.0 + i * 11, 10.0 + i * 11);
    }
    // Drawn last, so the pointer lies over the button and its rings.
    pointer(p, click, 1.5);
}

void introReady(QPainter& p)
{
    // A laptop's lid, its webcam in the middle of the frame's top edge.
    const QRectF lid(140, 250, 320, 340);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.shadow);
    p.drawRoundedRect(lid.translated(6, 10), 26, 26);
    p.setBrush(ink.frame);
    p.drawRoundedRect(lid, 26, 26);
    p.setBrush(ink.pale);
    // The positive last value lets the screen run 40 units below the lid, past the canvas's lower
    // edge at 600, so the laptop looks cut off by the picture.
    p.drawRoundedRect(lid.adjusted(18, 52, -18, 40), 6, 6);
    const QPointF lens(lid.center().x(), lid.top() + 27);
    p.setBrush(QColor(20, 20, 22));
    p.setPen(QPen(QColor(120, 120, 128), 4));
    p.drawEllipse(lens, 15, 15);
    // The fingertip on the lens, from below.
    finger(p, lens - QPointF(0, 58), 120, 560, 0);
    // A phone's torch right behind the fingertip, shining through it.
    const QPointF torch(lens + QPointF(0, -128));
    // Painted over the finger, so the skin itself seems to glow. The last colour stop is fully
    // transparent and lies at the radius of the circle drawn below, which keeps the glow from
    // showing an edge.
    QRadialGradient glow(lens + QPointF(0, -30), 120);
    glow.setColorAt(0.0, QColor(255, 70, 40, 190));
    glow.setColorAt(0.55, QColor(230, 30, 10, 70));
    glow.setColorAt(1.0, withAlpha(ink.red, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(lens + QPointF(0, -30), 120, 120);
    // Comes after the glow and covers its upper part; the beam and the lamp then go on top of the
    // phone.
    const QRectF phone(torch.x() - 52, torch.y() - 118, 104, 140);
    p.setBrush(ink.frame.lighter(130));
    p.drawRoundedRect(phone, 18, 18);
    QRadialGradient beam(torch, 46);
    beam.setColorAt(0.0, QColor(255, 250, 225));
    beam.setColorAt(0.4, QColor(255, 236, 190, 200));
    beam.setColorAt(1.0, QColor(255, 236, 190, 0));
    p.setBrush(beam);
    p.drawEllipse(torch, 46, 46);
    p.setBrush(QColor(255, 250, 230));
    p.drawEllipse(torch, 11, 11);
    // Where the hidden lens is.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 210), 3, Qt::DashLine));
    // The finger has covered the lens drawn earlier, so this dashed circle, a little wider than
    // the lens, marks its place.
    p.drawEllipse(lens, 20, 20);
    text(p, QRectF(0, lens.y() - 30, 124, 60), QStringLiteral("camera"), font(AppFonts::medium(10), 20), ink.body,
         Qt::AlignRight | Qt::AlignVCenter);
    text(p, QRectF(400, torch.y() - 40, 190, 80), QStringLiteral("lamp or phone torch"), font(AppFonts::medium(10), 20),
         ink.body, Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(QPen(ink.body, 2.5));
    // The pointer lines stop short of what they name: 6 units outside the dashed circle, and 4
    // units beside the phone's edge.
    p.drawLine(QPointF(130, lens.y()), lens - QPointF(26, 0));
    p.drawLine(QPointF(394, torch.y()), torch + QPointF(56, 0));
}

void introWait(QPainter& p)
{
    const QRectF screen = monitorFront(p);
    // The needles already show readings while the rings, at 0.45 and 0.6, are still filling, which
    // is how a measurement in progress is told from a finished one.
    miniMeasurementScreen(p, screen, 0.35, 0.7, QStringLiteral("66"), QStringLiteral("97"), 0.45, 0.6);
    pulseTrace(p, QRectF(screen.left() + 16, screen.top() + 214, screen.width() - 32, 64), 4.2, ink.red, 3);
    text(p, QRectF(screen.left(), screen.top() + 300, screen.width(), 24), QStringLiteral("Analyzing - hold steady ..."),
         font(AppFonts::medium(10), 13), ink.redText);
    startButton(p, QRectF(screen.left() + 24, screen.top() + 340, screen.width() - 48, 42), false);
    // A stopwatch beside the window: ten seconds.
    const QPointF watch(480, 150);
    p.setPen(QPen(ink.body, 6));
    p.setBrush(ink.page);
    p.drawEllipse(watch, 56, 56);
    p.drawLine(watch + QPointF(0, -56), watch + QPointF(0, -72));
    p.drawLine(watch + QPointF(-14, -76), watch + QPointF(14, -76));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(ink.red, 60));
    // Ten seconds on a 60-second dial are a sixth of the circle: 60 degrees clockwise from 12
    // o'clock. The hand below ends at the same edge, 90 - 60 = 30 degrees in Qt's counting, so
    // wedge, hand and the label "10 s" change together.
    p.drawPie(QRectF(watch.x() - 46, watch.y() - 46, 92, 92), 90 * 16, -60 * 16);
    p.setPen(QPen(ink.red, 5, Qt::SolidLine, Qt::RoundCap));
    const double angle = (90.0 - 60.0) * std::numbers::pi / 180.0;
    p.drawLine(watch, watch + QPointF(std::cos(angle), -std::sin(angle)) * 42);
    text(p, QRectF(watch.x() - 60, watch.y() + 64, 120, 34), QStringLiteral("10 s"), font(AppFonts::medium(10), 26),
         ink.body);
}

void introDone(QPainter& p)
{
    const QRectF screen = monitorFront(p);
    // Both rings are full, and the values match the large figures printed below.
    miniMeasurementScreen(p, screen, 0.36, 0.57, QStringLiteral("68"), QStringLiteral("97"), 1.0, 1.0);
    text(p, QRectF(screen.left(), screen.top() + 206, screen.width(), 16), QStringLiteral("LAST MEASUREMENT"),
         font(AppFonts::medium(10), 11), ink.grey);
    text(p, QRectF(screen.left(), screen.top() + 224, screen.width() / 2, 44), QStringLiteral("68"),
         font(AppFonts::light(10), 34), ink.body);
    text(p, QRectF(screen.center().x(), screen.top() + 224, screen.width() / 2, 44), QStringLiteral("97"),
         font(AppFonts::light(10), 34), ink.body);
    text(p, QRectF(screen.left(), screen.top() + 292, screen.width(), 24), QStringLiteral("FINISHED"),
         font(AppFonts::medium(10), 15), ink.redText);
    startButton(p, QRectF(screen.left() + 24, screen.top() + 340, screen.width() - 48, 42), true);
    check(p, QPointF(505, 150), 50);
}

// A desktop window with the step's number and caption above it; returns the window's content area.
QRectF howtoWindow(QPainter& p, int number, const QString& caption, const QString& title)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink.red);
    p.drawEllipse(QPointF(62, 70), 28, 28);
    text(p, QRectF(34, 42, 56, 56), QString::number(number), font(AppFonts::medium(10), 30), ink.onRed);
    text(p, QRectF(108, 22, 470, 96), caption, font(AppFonts::regular(10), 27), ink.body, Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF window(30, 150, 540, 700);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.shadow);
    p.drawRoundedRect(window.translated(5, 8), 14, 14);
    p.setPen(QPen(ink.line, 2));
    p.setBrush(ink.pale);
    p.drawRoundedRect(window, 14, 14);
    QPainterPath clip;
    clip.addRoundedRect(window, 14, 14);
    p.setClipPath(clip);
    const QRectF titleBar(window.left(), window.top(), window.width(), 56);
    p.fillRect(titleBar, ink.bar);
    p.fillRect(QRectF(window.left(), titleBar.bottom() - 1, window.width(), 1.5), ink.line);
    text(p, titleBar, title, font(AppFonts::medium(10), 20), ink.body);
    // The close button at the title bar's right.
    const QPointF close(titleBar.right() - 30, titleBar.center().y());
    p.setPen(QPen(ink.grey, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(close + QPointF(-8, -8), close + QPointF(8, 8));
    p.drawLine(close + QPointF(-8, 8), close + QPointF(8, -8));
    // The content area starts below the title bar: on the 900-unit page it runs from y = 206 to
    // 850 and is 540 wide. The how-to pages measure their offsets from its top left.
    return window.adjusted(0, titleBar.height(), 0, 0);
}

// Paints the row's background, so it has to come before anything else in the row. Callers with
// richer rows pass an empty title and add their own content on top. The last row gets no divider.
void listRow(QPainter& p, const QRectF& row, const QString& title, bool last)
{
    p.fillRect(row, ink.page);
    text(p, row.adjusted(28, 0, -60, 0), title, font(AppFonts::regular(10), 24), ink.primary,
         Qt::AlignLeft | Qt::AlignVCenter);
    if (!last)
        p.fillRect(QRectF(row.left() + 28, row.bottom() - 1, row.width() - 28, 1.5), ink.line);
}

void sectionHeading(QPainter& p, const QRectF& area, double top, const QString& heading)
{
    text(p, QRectF(area.left() + 28, area.top() + top, area.width() - 56, 30), heading,
         font(AppFonts::regular(10), 18), ink.grey, Qt::AlignLeft | Qt::AlignVCenter);
}

// A file's icon: a page with its corner folded, a database's three bands on it.
void databaseFileIcon(QPainter& p, const QRectF& box, const QColor& colour)
{
    QPainterPath page;
    page.moveTo(box.topLeft());
    page.lineTo(box.right() - 14, box.top());
    page.lineTo(box.right(), box.top() + 14);
    page.lineTo(box.bottomRight());
    page.lineTo(box.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(colour, 2.5));
    p.setBrush(ink.page);
    p.drawPath(page);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Bands and fold have fixed sizes. The lowest band ends 46 units below the top, so the icon
    // suits boxes like the 46 by 60 one used here and would not shrink with a much smaller one.
    for (int band = 0; band < 3; ++band)
        p.drawRoundedRect(QRectF(box.left() + 9, box.top() + 20 + band * 10, box.width() - 18, 6), 3, 3);
}

void howtoDataFolder(QPainter& p)
{
    const QRectF area = howtoWindow(p, 1, QStringLiteral("Lumitra keeps your health data on this computer"),
                                    QStringLiteral("lumitra"));
    // The folder's path, as a file manager shows it.
    const QRectF path(area.left() + 20, area.top() + 20, area.width() - 40, 48);
    p.setPen(QPen(ink.line, 2));
    p.setBrush(ink.page);
    p.drawRoundedRect(path, 8, 8);
    text(p, path.adjusted(16, 0, -16, 0), QStringLiteral("~/.local/share/lumitra"), font(AppFonts::regular(10), 21),
         ink.body, Qt::AlignLeft | Qt::AlignVCenter);
    struct File {
        QString name, contents;
        bool chosen;
    };
    const File files[] = {{QStringLiteral("health.sqlite"), QStringLiteral("Heart rate and SpO2 readings"), true},
                          {QStringLiteral("defaults.sqlite"), QStringLiteral("History and settings"), false}};
    for (int i = 0; i < 2; ++i) {
        const QRectF row(area.left(), area.top() + 96 + i * 96, area.width(), 96);
        listRow(p, row, QString(), i == 1);
        if (files[i].chosen)
            p.fillRect(row, ink.wash);
        databaseFileIcon(p, QRectF(row.left() + 28, row.top() + 18, 46, 60), files[i].chosen ? ink.red : ink.grey);
        text(p, QRectF(row.left() + 96, row.top() + 14, row.width() - 120, 36), files[i].name,
             font(files[i].chosen ? AppFonts::medium(10) : AppFonts::regular(10), 24), files[i].chosen ? ink.redText : ink.body,
             Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRectF(row.left() + 96, row.top() + 50, row.width() - 120, 30), files[i].contents,
             font(AppFonts::regular(10), 18), ink.grey, Qt::AlignLeft | Qt::AlignVCenter);
    }
    text(p, QRectF(area.left() + 28, area.top() + 320, area.width() - 56, 200),
         QStringLiteral("Each finished heart rate and SpO2 value is written to health.sqlite, the health store in "
                        "Lumitra's data folder. Nothing leaves this computer unless you export it."),
         font(AppFonts::regular(10), 21), ink.grey, Qt::AlignLeft | Qt::AlignTop);
}

// A ticked box, as the preferences window shows it.
void checkBox(QPainter& p, const QPointF& centre)
{
    // The tick's points below are fixed distances from the edges of this 30-unit box, so a new
    // size means new points.
    const QRectF box(centre.x() - 15, centre.y() - 15, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.red);
    p.drawRoundedRect(box, 5, 5);
    p.setPen(QPen(ink.onRed, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(box.left() + 7, box.center().y() + 1);
    tick.lineTo(box.left() + 13, box.bottom() - 8);
    tick.lineTo(box.right() - 6, box.top() + 8);
    p.drawPath(tick);
}

// The preferences window where the permission is changed; the page shows
// where it is, the switches themselves are in the application.
void howtoAllow(QPainter& p)
{
    const QRectF area = howtoWindow(p, 2, QStringLiteral("Allow it in Edit \u203A Preferences\u2026"),
                                    QStringLiteral("Preferences"));
    sectionHeading(p, area, 24, QStringLiteral("HEALTH DATA"));
    const QString kinds[] = {QStringLiteral("Write each heart rate"), QStringLiteral("Write each SpO2 value")};
    for (int i = 0; i < 2; ++i) {
        // Two rows of 84 from 64 end at 232, just above the explanation at 250. A third row would
        // have to move that text down.
        const QRectF row(area.left(), area.top() + 64 + i * 84, area.width(), 84);
        listRow(p, row, QString(), i == 1);
        checkBox(p, QPointF(row.left() + 48, row.center().y()));
        // Starts 84 units in, clear of the box, whose right edge is at 48 + 15 = 63.
        text(p, row.adjusted(84, 0, -28, 0), kinds[i], font(AppFonts::regular(10), 24), ink.primary,
             Qt::AlignLeft | Qt::AlignVCenter);
    }
    text(p, QRectF(area.left() + 28, area.top() + 250, area.width() - 56, 200),
         QStringLiteral("Lumitra asks at the first measurement and writes nothing before you allow it. "
                        "Change your answer here at any time; it reads nothing."),
         font(AppFonts::regular(10), 21), ink.grey, Qt::AlignLeft | Qt::AlignTop);
}

void howtoExport(QPainter& p)
{
    const QRectF area = howtoWindow(p, 3, QStringLiteral("Export it with the lumitra command"),
                                    QStringLiteral("Terminal"));
    // A terminal looks dark in both schemes, so this page uses fixed colours here and not `ink`.
    // The square fill relies on the clip set by howtoWindow() for its rounded lower corners.
    p.fillRect(area, QColor(30, 30, 34));
    QFont mono = font(AppFonts::regular(10), 19);
    mono.setFamily(QStringLiteral("monospace"));
    // If no family of that name is found, the hint asks Qt for another fixed-width font.
    mono.setStyleHint(QFont::Monospace);
    struct Line {
        QString text;
        bool command;
    };
    // What the two commands write: the health store, then the history in the three formats.
    const Line lines[] = {{QStringLiteral("$ lumitra health export --fhir health.json"), true},
                          {QStringLiteral("Heart rate and SpO2 as FHIR"), false},
                          {QString(), false},
                          {QStringLiteral("$ lumitra history export --fhir FILE"), true},
                          {QStringLiteral("$ lumitra history export --json FILE"), true},
                          {QStringLiteral("$ lumitra history export --csv FILE"), true},
                          {QStringLiteral("Your labelled history"), false}};
    double top = area.top() + 28;
    // Lines are 40 units apart in boxes 34 high, and the empty entry serves as a blank line. A box
    // holds one line of text, and text() wraps, so a command has to fit the 492 units of width.
    for (const Line& line : lines) {
        text(p, QRectF(area.left() + 24, top, area.width() - 48, 34), line.text, mono,
             line.command ? QColor(236, 236, 240) : QColor(170, 170, 178), Qt::AlignLeft | Qt::AlignVCenter);
        top += 40;
    }
}

void howtoBackUp(QPainter& p)
{
    // The no-break space keeps "Back up" together when the caption wraps.
    const QRectF area = howtoWindow(p, 4, QStringLiteral("Or back it up from Options \u203a Back\u00a0up"),
                                    QStringLiteral("Options"));
    sectionHeading(p, area, 24, QStringLiteral("YOUR DATA"));
    struct Row {
        QString title, detail;
    };
    const Row rows[] = {{QStringLiteral("Import"), QStringLiteral("Measurements from a CSV, JSON or FHIR export")},
                        {QStringLiteral("Back up"), QStringLiteral("History, settings and health data in one file")},
                        {QStringLiteral("Restore"), QStringLiteral("Everything as it was in a backup")}};
    for (int i = 0; i < 3; ++i) {
        const QRectF row(area.left(), area.top() + 64 + i * 92, area.width(), 92);
        listRow(p, row, QString(), i == 2);
        // The middle row, "Back up", is the one the caption speaks of. The index has to follow if
        // the rows are reordered.
        const bool chosen = i == 1;
        if (chosen)
            p.fillRect(row, ink.wash);
        text(p, QRectF(row.left() + 28, row.top() + 12, row.width() - 56, 38), rows[i].title,
             font(chosen ? AppFonts::medium(10) : AppFonts::regular(10), 24), chosen ? ink.redText : ink.body,
             Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRectF(row.left() + 28, row.top() + 50, row.width() - 56, 30), rows[i].detail,
             font(AppFonts::regular(10), 17), ink.grey, Qt::AlignLeft | Qt::AlignVCenter);
    }
    text(p, QRectF(area.left() + 28, area.top() + 370, area.width() - 56, 160),
         QStringLiteral("One file holds your history, settings and health data. Restore puts everything back as it "
                        "was, on this computer or another."),
         font(AppFonts::regular(10), 21), ink.grey, Qt::AlignLeft | Qt::AlignTop);
    // Placed in the lower right corner, with its top at y = 740, just below the explanation's box,
    // which ends at 736.
    check(p, QPointF(area.right() - 60, area.bottom() - 70), 40);
}

} // namespace

// Steps count from 0 to 3. Any other number is no error: it gives an empty picture in the
// palette's page colour.
QImage introStep(int step, int size, const platform::ui::Palette& palette)
{
    QPainter p;
    QImage image = canvas(size, size, p, palette);
    switch (step) {
    case 0: introCalibrate(p); break;
    case 1: introReady(p); break;
    case 2: introWait(p); break;
    case 3: introDone(p); break;
    default: break;
    }
    // Ends painting while the image still exists; the painter was declared first and would
    // otherwise be destroyed after it.
    p.end();
    return image;
}

// Pages count from 0, while the number painted on them counts from 1. An unknown page gives an
// empty picture, as in introStep().
QImage healthHowtoPage(int page, int width, const platform::ui::Palette& palette)
{
    QPainter p;
    // Whole-number division rounds the height down: a width of 301 gives 451 pixels, not 451.5.
    // Multiplying first matters, since 3 / 2 alone would be 1.
    QImage image = canvas(width, width * 3 / 2, p, palette);
    switch (page) {
    case 0: howtoDataFolder(p); break;
    case 1: howtoAllow(p); break;
    case 2: howtoExport(p); break;
    case 3: howtoBackUp(p); break;
    default: break;
    }
    p.end();
    return image;
}

// Draws in the order of depth: the device, the finger over it, the tissue, the vessels, then the
// light's path and the labels. Later parts cover earlier ones, so this order has to stay.
QImage howItWorksLight(int width, const platform::ui::Palette& palette)
{
    QPainter p;
    QImage image = canvas(width, width * 3 / 5, p, palette);
    // A cut through the fingertip lying on the camera, light going in and back.
    const QRectF base(60, 290, 480, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.frame);
    p.drawRoundedRect(base, 10, 10);
    // The two centres also fix where the light's path starts and ends and, by hand, the label
    // boxes further down: 120 to 340 is centred on 230, and 280 to 460 on 370.
    const QPointF lens(230, 290), light(370, 290);
    p.setBrush(QColor(36, 40, 70));
    p.drawRoundedRect(QRectF(lens.x() - 40, 282, 80, 16), 6, 6);
    p.setBrush(QColor(255, 236, 190));
    p.drawRoundedRect(QRectF(light.x() - 22, 282, 44, 16), 6, 6);
    // The finger: skin, then the tissue with its vessels.
    QPainterPath tip;
    tip.moveTo(60, 280);
    tip.lineTo(60, 150);
    tip.cubicTo(60, 60, 140, 40, 300, 40);
    tip.lineTo(560, 40);
    tip.lineTo(560, 280);
    tip.closeSubpath();
    p.setBrush(kSkin);
    p.setPen(QPen(kSkinShade.darker(110), 3));
    p.drawPath(tip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(234, 170, 150));
    p.drawRoundedRect(QRectF(90, 96, 460, 150), 70, 70);
    // Vessels: one relaxed, one swollen with a beat.
    p.setBrush(withAlpha(ink.red, 190));
    p.drawRoundedRect(QRectF(120, 150, 420, 18), 9, 9);
    p.setBrush(QColor(160, 0, 0, 210));
    p.drawRoundedRect(QRectF(150, 196, 380, 28), 14, 14);
    // Light: up from the lamp, scattered in the tissue, back down into the lens.
    QPen ray(QColor(255, 170, 40), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ray);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // Begins at the finger's lower edge above the lamp and ends there above the lens; the corners
    // between lie inside the tissue.
    path.moveTo(light.x(), 280);
    path.lineTo(light.x() + 10, 236);
    path.lineTo(330, 186);
    path.lineTo(282, 214);
    path.lineTo(250, 182);
    path.lineTo(lens.x(), 280);
    p.drawPath(path);
    // The head is drawn with its point at the origin, facing right, and then turned clockwise by
    // `angle`: 90 points down, -78 up and slightly to the right, along the path's first stretch.
    // save() and restore() keep the turn from affecting what follows.
    auto arrowHead = [&p](const QPointF& at, double angle) {
        p.save();
        p.translate(at);
        p.rotate(angle);
        QPainterPath head;
        head.moveTo(0, 0);
        head.lineTo(-16, -9);
        head.lineTo(-16, 9);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 170, 40));
        p.drawPath(head);
        p.restore();
    };
    arrowHead(QPointF(lens.x(), 278), 90);
    arrowHead(QPointF(light.x() + 9, 240), -78);
    // Labels.
    const QFont label = font(AppFonts::medium(10), 19);
    text(p, QRectF(120, 330, 220, 30), QStringLiteral("camera"), label, ink.body);
    text(p, QRectF(280, 330, 180, 30), QStringLiteral("light"), label, ink.body);
    // On the skin, which is the same in both schemes.
    text(p, QRectF(300, 56, 230, 30), QStringLiteral("fingertip"), label, kOnSkin, Qt::AlignRight | Qt::AlignVCenter);
    text(p, QRectF(380, 226, 160, 30), QStringLiteral("blood vessels"), font(AppFonts::medium(10), 16), kOnSkin,
         Qt::AlignRight | Qt::AlignVCenter);
    p.end();
    return image;
}

// Shows one example in two forms, and its numbers belong together: 6 beats in 5 seconds are 6 / 5
// * 60 = 72 bpm. The trace's beat count, its caption and the label under the bars have to be
// changed as one.
QImage howItWorksTrace(int width, const platform::ui::Palette& palette)
{
    QPainter p;
    QImage image = canvas(width, width * 3 / 5, p, palette);
    const QFont label = font(AppFonts::medium(10), 17);
    const QFont small = font(AppFonts::regular(10), 15);
    // Left: the brightness trace over five seconds.
    const QRectF trace(40, 60, 300, 200);
    text(p, QRectF(trace.left(), 14, trace.width(), 36), QStringLiteral("Brightness over time"), label, ink.body);
    p.fillRect(QRectF(trace.left(), trace.bottom(), trace.width(), 2), ink.body);
    p.fillRect(QRectF(trace.left(), trace.top(), 2, trace.height()), ink.body);
    // The margins keep the curve and its thick line clear of the two axes.
    pulseTrace(p, trace.adjusted(8, 14, -6, -10), 6.0, ink.red, 4);
    text(p, QRectF(trace.left(), trace.bottom() + 8, trace.width(), 26), QStringLiteral("5 seconds, 6 beats"), small,
         ink.grey);
    // Arrow to the right half.
    p.setPen(QPen(ink.grey, 4, Qt::SolidLine, Qt::RoundCap));
    // The line runs 4 units into the arrowhead, which is drawn over its rounded end.
    p.drawLine(QPointF(356, 160), QPointF(384, 160));
    QPainterPath head;
    head.moveTo(394, 160);
    head.lineTo(380, 151);
    head.lineTo(380, 169);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink.grey);
    p.drawPath(head);
    // Right: the rhythms in it, the strongest one is the heart rate.
    const QRectF spectrum(410, 60, 170, 200);
    text(p, QRectF(spectrum.left() - 20, 14, spectrum.width() + 40, 36), QStringLiteral("Rhythms"), label, ink.body);
    p.fillRect(QRectF(spectrum.left(), spectrum.bottom(), spectrum.width(), 2), ink.body);
    p.setPen(Qt::NoPen);
    const int bars = 17;
    // 170 units over 17 bars make slots of 10. Each bar is 2 units narrower than its slot, which
    // leaves the gaps.
    const double slot = spectrum.width() / bars;
    for (int i = 0; i < bars; ++i) {
        // The tall peak is at bar 6 and a weaker one at bar 12, twice as far along. The neighbours
        // of a peak rise with it, so it looks like a hump and not a lone bar.
        const double peak = std::exp(-std::pow((i - 6) / 0.9, 2.0)) + 0.28 * std::exp(-std::pow((i - 12) / 0.9, 2.0));
        // The 0.06 gives even quiet bars some height, about 10 units; bar 6 reaches the full 170
        // and bar 12 about 55. The 30 units taken off keep the tallest bar below the top of the
        // area.
        const double h = (0.06 + 0.94 * peak) * (spectrum.height() - 30);
        // The bar marked red is the tall peak above, so this index and the 6 in the formula go
        // together.
        p.setBrush(i == 6 ? ink.red : withAlpha(ink.redText, 90));
        p.drawRect(QRectF(spectrum.left() + i * slot + 1, spectrum.bottom() - h, slot - 2, h));
    }
    text(p, QRectF(spectrum.left() - 30, spectrum.bottom() + 8, spectrum.width() + 60, 26), QStringLiteral("72 bpm"),
         font(AppFonts::medium(10), 17), ink.redText);
    p.end();
    return image;
}

// `scale` multiplies the basic size of 56 by 28, so 2 gives 112 by 56 pixels. There is no painter
// scale here, which is why the corner radius is multiplied as well; at half the height it makes
// the ends round. No label is drawn.
QImage emailEditButton(int scale)
{
    QImage image(56 * scale, 28 * scale, QImage::Format_ARGB32_Premultiplied);
    // The corners outside the rounded shape have to stay see-through, so the button can lie on any
    // background.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.red);
    // The inset of half a pixel leaves room for the smoothed edge inside the image.
    p.drawRoundedRect(QRectF(0.5, 0.5, image.width() - 1.0, image.height() - 1.0), 14.0 * scale, 14.0 * scale);
    return image;
}

} // namespace lumitra::app::InfoArtwork
