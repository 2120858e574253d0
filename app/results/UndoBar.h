#pragma once

#include "platform/ui/Palette.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace lumitra::app {

// The bar that says what was just deleted and offers to take it back.
class UndoBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit UndoBar(const platform::ui::Palette& palette, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QLabel* messageLabel() const { return message_; }
    QPushButton* undoButton() const { return undo_; }

signals:
    void undoTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    QLabel* message_;
    QPushButton* undo_;
};

} // namespace lumitra::app
