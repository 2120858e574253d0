/*
 * Shows an HTML resource, in the user's language and colours, in a text browser under a navigation
 * bar. The constructor prepares the browser with its style, its link handling and the way back;
 * build() then reads the page, swaps in dark pictures where needed and hands over the HTML. That
 * order matters, because Qt applies the default style sheet to HTML set after it. The opener and
 * the palette are not owned and must outlive the screen.
 */
#include "app/support/DocumentScreen.h"

#include "platform/ui/qt/QtPalette.h"

#include "app/support/InfoScreenNames.h"
#include "app/shared/NavigationBar.h"
#include "app/shared/ScreenPresentation.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "app/shared/Translated.h"

#include <QFile>
#include <QRegularExpression>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

namespace lumitra::app {

// The title is just marked for translation here and translated in the constructor, when the
// language is known. The screen copies the Page but not its strings, so these have to be literals
// or live as long.
const DocumentScreen::Page DocumentScreen::kHowItWorks{InfoScreenNames::kHowItWorks, N_("How it works"),
                                                                       "howitworks", "HERTIL"};
const DocumentScreen::Page DocumentScreen::kTerms{InfoScreenNames::kTerms, N_("Terms of use"), "terms",
                                                                  nullptr};

DocumentScreen::DocumentScreen(const Page& page, platform::ui::UrlOpener* opener, const platform::ui::Palette& colours, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(page.identifier), parent), palette_(colours), page_(page),
      bar_(new NavigationBar(_q(page.title), palette_, this)), webView_(new QTextBrowser(this))
{
    connect(bar_->setLeftButton(_q("\u2039 Back")), &QPushButton::clicked, this,
            [this] { ScreenPresentation::close(*this); });
    webView_->setObjectName(QStringLiteral("webView"));
    webView_->setFrameShape(QFrame::NoFrame);
    // Keeps the browser from following links itself, which would replace the page; anchorClicked
    // is still sent.
    webView_->setOpenLinks(false);
    // The keyboard scrolls the page and goes from link to link.
    setFocusProxy(webView_);
    // Hides the bars but not the scrolling: wheel and keys still move the page.
    webView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    webView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    webView_->document()->setDocumentMargin(16);
    // The documents carry no colours of their own: they take the palette's.
    const platform::ui::Palette& p = palette_;
    webView_->setStyleSheet(QStringLiteral("QTextBrowser { background: %1; }").arg(platform::ui::css(p.background)));
    webView_->document()->setDefaultStyleSheet(QStringLiteral("body { color: %1; } h1, h2 { color: %2; } .note { color: %3; }"
                                                              " a { color: %2; }")
                                                   .arg(platform::ui::css(p.textPrimary), platform::ui::css(p.brandText), platform::ui::css(p.textSecondary)));
    connect(webView_, &QTextBrowser::anchorClicked, this, [opener](const QUrl& url) {
        // Links with other schemes, relative ones included, do nothing.
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http") ||
            url.scheme() == QLatin1String("mailto"))
            platform::ui::openUrl(opener, url.toString().toStdString());
    });
}

namespace {

// The page's pictures in the scheme in use: images/NAME-dark.png in the
// dark scheme where there is one.
QString withSchemePictures(const QString& html, platform::ui::ColourScheme scheme)
{
    if (scheme != platform::ui::ColourScheme::Dark)
        return html;
    // Captures the path without its extension, so src="images/finger.png" yields "images/finger"
    // and the candidate "images/finger-dark.png".
    static const QRegularExpression picture(QStringLiteral("src=\"(images/[^\"]+)\\.png\""));
    QString result;
    qsizetype from = 0;
    for (auto match = picture.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        const QString dark = found.captured(1) + QStringLiteral("-dark.png");
        // Copies the text between the last match and this one unchanged; the text after the last
        // match is added at the end.
        result += html.mid(from, found.capturedStart() - from);
        // Looks in the same directory that build() gives the browser as its search path, so a
        // picture found here is one the browser can load. Without a dark file the original tag
        // stays.
        result += QFile::exists(QString::fromStdString((platform::foundation::Resources::directory() / dark.toStdString()).string()))
                      ? QStringLiteral("src=\"%1\"").arg(dark)
                      : found.captured(0);
        from = found.capturedEnd();
    }
    return result + html.mid(from);
}

} // namespace

void DocumentScreen::build()
{
    if (page_.loadLogLine)
        LUMITRA_DEBUG("%s", page_.loadLogLine);
    // The pages' pictures are looked up beside the page, in the resources.
    webView_->setSearchPaths({QString::fromStdString(platform::foundation::Resources::directory().string())});
    const auto text = platform::foundation::Resources::readFile(platform::foundation::Resources::localizedPath(page_.resource, "html"));
    // A page that can't be read leaves the browser empty.
    webView_->setHtml(text ? withSchemePictures(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())), palette_.scheme)
                           : QString());
}

void DocumentScreen::placeChildren()
{
    bar_->setGeometry(0, 0, width(), NavigationBar::kHeight);
    // Gives the page the height left under the bar, and none when the window is lower than the
    // bar.
    webView_->setGeometry(0, NavigationBar::kHeight, width(), std::max(0, height() - NavigationBar::kHeight));
}

} // namespace lumitra::app
