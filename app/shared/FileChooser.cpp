/*
 * Asks for a file path through a replaceable chooser, or through Qt's file dialogs when none is
 * set. The chooser is one process-wide std::function; an empty one selects the dialogs.
 */
#include "app/shared/FileChooser.h"

#include <QDir>
#include <QFileDialog>

namespace lumitra::FileChooser {
namespace {
Chooser& installed()
{
    static Chooser chooser;
    return chooser;
}
} // namespace

std::optional<QString> choose(QWidget* parent, const Request& request)
{
    if (installed())
        return installed()(request);
    const QString path = request.purpose == Request::Purpose::Save
                             ? QFileDialog::getSaveFileName(parent, request.title,
                                                            QDir::home().filePath(request.suggestedName), request.filter)
                             : QFileDialog::getOpenFileName(parent, request.title, QDir::homePath(), request.filter);
    // Qt's dialogs report a cancel as an empty string.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void setChooser(Chooser chooser) { installed() = std::move(chooser); }

} // namespace lumitra::FileChooser
