#pragma once

#include "health/HealthStoreWriter.h"

#include <QObject>

namespace lumitra {

// The navigation bars' tint around the health permission question: the
// system's colours while it is asked, the white tint again once it is
// answered. Told from any thread, applied on the GUI thread (create it there).
class HealthQuestionTint final {
public:
    HealthQuestionTint();
    void follow(health::HealthStoreWriter::PermissionQuestion question);

private:
    QObject context_; // lives on the GUI thread
};

} // namespace lumitra
