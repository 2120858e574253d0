#pragma once

#include "platform/ui/Palette.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lumitra::app {

// The note and the own labels of one measurement, in the detail view:
// a text field for the note, one line for the labels separated by commas,
// and "Save", which is offered once either differs from what is stored.
// What cannot be stored is named under the fields and not handed on.
class MeasurementNoteEditor final : public QWidget {
    Q_OBJECT
public:
    MeasurementNoteEditor(const platform::ui::Palette& palette, QWidget* parent);

    struct Elements {
        QPlainTextEdit* note = nullptr;
        QLineEdit* labels = nullptr;
        QPushButton* save = nullptr;
        QLabel* problem = nullptr;
    };
    const Elements& elements() const { return e_; }

    // The stored note and labels, as the fields show them unchanged.
    void showStored(const std::string& note, const std::vector<std::string>& customLabels);
    // The same after an edit elsewhere (the labels): what the user is typing stays.
    void storedMeanwhile(const std::string& note, const std::vector<std::string>& customLabels);
    bool hasChanges() const;
    // Hands on the fields' note and labels when they differ from what is
    // stored; false, with the problem shown, when they cannot be stored.
    bool save();

signals:
    void saved(const std::string& note, const std::vector<std::string>& customLabels);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldsEdited();

    Elements e_;
    std::string storedNote_;
    std::vector<std::string> storedLabels_;
};

} // namespace lumitra::app
