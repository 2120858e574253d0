/*
 * Holds the light and dark palettes as compile-time constants, together with a table of which text
 * colour is drawn on which background. The table names colours by their place in Palette, so a
 * single row applies to both schemes. contrastRatio measures two actual colours, so a caller can
 * take each row, look it up in a palette and check how readable it is. Nothing here changes at run
 * time.
 */
#include "platform/ui/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumitra::platform::ui {
namespace {

// Opaque unless an alpha is given.
constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) { return {r, g, b, a}; }

constexpr Palette makeLight()
{
    Palette p;
    p.scheme = ColourScheme::Light;
    p.brand = rgb(200, 2, 0);
    p.brandPressed = rgb(160, 2, 0);
    // Same red as the brand fill here, but a field of its own because the dark palette needs a
    // lighter one.
    p.brandText = rgb(200, 2, 0);
    p.brandWash = rgb(250, 228, 226);
    p.onBrand = rgb(255, 255, 255);
    p.destructive = rgb(215, 0, 21);
    p.destructiveText = rgb(215, 0, 21);
    p.accent = rgb(0, 102, 214);
    p.caution = rgb(150, 95, 0);
    p.positive = rgb(52, 199, 89);
    p.background = rgb(255, 255, 255);
    p.groupedBackground = rgb(239, 239, 244);
    p.barBackground = rgb(248, 248, 248);
    // Row states darken from the white background, 255 to 247 to 217; the dark palette goes the
    // other way.
    p.rowHovered = rgb(247, 247, 248);
    p.rowPressed = rgb(217, 217, 217);
    p.rowSelected = rgb(250, 238, 237);
    p.separator = rgb(200, 199, 204);
    p.divider = rgb(225, 225, 230);
    p.control = rgb(229, 229, 234);
    p.fieldBorder = rgb(204, 204, 204);
    // Black at 110 of 255, so about 43 percent opaque.
    p.scrim = rgb(0, 0, 0, 110);
    p.shadow = rgb(0, 0, 0, 40);
    p.pageDot = rgb(211, 211, 211);
    p.pageDotCurrent = rgb(0, 0, 0);
    p.textPrimary = rgb(34, 34, 34);
    p.textBody = rgb(74, 74, 74);
    p.textSecondary = rgb(102, 102, 108);
    p.textDisabled = rgb(190, 190, 195);
    p.heartRateLine = rgb(214, 0, 0);
    p.pulseTrace = rgb(252, 61, 57);
    p.spo2Line = rgb(0, 90, 220);
    p.chartGrid = rgb(0, 0, 0);
    p.chartAxis = rgb(128, 128, 128);
    p.gaugeScale = rgb(60, 60, 60);
    p.gaugeScrew = rgb(120, 120, 120);
    p.highlight = rgb(255, 255, 255, 230);
    return p;
}

constexpr Palette makeDark()
{
    Palette p;
    p.scheme = ColourScheme::Dark;
    // The brand fill is the same as in the light palette, since the same white text lies on it.
    p.brand = rgb(200, 2, 0);
    p.brandPressed = rgb(160, 2, 0);
    // Lighter than the fill, because this red is drawn as text on the dark background instead of
    // lying under white text.
    p.brandText = rgb(255, 110, 100);
    p.brandWash = rgb(74, 24, 22);
    p.onBrand = rgb(255, 255, 255);
    p.destructive = rgb(215, 0, 21);
    p.destructiveText = rgb(255, 110, 100);
    p.accent = rgb(100, 170, 255);
    p.caution = rgb(255, 196, 70);
    p.positive = rgb(48, 209, 88);
    p.background = rgb(28, 28, 30);
    p.groupedBackground = rgb(12, 12, 14);
    p.barBackground = rgb(40, 40, 42);
    // Row states lighten from the background here, 28 to 44 to 58.
    p.rowHovered = rgb(44, 44, 46);
    p.rowPressed = rgb(58, 58, 60);
    p.rowSelected = rgb(70, 30, 30);
    p.separator = rgb(72, 72, 74);
    p.divider = rgb(56, 56, 58);
    p.control = rgb(72, 72, 76);
    p.fieldBorder = rgb(90, 90, 94);
    // More opaque than the light palette's scrim, about 59 percent, as the surface beneath is
    // already dark.
    p.scrim = rgb(0, 0, 0, 150);
    p.shadow = rgb(0, 0, 0, 90);
    p.pageDot = rgb(84, 84, 88);
    p.pageDotCurrent = rgb(235, 235, 240);
    p.textPrimary = rgb(235, 235, 240);
    p.textBody = rgb(205, 205, 210);
    p.textSecondary = rgb(160, 160, 168);
    p.textDisabled = rgb(99, 99, 102);
    p.heartRateLine = rgb(255, 90, 80);
    p.pulseTrace = rgb(255, 100, 90);
    p.spo2Line = rgb(90, 170, 255);
    p.chartGrid = rgb(200, 200, 205);
    p.chartAxis = rgb(142, 142, 147);
    p.gaugeScale = rgb(215, 215, 220);
    p.gaugeScrew = rgb(150, 150, 155);
    p.highlight = rgb(255, 255, 255, 200);
    return p;
}

// Built at compile time, so both are ready before any static object's constructor asks for them.
constexpr Palette kLight = makeLight();
constexpr Palette kDark = makeDark();

// Each row gives a use, its text colour and its background as pointers to members. The array's
// length is deduced, so a row can be added without changing a count. A new combination of text and
// background needs a row here to be included in what textPairings returns.
constexpr std::array kPairings{
    TextPairing{"titles, links and outlined buttons", &Palette::brandText, &Palette::background},
    TextPairing{"an outlined button held down", &Palette::brandText, &Palette::brandWash},
    TextPairing{"text on brand buttons, bars and pop-ups", &Palette::onBrand, &Palette::brand},
    TextPairing{"a brand button held down", &Palette::onBrand, &Palette::brandPressed},
    TextPairing{"the delete action of a row", &Palette::onBrand, &Palette::destructive},
    TextPairing{"delete buttons", &Palette::destructiveText, &Palette::background},
    TextPairing{"sheet buttons", &Palette::accent, &Palette::barBackground},
    TextPairing{"links", &Palette::accent, &Palette::background},
    TextPairing{"hints and warnings", &Palette::caution, &Palette::background},
    TextPairing{"primary text", &Palette::textPrimary, &Palette::background},
    TextPairing{"body text", &Palette::textBody, &Palette::background},
    TextPairing{"secondary text", &Palette::textSecondary, &Palette::background},
    TextPairing{"section headers and footers", &Palette::textSecondary, &Palette::groupedBackground},
    TextPairing{"toolbars and sheet headers", &Palette::textSecondary, &Palette::barBackground},
    TextPairing{"the undo bar's message", &Palette::textPrimary, &Palette::barBackground},
    TextPairing{"the undo bar's button", &Palette::brandText, &Palette::barBackground},
    TextPairing{"a row under the pointer", &Palette::textSecondary, &Palette::rowHovered},
    TextPairing{"a selected row", &Palette::textSecondary, &Palette::rowSelected},
    TextPairing{"a row held down", &Palette::textPrimary, &Palette::rowPressed},
    TextPairing{"gauge ticks and labels", &Palette::gaugeScale, &Palette::background},
    TextPairing{"a highlighted row's detail in the pictures", &Palette::textSecondary, &Palette::brandWash},
    TextPairing{"a row with the keyboard's focus", &Palette::textPrimary, &Palette::rowSelected},
    TextPairing{"a sheet's action with the keyboard's focus", &Palette::accent, &Palette::rowSelected},
    TextPairing{"a brand action with the keyboard's focus", &Palette::brandText, &Palette::rowSelected},
    TextPairing{"a deleting action with the keyboard's focus", &Palette::destructiveText, &Palette::rowSelected},
    TextPairing{"window titles in the pictures", &Palette::textBody, &Palette::barBackground},
};

// Undoes the sRGB curve, giving 0 for 0 and 1 for 255. Channels up to 10 fall on the straight
// part, as 10 / 255 is about 0.0392; from 11 on the power applies.
double linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white, since the weights add up
// to 1. It takes doubles because blended channels can be fractions, and rounds them to the nearest
// whole channel value first.
double luminance(double r, double g, double b)
{
    return 0.2126 * linear(static_cast<std::uint8_t>(std::lround(r))) +
           0.7152 * linear(static_cast<std::uint8_t>(std::lround(g))) +
           0.0722 * linear(static_cast<std::uint8_t>(std::lround(b)));
}

} // namespace

// The references stay valid for the whole run, so callers such as ColourSchemeInUse may keep a
// pointer.
const Palette& Palette::light() { return kLight; }
const Palette& Palette::dark() { return kDark; }
// Any scheme other than Dark gets the light palette.
const Palette& Palette::of(ColourScheme scheme) { return scheme == ColourScheme::Dark ? kDark : kLight; }

std::span<const TextPairing> textPairings() { return kPairings; }

// The WCAG contrast ratio, from 1 for equal colours to 21 for opaque black on white, (1 + 0.05) /
// (0 + 0.05). The background's own alpha is ignored, so it is treated as opaque.
double contrastRatio(Colour text, Colour background)
{
    const double a = text.alpha / 255.0;
    // Translucent text is judged by the colour it has once drawn: black with alpha 128 over white
    // blends to 127 in each channel.
    const auto blend = [a](std::uint8_t fore, std::uint8_t back) { return a * fore + (1.0 - a) * back; };
    const double foreground = luminance(blend(text.red, background.red), blend(text.green, background.green),
                                        blend(text.blue, background.blue));
    const double back = luminance(background.red, background.green, background.blue);
    // The lighter one goes on top, so light text on dark and dark text on light are measured
    // alike. The 0.05 also keeps the divisor above zero for black.
    return (std::max(foreground, back) + 0.05) / (std::min(foreground, back) + 0.05);
}

} // namespace lumitra::platform::ui
