#pragma once

#include "platform/ui/AlertPresenter.h"
#include "platform/ui/Palette.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVariantAnimation;

namespace lumitra::platform::ui {

// A styled pop-up over a window: a card with a round icon in the style's
// colour, a title, a subtitle, an optional text field, the extra buttons
// and the close button, above a shaded background. Waiting pop-ups have no
// close button and show a spinner; a pop-up with a duration closes itself
// when it has passed. onDismiss runs once the pop-up has gone, however it
// was closed.
//
// Animation kinds: 0 none, 1 fade, 2 slide from the top (showing) or to
// the bottom (hiding). Background kinds: 0 clear, 1 shaded, 2 dark.
class AlertPopup : public QWidget {
    Q_OBJECT
public:
    // Shows the pop-up over `host` (its window is used); without a host the
    // pop-up is a window of its own. It is drawn in `palette`.
    static AlertPopup* present(PopupRequest request, const Palette& palette, QWidget* host);

    const PopupRequest& request() const { return request_; }
    PopupKind kind() const { return request_.kind; }

    // Closes with the hide animation, then runs onDismiss. Safe to call
    // more than once.
    void dismiss();
    bool isDismissing() const { return dismissing_; }
    // Gone from the screen; onDismiss has run or is running.
    bool isFinished() const { return finished_; }

    QFrame* card() const { return card_; }
    QLineEdit* textField() const { return field_; }
    QLineEdit* copyableField() const { return copyable_; }
    QPushButton* closeButton() const { return close_; }
    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

    QColor customColor() const;

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AlertPopup(PopupRequest request, const Palette& palette, QWidget* host);
    void build();
    void placeCard();
    void updateValidation();
    void runButton(std::size_t index);
    void animate(bool showing);
    void finishDismiss();

    PopupRequest request_;
    const Palette& palette_;
    QPointer<QWidget> host_;
    // Where the keyboard was before the pop-up took it, and goes back to.
    QPointer<QWidget> returnFocus_;
    QFrame* card_ = nullptr;
    QWidget* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLineEdit* field_ = nullptr;
    QLineEdit* copyable_ = nullptr;
    QPushButton* close_ = nullptr;
    std::vector<QPushButton*> buttons_;
    QTimer* lifetime_ = nullptr;
    // Deletes itself when it stops; the guard turns null then.
    QPointer<QVariantAnimation> transition_;
    double shown_ = 0.0; // 0 hidden .. 1 fully shown
    bool dismissing_ = false;
    bool finished_ = false;
};

} // namespace lumitra::platform::ui
