#pragma once

#include "health/HealthStoreWriter.h"

#include <QObject>

namespace lumitra::app {

class Appearance;

// The navigation bars' tint around the health permission question: the
// system's colours while it is asked, the white tint again once it is
// answered. Told from any thread, applied on the GUI thread (create it there).
class HealthQuestionTint final {
public:
    explicit HealthQuestionTint(Appearance& appearance);
    void follow(health::HealthStoreWriter::PermissionQuestion question);

private:
    Appearance& appearance_;
    QObject context_; // lives on the GUI thread
};

} // namespace lumitra::app
