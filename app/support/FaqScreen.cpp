/*
 * Shows the FAQ list as a scrolling column of rows under a navigation bar. The constructor makes
 * the empty column, build() parses the list into entries, and fillRows() turns each entry into a
 * row. The list and the palette are held by reference, so both have to outlive the screen, and the
 * list is not read before build().
 */
#include "app/support/FaqScreen.h"

#include "platform/ui/qt/QtPalette.h"

#include "app/support/FaqRow.h"
#include "app/shared/MainLayout.h"
#include "app/shared/NavigationBar.h"
#include "app/shared/ScreenPresentation.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "app/shared/Translated.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumitra::app {

FaqScreen::FaqScreen(const std::optional<nlohmann::json>& list, const platform::ui::Palette& colours, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(kIdentifier), parent), palette_(colours), list_(list), bar_(new NavigationBar(_q("FAQ"), palette_, this)),
      tableView_(new QScrollArea(this))
{
    connect(bar_->setRightButton(_q("Done")), &QPushButton::clicked, this, [this] { buttonTappedDone(); });
    tableView_->setObjectName(QStringLiteral("faqList"));
    tableView_->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so long answers wrap and make their row taller
    // instead of running off sideways.
    tableView_->setWidgetResizable(true);
    tableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("faqContent"));
    content->setStyleSheet(QStringLiteral("#faqContent { background: %1; }").arg(platform::ui::css(palette_.background)));
    rows_ = new QVBoxLayout(content);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // The stretch stays the last item and takes the spare height, which keeps a short list packed
    // at the top.
    rows_->addStretch(1);
    tableView_->setWidget(content);
    // The keyboard pages through the answers.
    tableView_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(tableView_);
}

void FaqScreen::build()
{
    faqs_ = support::faqEntriesOf(list_);
    fillRows();
}

void FaqScreen::fillRows()
{
    // Deleting a row also takes it out of the layout and the content widget, so a second call
    // starts from the stretch alone and does not double the list.
    for (FaqRow* row : faqRows_)
        delete row;
    faqRows_.clear();
    for (const support::FaqEntry& entry : faqs_) {
        auto* row = new FaqRow(palette_, tableView_->widget());
        row->labelTitle()->setText(QString::fromStdString(entry.title));
        row->labelSubTitle()->setText(QString::fromStdString(entry.text));
        // The index is the number of rows already placed, so the first goes in at 0, the second at
        // 1, and the stretch is pushed down each time.
        rows_->insertWidget(static_cast<int>(faqRows_.size()), row);
        faqRows_.push_back(row);
    }
}

FaqRow* FaqScreen::rowAt(int row) const
{
    // An index outside the list, negative ones included, gives null, and so does any index before
    // build().
    return row >= 0 && row < static_cast<int>(faqRows_.size()) ? faqRows_[row] : nullptr;
}

void FaqScreen::buttonTappedDone() { ScreenPresentation::close(*this); }

void FaqScreen::placeChildren()
{
    bar_->setGeometry(0, 0, width(), NavigationBar::kHeight);
    // The height is held at zero when the screen is shorter than the bar, as it can be before its
    // first real resize.
    tableView_->setGeometry(0, NavigationBar::kHeight, width(), std::max(0, height() - NavigationBar::kHeight));
}

void FaqScreen::present(platform::ui::ScreenController& from) { ScreenPresentation::presentModally(from, MainLayout::kFaqScreen); }

} // namespace lumitra::app
