/*
 * Shows one picture of the walk-through, chosen by pageIndex and scaled to the page. The index has
 * to be set between construction and build(), which loads the picture; each later resize loads it
 * again at the new size.
 */
#include "app/support/HealthHowtoPage.h"

#include "app/shared/ImageResources.h"
#include "app/shared/MainLayout.h"
#include "platform/ui/qt/ScreenNavigator.h"

#include <QLabel>

#include <algorithm>

namespace lumitra::app {

HealthHowtoPage::HealthHowtoPage(const platform::ui::Palette& colours, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(MainLayout::kHealthHowtoPage), parent), palette_(colours), howtoImage_(new QLabel(this))
{
    howtoImage_->setObjectName(QStringLiteral("howtoImage"));
    howtoImage_->setAlignment(Qt::AlignCenter);
}

QString HealthHowtoPage::imageNameForIndex(std::size_t index)
{
    // The index is unsigned, so a "not found" value of -1 arrives as a huge number and is caught
    // here too.
    if (index > 3)
        return {};
    return QStringLiteral("hkhowto_page%1.png").arg(index + 1);
}

void HealthHowtoPage::build() { showImage(); }

void HealthHowtoPage::showImage()
{
    const QString name = imageNameForIndex(pageIndex);
    if (name.isEmpty()) {
        howtoImage_->clear();
        return;
    }
    // The pictures are 2:3 portraits; fit the page's height.
    const int fit = width() > 0 && height() > 0 ? std::min(height() - 8, width() * 3 / 2) : 480;
    howtoImage_->setPixmap(ImageResources::image(name, std::max(1, fit), palette_.scheme));
}

void HealthHowtoPage::placeChildren()
{
    howtoImage_->setGeometry(rect());
    if (isBuilt())
        showImage();
}

} // namespace lumitra::app
