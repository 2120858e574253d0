#include "platform/ui/qt/QtAlertPresenter.h"

#include "platform/ui/qt/AlertPopup.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace lumitra {

QtAlertPresenter::QtAlertPresenter(std::function<QWidget*()> frontWindow)
    : frontWindow_(frontWindow ? std::move(frontWindow) : std::function<QWidget*()>(&QtAlertPresenter::defaultFrontWindow))
{
}

QWidget* QtAlertPresenter::defaultFrontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !qobject_cast<QMessageBox*>(widget))
            return widget;
    return nullptr;
}

void QtAlertPresenter::showOkAlert(const std::string& message, const std::string& title)
{
    QWidget* parent = frontWindow_();
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(title.empty() ? QApplication::applicationDisplayName() : QString::fromStdString(title));
    if (title.empty()) {
        box->setText(QString::fromStdString(message));
    } else {
        box->setText(QStringLiteral("<b>%1</b>").arg(QString::fromStdString(title).toHtmlEscaped()));
        box->setInformativeText(QString::fromStdString(message));
    }
    auto* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    okAlert_ = box;
    box->open();
}

void QtAlertPresenter::showPopup(PopupRequest request)
{
    popups_.push_back(AlertPopup::present(std::move(request), frontWindow_()));
}

std::vector<AlertPopup*> QtAlertPresenter::openPopups() const
{
    std::vector<AlertPopup*> open;
    std::erase_if(popups_, [](const QPointer<AlertPopup>& popup) { return popup.isNull(); });
    for (const auto& popup : popups_)
        if (!popup->isFinished())
            open.push_back(popup.data());
    return open;
}

} // namespace lumitra
