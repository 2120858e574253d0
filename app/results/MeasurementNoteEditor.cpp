/*
 * Edits a measurement's note and own labels and checks them before handing them on. storedNote_
 * and storedLabels_ hold the last known stored state; hasChanges compares the fields with them,
 * which decides both whether the save button is enabled and whether save() has work to do. save()
 * runs the history checks, then either shows the refusal in words or takes the checked text as the
 * new stored state and emits saved. showStored replaces the fields, while storedMeanwhile keeps
 * what the user is typing.
 */
#include "app/results/MeasurementNoteEditor.h"

#include "app/shared/AppFonts.h"
#include "app/shared/ButtonStyle.h"
#include "history/MeasurementAnnotation.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/Translated.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumitra::app {
namespace {

QString text(const std::string& words) { return QString::fromStdString(words); }

QLabel* caption(const QString& words, const platform::ui::Palette& palette, QWidget* parent)
{
    auto* label = new QLabel(words, parent);
    label->setFont(AppFonts::medium(13));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette.textPrimary)));
    return label;
}

// The refusal in the app's words.
QString refusalText(const history::AnnotationRefusal& refusal)
{
    using history::AnnotationProblem;
    // The patterns arrive marked with N_, which only registers them for translation; _q translates
    // them here, when the refusal is worded.
    const auto label = [&](const char* pattern) { return _q(pattern).arg(text(refusal.subject)); };
    switch (refusal.problem) {
    case AnnotationProblem::NotUtf8: return _q("The text cannot be stored.");
    // An empty subject means the note itself holds the character; otherwise the subject is the
    // label that does.
    case AnnotationProblem::ControlCharacter:
        return refusal.subject.empty() ? _q("The note holds a character that cannot be stored.")
                                       : label(N_("The label \u201C%1\u201D holds a character that cannot be stored."));
    case AnnotationProblem::NoteTooLong:
        return _q("The note is longer than %1 characters.").arg(history::kNoteMaxCharacters);
    case AnnotationProblem::EmptyLabel: return _q("A label is empty.");
    case AnnotationProblem::LabelTooLong:
        return _q("The label \u201C%1\u201D is longer than %2 characters.")
            .arg(text(refusal.subject))
            .arg(history::kCustomLabelMaxCharacters);
    case AnnotationProblem::LabelHasComma: return label(N_("The label \u201C%1\u201D holds a comma."));
    case AnnotationProblem::SpecifiedLabel:
        return label(N_("The label \u201C%1\u201D is one of the labels: choose it with Labels."));
    case AnnotationProblem::RepeatedLabel: return label(N_("The label \u201C%1\u201D is given twice."));
    case AnnotationProblem::TooManyLabels:
        return _q("A measurement takes at most %1 labels of your own.").arg(history::kCustomLabelMaxCount);
    }
    // Reached only for a problem value that no case above names.
    return _q("The note or a label cannot be stored.");
}

} // namespace

MeasurementNoteEditor::MeasurementNoteEditor(const platform::ui::Palette& palette, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("measurementNoteEditor"));
    const QString field = QStringLiteral("%1 { color: %2; background: %3; border: 1px solid %4; border-radius: 6px;"
                                         " padding: 4px; selection-background-color: %5; }"
                                         " %1:focus { border: 2px solid %5; }");
    // All five values go into one arg() call, so %1 and %5 are filled in both places where they
    // occur, in a single pass.
    const auto fieldSheet = [&](const char* kind) {
        return field.arg(QLatin1String(kind), platform::ui::css(palette.textPrimary), platform::ui::css(palette.background),
                         platform::ui::css(palette.fieldBorder), platform::ui::css(palette.brand));
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    column->addWidget(caption(_q("Note"), palette, this));
    e_.note = new QPlainTextEdit(this);
    e_.note->setObjectName(QStringLiteral("detailNote"));
    e_.note->setFont(AppFonts::regular(14));
    e_.note->setStyleSheet(fieldSheet("QPlainTextEdit"));
    e_.note->setPlaceholderText(_q("How you felt, what you did before\u2026"));
    // Tab goes on to the labels, as everywhere else in the window.
    e_.note->setTabChangesFocus(true);
    e_.note->setFixedHeight(72);
    // Key presses for the note go through eventFilter before the text field can turn Return into a
    // line break.
    e_.note->installEventFilter(this);
    column->addWidget(e_.note);

    column->addWidget(caption(_q("Your own labels"), palette, this));
    e_.labels = new QLineEdit(this);
    e_.labels->setObjectName(QStringLiteral("detailOwnLabels"));
    e_.labels->setFont(AppFonts::regular(14));
    e_.labels->setStyleSheet(fieldSheet("QLineEdit"));
    e_.labels->setPlaceholderText(_q("Separated by commas: hike, after coffee"));
    column->addWidget(e_.labels);

    e_.problem = new QLabel(this);
    e_.problem->setObjectName(QStringLiteral("detailNoteProblem"));
    e_.problem->setWordWrap(true);
    e_.problem->setFont(AppFonts::regular(13));
    e_.problem->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette.brandText)));
    e_.problem->hide();
    column->addWidget(e_.problem);

    e_.save = new QPushButton(_q("Save note and labels"), this);
    e_.save->setObjectName(QStringLiteral("buttonDetailSaveNote"));
    e_.save->setFont(AppFonts::medium(14));
    e_.save->setStyleSheet(ButtonStyle::filled(palette, 6) +
                           QStringLiteral(" QPushButton { padding: 6px 14px; } QPushButton:disabled { background: %1; color: %2; }")
                               .arg(platform::ui::css(palette.divider), platform::ui::css(palette.textDisabled)));
    e_.save->setCursor(Qt::PointingHandCursor);
    e_.save->setAutoDefault(true);
    column->addWidget(e_.save, 0, Qt::AlignLeft);

    // The note's textChanged also fires when the program sets the text, which is why showStored
    // blocks it. The labels' textEdited reports only the user's typing, so setText needs no such
    // care.
    connect(e_.note, &QPlainTextEdit::textChanged, this, [this] { fieldsEdited(); });
    connect(e_.labels, &QLineEdit::textEdited, this, [this] { fieldsEdited(); });
    connect(e_.labels, &QLineEdit::returnPressed, this, [this] { save(); });
    connect(e_.save, &QPushButton::clicked, this, [this] { save(); });
    // Gives the save button its state before a record is shown.
    fieldsEdited();
}

// Makes the given texts both the content of the fields and the state that hasChanges compares
// with, and takes down a refusal on show. Typing not yet saved is lost.
void MeasurementNoteEditor::showStored(const std::string& note, const std::vector<std::string>& customLabels)
{
    storedNote_ = note;
    storedLabels_ = customLabels;
    {
        // Without the blocker, fieldsEdited would run while the labels field still holds its old
        // text against the new stored labels.
        const QSignalBlocker quiet(e_.note);
        e_.note->setPlainText(text(note));
    }
    e_.labels->setText(text(history::joinedLabelList(customLabels)));
    e_.problem->hide();
    fieldsEdited();
}

// With no edit pending the fields simply follow the store. Otherwise only the stored copies move
// on: if the user has typed "run, tired" over "run" and the stored note becomes "walk", the field
// keeps "run, tired" and still counts as changed. If the typed text equals the new stored one, the
// save button goes off.
void MeasurementNoteEditor::storedMeanwhile(const std::string& note, const std::vector<std::string>& customLabels)
{
    if (!hasChanges()) {
        showStored(note, customLabels);
        return;
    }
    storedNote_ = note;
    storedLabels_ = customLabels;
    fieldsEdited();
}

// The note is compared exactly, the labels as the list that splitLabelList makes of them, so
// typing that yields the same list is no change.
bool MeasurementNoteEditor::hasChanges() const
{
    return e_.note->toPlainText().toStdString() != storedNote_ ||
           history::splitLabelList(e_.labels->text().toStdString()) != storedLabels_;
}

// True means the user may leave: nothing was changed, or the checked text has been emitted. False
// keeps the fields as typed, with the problem shown beneath them.
bool MeasurementNoteEditor::save()
{
    if (!hasChanges())
        return true;
    history::AnnotationRefusal refusal{};
    const auto note = history::checkedNote(e_.note->toPlainText().toStdString(), refusal);
    // The labels are checked only once the note has passed, so the refusal describes the first
    // problem found and is not overwritten by a second.
    const auto labels = note ? history::checkedCustomLabels(history::splitLabelList(e_.labels->text().toStdString()), refusal)
                             : std::nullopt;
    if (!note || !labels) {
        e_.problem->setText(refusalText(refusal));
        e_.problem->show();
        return false;
    }
    // The fields as stored: without the blanks the store drops.
    showStored(*note, *labels);
    // Comes after showStored, so the checked text already counts as stored when a slot runs, and a
    // storedMeanwhile called from that slot compares with it.
    emit saved(*note, *labels);
    return true;
}

// Touches only the button: a refusal on show stays while the user types, until showStored takes it
// down.
void MeasurementNoteEditor::fieldsEdited()
{
    e_.save->setEnabled(hasChanges());
}

bool MeasurementNoteEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Return saves from inside the note, where Return is a line break.
    if (watched == e_.note && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the keypad's. Returning true swallows the key
        // press, so no line break is added, even when save() had nothing to do or refused the
        // text.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers().testFlag(Qt::ControlModifier)) {
            save();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumitra::app
