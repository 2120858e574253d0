#pragma once

#include "platform/foundation/TimeAndPlace.h"
#include "platform/ui/Palette.h"

#include "history/HistoryStore.h"
#include "platform/mail/MailMessage.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "platform/ui/qt/ActionSheet.h"
#include "platform/ui/qt/ScreenController.h"

#include <QPointer>

#include <string>
#include <utility>
#include <vector>

class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QTimer;

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::platform::mail {
class MailComposer;
} // namespace lumitra::platform::mail

namespace lumitra::platform::ui {
class AlertPresenter;
class FileChooser;
} // namespace lumitra::platform::ui

namespace lumitra::app {



class NavigationBar;
class MeasurementDetailView;
class ResultsLabelsView;
class ResultsListModel;
class ResultsRow;
class UndoBar;

// The results list: every stored measurement, newest first. A tap on a row
// (or Enter) opens its detail over the list, whose Labels button opens the
// label pop-up for that record; rows are deleted by a swipe (or
// the context menu and the Delete key), from the pop-up, or several at
// once in edit mode, whose toolbar also mails the selected rows as text or
// as a CSV attachment. "Chart" opens the charts screen. Label changes are
// written to the store at once. A deletion is written only when its undo
// moment passes, another deletion begins or the screen closes, so a program
// killed meanwhile keeps the record rather than losing one the user took back.
class ResultsScreen final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 44;
    static constexpr int kUndoMilliseconds = 6000;

    // The history in `defaults`; mails go to `composer` (none: they are
    // offered to be saved); alerts go to `alerts` (none: only logged); files
    // to save to are chosen with `files`; the mails name the store page at
    // `storePageAddress`.
    ResultsScreen(history::UserDefaults& defaults, platform::mail::MailComposer* composer, platform::ui::AlertPresenter* alerts, platform::ui::FileChooser* files,
                  std::string storePageAddress, const platform::ui::Palette& palette,
        const platform::foundation::TimeAndPlace& at, QWidget* parent = nullptr);
    ~ResultsScreen() override;

    struct Elements {
        NavigationBar* navigationBar = nullptr;
        QPushButton* buttonClose = nullptr;
        QPushButton* buttonResultsEditAllOrNone = nullptr;
        QPushButton* buttonEdit = nullptr;
        QPushButton* buttonChart = nullptr;
        QListView* resultsTableView = nullptr;
        // Over the list while it has no rows.
        QLabel* labelEmpty = nullptr;
        ResultsLabelsView* resultsTableViewForLabels = nullptr;
        QWidget* dimView = nullptr;
        QWidget* resultsToolbar = nullptr;
        QPushButton* buttonTrash = nullptr;
        QPushButton* buttonShare = nullptr;
        // Shown while a deletion can be taken back.
        UndoBar* undoBar = nullptr;
        // One record's detail, over the list while it is open.
        MeasurementDetailView* detailView = nullptr;
    };
    const Elements& elements() const { return e_; }

    // State.
    const std::vector<history::MeasurementRecord>& data() const { return data_; }
    const std::vector<std::string>& labels() const { return labels_; }
    int resultsCurrentSelectedRow() const { return resultsCurrentSelectedRow_; }
    bool resultsEditIsShowingAll() const { return resultsEditIsShowingAll_; }
    bool isBottomToolbarShown() const { return isBottomToolbarShown_; }
    bool isEditing() const { return editing_; }
    bool isLabelPopupOpen() const { return labelPopupOpen_; }
    int swipedRow() const { return swipedRow_; }
    ResultsRow rowAt(int row) const;
    // The selected rows in list order.
    std::vector<int> selectedRows() const;
    platform::ui::ActionSheet* shareSheet() const { return shareSheet_.data(); }
    platform::ui::ActionSheet* fhirSheet() const { return fhirSheet_.data(); }

    // Lifecycle.
    void build() override;
    void aboutToShow(bool animated) override;
    void aboutToHide(bool animated) override;

    // Navigation.
    void buttonCloseTap();
    void showChart();

    // The detail of one record, and back to the list.
    void openDetail(int row);
    void closeDetail();
    // The detail's record takes this note and these own labels.
    void annotateDetail(const std::string& note, const std::vector<std::string>& customLabels);
    bool isDetailOpen() const { return detailRow_ >= 0; }
    int detailRow() const { return detailRow_; }

    // The label pop-up.
    void didSelectRow(int row);
    void tapLabelRow(int row);
    void tapDeleteRow();
    void clickCloseResultsLabelsView();
    void closeResultsLabelsView();

    // What the Edit menu acts on: the open detail's row, else the list's
    // current one; -1 for none (and in edit mode, where the selection counts).
    int chosenRow() const;
    bool canDeleteChosen() const;
    // Deletes the selected rows in edit mode, else the chosen row.
    void deleteChosen();
    // The label pop-up for the chosen row.
    void labelChosen();

    // Deleting one row as its swipe action does.
    void swipeRow(int row);
    void deleteFromSwipe(int row);
    QMenu* showRowMenu(int row, const QPoint& globalPosition);

    // Edit mode.
    void setEditing(bool editing, bool animated = true);
    void setRowSelected(int row, bool selected);
    void clickAllAndNone();
    void clickTrash();
    void clickShare();

    // Mail.
    void emailCSVResults();
    void emailRawResults();
    // The selected records as FHIR: offers a file or a mail.
    void shareFhirResults();
    void saveFhirResults();
    void emailFhirResults();

    // Deleting: the rows leave the list at once, the store when the undo
    // moment passes.
    bool isUndoOffered() const { return !pendingDeletion_.empty(); }
    // While the label sheet is open or a deletion can still be undone.
    bool isBusy() const override { return labelPopupOpen_ || isUndoOffered(); }
    // Close only where there is a screen to go back to; Chart only where
    // the charts are not shown beside.
    void navigationChanged() override;
    // What is stored now, unless the user is in the middle of something here.
    void storeChanged() override;
    const QTimer* undoTimer() const { return undoTimer_; }
    // Puts the deleted rows back where they were; the store never lost them.
    void undoDeletion();
    // Writes the deletion that waits, if any; false when the store refused
    // it (the list then shows what is stored).
    bool commitDeletion();

    // After an edit of the history: when it was not stored, says so and shows what is stored.
    void storeEdit(history::HistoryEdit outcome);

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    const platform::foundation::TimeAndPlace& at_;
    void buildElements();
    void updateBottomToolbar();
    void showBottomToolbar();
    void hideBottomToolbar();
    void moveBottomToolbar(double to);
    std::vector<bool> flagsOf(int row) const;
    std::vector<const history::MeasurementRecord*> selectedRecords() const;
    // The same as copies, for the FHIR export.
    std::vector<history::MeasurementRecord> selectedRecordCopies() const;
    void composeMail(platform::mail::MailMessage message);
    void fadeOutRows(const std::vector<int>& rows);
    bool handleListMouse(QEvent* event);
    void deleteRowsAt(std::vector<int> rows);
    // The stored history, newest first, less the deletion that waits.
    void showStored();

    history::HistoryStore history() const { return history::HistoryStore(defaults_); }

    history::UserDefaults& defaults_;
    platform::mail::MailComposer* composer_;
    platform::ui::AlertPresenter* alerts_;
    platform::ui::FileChooser* files_;
    std::string storePageAddress_;
    Elements e_;
    ResultsListModel* model_ = nullptr;
    std::vector<history::MeasurementRecord> data_;
    std::vector<std::string> labels_;
    int resultsCurrentSelectedRow_ = -1;
    int resultsCurrentSelectedIndexPath_ = -1;
    bool resultsEditIsShowingAll_ = false;
    bool isBottomToolbarShown_ = false;
    bool editing_ = false;
    bool labelPopupOpen_ = false;
    double toolbarShift_ = 0; // 0 out of sight .. 1 moved in
    int swipedRow_ = -1;
    int detailRow_ = -1;
    // A press on the list outside edit mode: where, on which row, and
    // whether it became a swipe.
    QPoint pressAt_;
    int pressRow_ = -1;
    bool pressing_ = false;
    bool pressSwiped_ = false;
    bool pressOnSwipeAction_ = false;
    QPointer<platform::ui::ActionSheet> shareSheet_;
    QPointer<platform::ui::ActionSheet> fhirSheet_;
    // Rows deleted but not yet written, with their rows before, in order.
    std::vector<std::pair<int, history::MeasurementRecord>> pendingDeletion_;
    QTimer* undoTimer_ = nullptr;
};

} // namespace lumitra::app
