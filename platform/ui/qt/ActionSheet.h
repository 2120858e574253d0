#pragma once

#include "platform/ui/Palette.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QFrame;
class QPushButton;

namespace lumitra::platform::ui {

// A sheet of titled actions rising from the bottom of a window, over a
// shaded background. Actions keep their order; a cancel-style action sits
// apart below the others. Every action closes the sheet first and then
// runs its handler. A tap outside the actions runs the cancel action when
// there is one and does nothing otherwise; Escape runs the cancel action or
// just closes the sheet. The keyboard goes round the actions (Tab, the
// arrows; Space or Return chooses) and back to where it was when it closes.
class ActionSheet : public QWidget {
    Q_OBJECT
public:
    enum class Style { Default, Cancel, Destructive };
    struct Action {
        QString title;
        Style style = Style::Default;
        std::function<void()> handler;
    };

    // Shown over `host`'s window. An empty title and message show no header.
    static ActionSheet* present(QWidget* host, const QString& title, const QString& message,
                                std::vector<Action> actions, QColor tint, const Palette& palette);

    const QString& title() const { return title_; }
    const std::vector<Action>& actions() const { return actions_; }
    QColor tint() const { return tint_; }
    // The button of each action, in action order.
    const std::vector<QPushButton*>& buttons() const { return buttons_; }

    // As the user's tap on action `index` does.
    void choose(std::size_t index);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    ActionSheet(QWidget* host, QString title, QString message, std::vector<Action> actions, QColor tint, const Palette& palette);
    void build();
    void place();
    void close(std::function<void()> then);

    QPointer<QWidget> host_;
    QPointer<QWidget> returnFocus_;
    QString title_;
    QString message_;
    std::vector<Action> actions_;
    QColor tint_;
    const Palette& palette_;
    QFrame* group_ = nullptr;
    QFrame* cancelGroup_ = nullptr;
    std::vector<QPushButton*> buttons_;
    bool closed_ = false;
};

} // namespace lumitra::platform::ui
