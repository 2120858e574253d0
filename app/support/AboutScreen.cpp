/*
 * Shows the application's icon, name, version, a short description and a link to its web site. The
 * constructor makes the widgets and sets their fonts and colours, build() fills in the version,
 * the link text and the icon, and placeChildren() sets them in a centred column under the bar. The
 * address is kept in full for opening, while the link shows a shortened form. The opener and the
 * palette are not owned and must outlive the screen.
 */
#include "app/support/AboutScreen.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/shared/ImageResources.h"
#include "app/support/InfoScreenNames.h"
#include "app/shared/NavigationBar.h"
#include "app/shared/ScreenPresentation.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "app/shared/Translated.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace lumitra::app {
namespace {
// The width of the column that the positions in placeChildren() are worked out for, not of the
// window.
constexpr int kCanvasWidth = 375;
constexpr int kIconSize = 112;
} // namespace

// The bar is built from the palette_ member, which works because palette_ is declared before bar_:
// members are initialised in the order of their declaration.
AboutScreen::AboutScreen(platform::ui::UrlOpener* opener, std::string shortVersion, std::string webSiteAddress,
                         const platform::ui::Palette& colours, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(kIdentifier), parent), palette_(colours), opener_(opener),
      webSiteAddress_(std::move(webSiteAddress)), shortVersion_(std::move(shortVersion)),
      bar_(new NavigationBar(_q("About"), palette_, this)),
      icon_(new QLabel(this)), name_(new QLabel(QStringLiteral("Lumitra"), this)), version_(new QLabel(this)),
      blurb_(new QLabel(this)), link_(new QPushButton(this))
{
    connect(bar_->setLeftButton(_q("\u2039 Back")), &QPushButton::clicked, this,
            [this] { ScreenPresentation::close(*this); });
    icon_->setAlignment(Qt::AlignCenter);
    name_->setFont(AppFonts::medium(26));
    name_->setAlignment(Qt::AlignCenter);
    name_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textPrimary)));
    version_->setObjectName(QStringLiteral("versionLabel"));
    version_->setFont(AppFonts::regular(15));
    version_->setAlignment(Qt::AlignCenter);
    version_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textSecondary)));
    blurb_->setText(_q("Heart rate and SpO2 from a fingertip on the camera.\n"
                                   "A tool for sports users, not a medical device.\n\n"
                                   "Free software under the GNU GPL, version 3 or later."));
    blurb_->setFont(AppFonts::light(15));
    blurb_->setAlignment(Qt::AlignCenter);
    blurb_->setWordWrap(true);
    blurb_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textBody)));
    link_->setObjectName(QStringLiteral("linkButton"));
    link_->setFont(AppFonts::medium(16));
    link_->setCursor(Qt::PointingHandCursor);
    link_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }"
                                        " QPushButton:pressed { color: %2; }")
                         .arg(platform::ui::css(palette_.brandText), platform::ui::css(palette_.brandPressed)));
    connect(link_, &QPushButton::clicked, this, [this] { clickLink(); });
}

void AboutScreen::build()
{
    version_->setText(_q("Version %1").arg(QString::fromStdString(shortVersion_)));
    // A copy, because remove() changes the string in place and clickLink() still needs the address
    // with its scheme.
    QString site = QString::fromStdString(webSiteAddress_);
    link_->setText(site.remove(QStringLiteral("https://")).remove(QStringLiteral("http://")));
    icon_->setPixmap(ImageResources::appIcon(kIconSize));
}

void AboutScreen::clickLink() { platform::ui::openUrl(opener_, webSiteAddress_); }

void AboutScreen::placeChildren()
{
    // Centres the column: a width of 800 gives ox = 212, and the icon starts at 212 + 131 = 343.
    // In a window narrower than 375 ox turns negative and the column is cut on both sides. The
    // vertical positions are fixed, and the link ends at 540, so a lower window cuts off the end.
    const int ox = (width() - kCanvasWidth) / 2;
    bar_->setGeometry(0, 0, width(), NavigationBar::kHeight);
    icon_->setGeometry(ox + (kCanvasWidth - kIconSize) / 2, 118, kIconSize, kIconSize);
    name_->setGeometry(ox, 246, kCanvasWidth, 36);
    version_->setGeometry(ox, 284, kCanvasWidth, 22);
    blurb_->setGeometry(ox + 24, 326, kCanvasWidth - 48, 160);
    link_->setGeometry(ox + 40, 500, kCanvasWidth - 80, 40);
}

void AboutScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole window, including the margins beside the column; the labels set no
    // background of their own.
    painter.fillRect(rect(), platform::ui::qColour(palette_.background));
}

} // namespace lumitra::app
