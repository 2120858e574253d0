/*
 * Asks for a path with the desktop's open or save dialog and returns it with the index of the
 * chosen filter. The call blocks until the dialog closes, and a cancelled dialog gives nullopt.
 */
#include "platform/ui/qt/QtFileChooser.h"

#include "platform/ui/qt/QtAlertPresenter.h"

#include <QDir>
#include <QFileDialog>

namespace lumitra::platform::ui {

QtFileChooser::QtFileChooser(std::function<QWidget*()> frontWindow)
    : frontWindow_(frontWindow ? std::move(frontWindow)
                               : std::function<QWidget*()>(&QtAlertPresenter::defaultFrontWindow))
{
}

std::optional<FileChooser::Choice> QtFileChooser::choose(const Request& request)
{
    QWidget* parent = frontWindow_();
    const QString title = QString::fromStdString(request.title);
    const QString filter = QString::fromStdString(request.filter);
    QString chosenFilter;
    const QString path =
        request.purpose == Request::Purpose::Save
            ? QFileDialog::getSaveFileName(parent, title,
                                           QDir::home().filePath(QString::fromStdString(request.suggestedName)), filter,
                                           &chosenFilter)
            : QFileDialog::getOpenFileName(parent, title, QDir::homePath(), filter, &chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    // Qt reports the chosen filter as text, so its place is found in the split list: choosing "B"
    // from "A;;B" gives 1. Text that matches no entry counts as 0.
    const qsizetype index = filter.split(QStringLiteral(";;")).indexOf(chosenFilter);
    return Choice{path.toStdString(), index < 0 ? 0 : static_cast<std::size_t>(index)};
}

} // namespace lumitra::platform::ui
