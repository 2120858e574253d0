#pragma once

#include "platform/ui/Palette.h"

namespace lumitra::platform::ui {

// The colour scheme one run draws in: light until its wiring chooses, and
// changed when the desktop's changes. The run's context owns it; what lives
// across a change (presenters, windows, the workspace) keeps a reference and
// asks it when it draws, what is built anew takes the palette when built.
class ColourSchemeInUse {
public:
    const Palette& palette() const { return *palette_; }
    ColourScheme scheme() const { return palette_->scheme; }
    void use(ColourScheme scheme) { palette_ = &Palette::of(scheme); }

private:
    const Palette* palette_ = &Palette::light();
};

} // namespace lumitra::platform::ui
