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

std::optional<std::string> QtFileChooser::choose(const Request& request)
{
    QWidget* parent = frontWindow_();
    const QString title = QString::fromStdString(request.title);
    const QString filter = QString::fromStdString(request.filter);
    const QString path =
        request.purpose == Request::Purpose::Save
            ? QFileDialog::getSaveFileName(parent, title,
                                           QDir::home().filePath(QString::fromStdString(request.suggestedName)), filter)
            : QFileDialog::getOpenFileName(parent, title, QDir::homePath(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

} // namespace lumitra::platform::ui
