#pragma once

#include "platform/ui/Palette.h"

#include <QAbstractButton>

namespace lumitra::app {

// An on/off switch in the phone's style: a rounded track, green when on,
// with a white knob.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const platform::ui::Palette& palette, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::ui::Palette& palette_;
};

} // namespace lumitra::app
