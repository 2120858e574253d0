#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace lumitra::FileChooser {

struct Request {
    enum class Purpose { Open, Save } purpose = Purpose::Open;
    QString title;
    QString suggestedName; // for Save: the file name offered, in the home folder
    QString filter;        // "FHIR (*.json)"; empty: every file
};

// The file the user chose; nullopt when they cancelled.
std::optional<QString> choose(QWidget* parent, const Request& request);

// Tests answer the dialogs themselves; nullptr brings back the desktop's own.
using Chooser = std::function<std::optional<QString>(const Request& request)>;
void setChooser(Chooser chooser);

} // namespace lumitra::FileChooser
