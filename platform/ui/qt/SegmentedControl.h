#pragma once

#include "platform/ui/Palette.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QPushButton;

namespace lumitra::platform::ui {

// A row of exclusive segments in the tint colour: the selected one filled,
// the others outlined. Tapping a segment selects it and emits valueChanged.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    SegmentedControl(const QStringList& titles, QColor tint, const Palette& palette, QWidget* parent = nullptr);

    int selectedSegmentIndex() const { return selected_; }
    // Without valueChanged, as setting it in code does on the phone.
    void setSelectedSegmentIndex(int index);
    int numberOfSegments() const { return static_cast<int>(segments_.size()); }
    QPushButton* segment(int index) const { return segments_.at(static_cast<std::size_t>(index)); }

signals:
    void valueChanged(int index);

private:
    void restyle();

    std::vector<QPushButton*> segments_;
    QButtonGroup* group_;
    QColor tint_;
    const Palette& palette_;
    int selected_ = 0;
};

} // namespace lumitra::platform::ui
