/*
 * Builds a row of checkable buttons and records which one is selected. A click arrives through the
 * button group, a change from code through setSelectedSegmentIndex(); both write selected_ and
 * then call restyle(), which draws the segments from that index. The click path alone emits
 * valueChanged, so a listener may set the index without setting off another signal.
 */
#include "platform/ui/qt/SegmentedControl.h"

#include "platform/ui/qt/QtPalette.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace lumitra::platform::ui {

// The palette is held by reference and read at each restyle, so it must outlive the control.
SegmentedControl::SegmentedControl(const QStringList& titles, QColor tint, const Palette& palette, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)), tint_(tint), palette_(palette)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    group_->setExclusive(true);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles[i], this);
        button->setObjectName(QStringLiteral("segment%1").arg(i));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        button->setMinimumHeight(29);
        group_->addButton(button, i);
        layout->addWidget(button);
        segments_.push_back(button);
    }
    // idClicked follows clicks, not setChecked(), which keeps the setter silent. A click on the
    // segment already selected still emits its index again.
    connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
        selected_ = index;
        restyle();
        emit valueChanged(index);
    });
    setSelectedSegmentIndex(0);
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // With no titles the constructor's own call with 0 ends here.
    if (index < 0 || index >= numberOfSegments())
        return;
    selected_ = index;
    segments_[static_cast<std::size_t>(index)]->setChecked(true);
    restyle();
}

void SegmentedControl::restyle()
{
    const QString tint = tint_.name();
    const int last = numberOfSegments() - 1;
    for (int i = 0; i <= last; ++i) {
        // With three segments the left and right radii are 5 and 0, 0 and 0, then 0 and 5; a lone
        // segment gets 5 and 5.
        const QString radius = QStringLiteral("border-top-left-radius: %1px; border-bottom-left-radius: %1px;"
                                              " border-top-right-radius: %2px; border-bottom-right-radius: %2px;")
                                   .arg(i == 0 ? 5 : 0)
                                   .arg(i == last ? 5 : 0);
        const bool on = i == selected_;
        segments_[static_cast<std::size_t>(i)]->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid %1; %2 %3 background: %4; color: %5; font-size: 13px;"
                           " padding: 4px 6px; }")
                .arg(tint, i == 0 ? QString() : QStringLiteral("border-left: none;"), radius,
                     on ? tint : css(palette_.background), on ? css(palette_.background) : tint));
    }
}

} // namespace lumitra::platform::ui
