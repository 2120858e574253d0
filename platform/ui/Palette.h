#pragma once

#include <cstdint>
#include <span>

namespace lumitra::platform::ui {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;

    constexpr Colour withAlpha(std::uint8_t a) const { return {red, green, blue, a}; }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

enum class ColourScheme { Light, Dark };

// Every colour the application draws with, by role, for one colour scheme.
// Screens and widgets take their colours from the palette they are handed
// (the run's, see lifecycle::AppContext::palette) and nowhere else.
struct Palette {
    ColourScheme scheme = ColourScheme::Light;

    // The brand red as a fill (buttons, bars, pop-ups) under onBrand text.
    Colour brand;
    Colour brandPressed;
    // The brand red as text or an outline on the background.
    Colour brandText;
    // Behind brand text while its button is held.
    Colour brandWash;
    Colour onBrand;
    // Deleting actions: the fill under onBrand text, and their text.
    Colour destructive;
    Colour destructiveText;
    // Buttons of sheets and links that are not brand red.
    Colour accent;
    // Warnings and hints that are neither errors nor brand.
    Colour caution;
    // A switch that is on.
    Colour positive;

    Colour background;
    Colour groupedBackground;
    Colour barBackground;
    Colour rowHovered;
    Colour rowPressed;
    Colour rowSelected;
    Colour separator;
    Colour divider;
    Colour control;
    Colour fieldBorder;
    Colour scrim;
    Colour shadow;
    Colour pageDot;
    Colour pageDotCurrent;

    Colour textPrimary;
    Colour textBody;
    Colour textSecondary;
    Colour textDisabled;

    Colour heartRateLine;
    Colour pulseTrace;
    Colour spo2Line;
    Colour chartGrid;
    Colour chartAxis;
    Colour gaugeScale;
    Colour gaugeScrew;
    Colour highlight;

    static const Palette& light();
    static const Palette& dark();
    static const Palette& of(ColourScheme scheme);
};


// A text colour and the background it is drawn on somewhere in the
// application; each must stay readable.
struct TextPairing {
    const char* where;
    Colour Palette::*text;
    Colour Palette::*background;
};
std::span<const TextPairing> textPairings();

// The WCAG 2 contrast ratio (1 to 21); a translucent text is blended over
// the background first.
double contrastRatio(Colour text, Colour background);

// The least contrast WCAG AA asks of normal text.
inline constexpr double kMinimumTextContrast = 4.5;

} // namespace lumitra::platform::ui
