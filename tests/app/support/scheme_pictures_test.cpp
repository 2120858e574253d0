// The pictures follow the colour scheme: the screens load a dark scheme's
// own picture where there is one, and the document pages point at it.
#include "testing/qt/QtTestSupport.h"

#include "app/shared/ImageResources.h"
#include "app/support/DocumentScreen.h"
#include "platform/ui/qt/QtPalette.h"

#include <QTextBrowser>

namespace lumitra::app {
namespace {

// Loads each picture once per scheme and compares a pixel near its corner with that scheme's
// background, so a light picture served in the dark scheme is caught.
TEST(SchemePicturesTest, EachSchemeGetsPicturesOnItsOwnBackground)
{
    for (const platform::ui::ColourScheme scheme : {platform::ui::ColourScheme::Light, platform::ui::ColourScheme::Dark}) {
        for (const char* name : {"dummyimg1.png", "hkhowto_page2.png"}) {
            const QImage picture = ImageResources::image(QString::fromLatin1(name), 100, scheme).toImage();
            // Stops here if the picture didn't load, as a null image has no pixel to compare.
            ASSERT_FALSE(picture.isNull()) << name;
            // The corner is the picture's background, the screen's own.
            EXPECT_EQ(picture.pixelColor(1, 1).rgb(), platform::ui::qColour(platform::ui::Palette::of(scheme).background).rgb())
                << name << (scheme == platform::ui::ColourScheme::Dark ? " dark" : " light");
        }
    }
}

// Checks the page in two steps: its HTML names the files of the scheme, and the browser can load
// them.
TEST(SchemePicturesTest, TheHowItWorksPageShowsTheFiguresOfTheScheme)
{
    for (const platform::ui::ColourScheme scheme : {platform::ui::ColourScheme::Light, platform::ui::ColourScheme::Dark}) {
        DocumentScreen page(DocumentScreen::kHowItWorks, nullptr, platform::ui::Palette::of(scheme));
        page.buildIfNeeded();
        const QString html = page.webView()->toHtml();
        const bool dark = scheme == platform::ui::ColourScheme::Dark;
        // Comparing with dark tests both ways: the dark file must be named in the dark scheme and
        // must be absent in the light one.
        EXPECT_EQ(html.contains(QStringLiteral("images/howitworks_light-dark.png")), dark);
        EXPECT_EQ(html.contains(QStringLiteral("images/howitworks_trace-dark.png")), dark);
        // This name isn't part of the dark one, where -dark stands before .png, so the dark page
        // can't match it by accident.
        EXPECT_EQ(html.contains(QStringLiteral("images/howitworks_light.png")), !dark);
        for (const QString& figure : {QStringLiteral("images/howitworks_light"), QStringLiteral("images/howitworks_trace")}) {
            // For the trace figure this gives images/howitworks_trace-dark.png in the dark scheme
            // and images/howitworks_trace.png in the light one.
            const QString file = figure + (dark ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
            // A name in the HTML doesn't prove that the picture exists, so each one is loaded
            // through the page's own browser.
            EXPECT_FALSE(page.webView()->loadResource(QTextDocument::ImageResource, QUrl(file)).isNull()) << file.toStdString();
        }
    }
}

} // namespace
} // namespace lumitra::app
