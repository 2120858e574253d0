#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/ui/qt/ScreenController.h"

#include <QLabel>
#include <QPointer>

#include <vector>

class QPushButton;
class QScrollArea;

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::app {


class NavigationBar;

// The options screen: a grouped list for feedback, what's new, the
// introduction and the other information pages, rating, invitations, the
// social page, the user's own e-mail address, and the user's data: import,
// backup and restore.
class OptionsScreen final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "TableViewController";

    // On the run's context: its defaults, its data folder and its presenters.
    explicit OptionsScreen(lifecycle::AppContext& context, QWidget* parent = nullptr);

    // One row of the list. `screen` names the information page that the
    // layout opens from the row; the screen itself does nothing for it.
    struct Row {
        QString title;
        QString subtitle;
        const char* screen = nullptr;
    };
    struct Section {
        QString header;
        std::vector<Row> rows;
    };
    static const std::vector<Section>& sections();

    void build() override;
    void aboutToShow(bool animated) override;

    // The screen's own part of a tap on a row.
    void selectRow(int section, int row);
    // A tap as the user makes it: the screen's part, then the page the
    // layout attaches to the row.
    void tapRow(int section, int row);

    void addEmailEditButton();
    // The address pop-up, as the row's edit button opens it.
    void askForEmail();
    void feedback();
    void inviteFriends();
    void rateMyApp();
    void importHistory();
    void backUp();
    void restore();
    static void tellMailOutcome(platform::mail::MailComposeResult result, const std::string& error);
    void buttonCloseTap();

    QWidget* emailRow() const { return emailRow_; }
    QLabel* labelEmailTitle() const { return labelEmailTitle_; }
    QLabel* labelEmailSubTitle() const { return labelEmailSubTitle_; }
    QPushButton* emailEditButton() const { return editButton_; }
    QWidget* rowWidget(int section, int row) const;
    NavigationBar* navigationBar() const { return bar_; }

protected:
    void placeChildren() override;

private:
    void buildList();
    void compose(platform::mail::MailMessage mail);

    lifecycle::AppContext& context_;
    NavigationBar* bar_;
    QScrollArea* scroll_ = nullptr;
    std::vector<std::vector<QWidget*>> rowWidgets_;
    QPointer<QWidget> emailRow_;
    QPointer<QLabel> labelEmailTitle_;
    QPointer<QLabel> labelEmailSubTitle_;
    QPushButton* editButton_ = nullptr;
};

} // namespace lumitra::app
