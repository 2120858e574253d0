/*
 * Checks the contrast formula against known colour pairs, then uses it to hold the text pairings
 * of the light and dark palettes to the minimum contrast. A last test switches the scheme in use
 * and checks that the matching palette comes back.
 */
#include "platform/ui/ColourSchemeInUse.h"
#include "platform/ui/Palette.h"

#include <gtest/gtest.h>

namespace lumitra::platform::ui {
namespace {

TEST(ContrastRatio, MatchesKnownPairs)
{
    struct Case {
        Colour text, background;
        double ratio;
    };
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so black on white
    // gives 1.05 / 0.05 = 21 and equal colours give 1.
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {255, 255, 255}, 1.0},
        {{255, 255, 255}, {0, 0, 0}, 21.0},   // symmetric
        {{118, 118, 118}, {255, 255, 255}, 4.54},
        {{247, 189, 51}, {255, 255, 255}, 1.71}, // the old empty-chart yellow
        {{0, 0, 0, 128}, {255, 255, 255}, 4.00}, // half-transparent black reads as grey
    };
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.text, c.background), c.ratio, 0.01)
            << int(c.text.red) << "," << int(c.text.green) << "," << int(c.text.blue) << "/" << int(c.text.alpha);
}

TEST(Palette, EveryTextPairingMeetsAAInBothSchemes)
{
    for (const Palette* palette : {&Palette::light(), &Palette::dark()}) {
        const char* scheme = palette->scheme == ColourScheme::Dark ? "dark" : "light";
        // Each pairing names its colours as pointers to Palette members, so one table serves both
        // schemes.
        for (const TextPairing& pairing : textPairings()) {
            const double ratio = contrastRatio(palette->*pairing.text, palette->*pairing.background);
            EXPECT_GE(ratio, kMinimumTextContrast) << scheme << ": " << pairing.where;
        }
    }
}

TEST(Palette, TheSchemeInUseGivesItsPalette)
{
    ColourSchemeInUse colours;
    // Compares addresses: the scheme must select the shared palette object, not a copy of it.
    EXPECT_EQ(&colours.palette(), &Palette::light());
    colours.use(ColourScheme::Dark);
    EXPECT_EQ(&colours.palette(), &Palette::dark());
    EXPECT_EQ(colours.scheme(), ColourScheme::Dark);
    colours.use(ColourScheme::Light);
    EXPECT_EQ(&colours.palette(), &Palette::light());
}

} // namespace
} // namespace lumitra::platform::ui
