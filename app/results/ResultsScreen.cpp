/*
 * Shows the measurement history as a list and carries out what the user does with it: opening a
 * record, labelling, annotating, deleting and sharing. data_ holds the records in the reverse of
 * the stored order, and the detail and the label pop-up refer to them by row number. An edit
 * changes the list first and the store second; storeEdit() reads the store again if the change was
 * not taken. A deletion waits in pendingDeletion_ until the undo timer, a further deletion or
 * leaving the screen makes commitDeletion() write it. The constructor makes the widgets, and
 * build() fills and resets them.
 */
#include "app/results/ResultsScreen.h"

#include "app/shared/MailFallback.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/results/ResultsRow.h"
#include "app/shared/MainLayout.h"
#include "app/shared/NavigationBar.h"
#include "app/results/ResultsIcons.h"
#include "app/results/MeasurementDetailView.h"
#include "app/results/ResultsLabelsView.h"
#include "app/results/ResultsListModel.h"
#include "app/results/UndoBar.h"
#include "exchange/ExportFile.h"
#include "exchange/FhirExport.h"
#include "exchange/FhirMail.h"
#include "history/DeviceDateFormatter.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "history/ResultsMail.h"
#include "history/UserDefaults.h"
#include "platform/ui/AlertHelpers.h"
#include "platform/ui/FileChooser.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceLocale.h"
#include "platform/foundation/Log.h"
#include "platform/ui/qt/ActionSheet.h"
#include "platform/ui/qt/AnimatedElement.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "platform/ui/qt/ViewAnimation.h"
#include "support/MailAvailability.h"
#include "app/shared/Translated.h"
#include "app/shared/LabelWords.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace lumitra::app {
namespace {

constexpr double kFadeSeconds = 0.5;
constexpr double kToolbarSeconds = 0.5;
constexpr int kSwipeThreshold = 24;
constexpr int kLabelListWidth = 300;

// Paints the rows as ResultsRow shows them.
class HistoryCellDelegate : public QStyledItemDelegate {
public:
    HistoryCellDelegate(const ResultsListModel& model, const ResultsScreen& screen, const platform::ui::Palette& palette, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), screen_(screen), palette_(palette)
    {
    }

    // The swipe and edit states come from the screen and not from the style option, so the list
    // does not notice when they change. Whoever changes them has to update the viewport, as
    // swipeRow() and setEditing() do.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ResultsRow::State state;
        state.editing = screen_.isEditing();
        state.selected = option.state.testFlag(QStyle::State_Selected);
        state.hovered = option.state.testFlag(QStyle::State_MouseOver) && !state.editing;
        // The current row is framed only while the list has the keyboard.
        state.focused = option.state.testFlag(QStyle::State_HasFocus);
        state.swiped = screen_.swipedRow() == index.row();
        state.widestDate = model_.widestDate();
        model_.rowAt(index.row()).paint(*painter, option.rect, state, palette_);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), ResultsRow::kHeight);
    }

private:
    const ResultsListModel& model_;
    const ResultsScreen& screen_;
    const platform::ui::Palette& palette_;
};

// The shade behind the label pop-up: black at half opacity, faded as a
// whole. A touch on it reaches the screen.
class DimView : public QWidget {
public:
    DimView(const platform::ui::Palette& palette, QWidget* parent) : QWidget(parent), palette_(palette) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), platform::ui::qColour(palette_.scrim));
    }
    // An ignored press goes on to the parent widget, so ResultsScreen::mousePressEvent() gets it
    // and closes the pop-up.
    void mousePressEvent(QMouseEvent* event) override { event->ignore(); }

private:
    const platform::ui::Palette& palette_;
};

void logMailResult(platform::mail::MailComposeResult result, const std::string& error)
{
    switch (result) {
    case platform::mail::MailComposeResult::Cancelled: LUMITRA_DEBUG("Mail cancelled"); break;
    case platform::mail::MailComposeResult::Saved: LUMITRA_DEBUG("Mail saved"); break;
    case platform::mail::MailComposeResult::Sent: LUMITRA_DEBUG("Mail sent"); break;
    case platform::mail::MailComposeResult::Failed: LUMITRA_WARNING("Mail sent failure: %s", error.c_str()); break;
    }
}

} // namespace

ResultsScreen::ResultsScreen(history::UserDefaults& defaults, platform::mail::MailComposer* composer, platform::ui::AlertPresenter* alerts,
                             platform::ui::FileChooser* files, std::string storePageAddress, const platform::ui::Palette& colours,
    const platform::foundation::TimeAndPlace& at, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(MainLayout::kResultsScreen), parent), palette_(colours), at_(at), defaults_(defaults),
      composer_(composer), alerts_(alerts), files_(files), storePageAddress_(std::move(storePageAddress))
{
    setFocusPolicy(Qt::StrongFocus);
    // The label words have to be there before buildElements(), which passes them to the pop-up's
    // constructor.
    for (int label = 0; label < history::kLabelCount; ++label)
        labels_.push_back(labelWord(label).toStdString());
    buildElements();
}

ResultsScreen::~ResultsScreen()
{
    // Closing the application ends the undo moment too.
    if (isUndoOffered())
        commitDeletion();
}

// Runs once, from the constructor. The widgets are children of this screen or of one another, so
// Qt deletes them with it; their places come from placeChildren() and their starting state from
// build().
void ResultsScreen::buildElements()
{
    e_.navigationBar = new NavigationBar(_q("Results"), palette_, this);
    e_.buttonClose = e_.navigationBar->addLeftButton(_q("Close"), QStringLiteral("buttonClose"));
    e_.buttonResultsEditAllOrNone =
        e_.navigationBar->addLeftButton(_q("All"), QStringLiteral("buttonResultsEditAllOrNone"));
    e_.buttonResultsEditAllOrNone->hide();
    e_.buttonEdit = e_.navigationBar->addRightButton(_q("Edit"), QStringLiteral("buttonEdit"));
    e_.buttonChart = e_.navigationBar->addRightButton(_q("Chart"), QStringLiteral("buttonChart"));
    connect(e_.buttonClose, &QPushButton::clicked, this, [this] { buttonCloseTap(); });
    connect(e_.buttonResultsEditAllOrNone, &QPushButton::clicked, this, [this] { clickAllAndNone(); });
    connect(e_.buttonEdit, &QPushButton::clicked, this, [this] { setEditing(!editing_, true); });
    connect(e_.buttonChart, &QPushButton::clicked, this, [this] { showChart(); });

    e_.resultsTableView = new QListView(this);
    e_.resultsTableView->setObjectName(QStringLiteral("resultsTableView"));
    e_.resultsTableView->setProperty("tag", 0);
    e_.resultsTableView->setFrameShape(QFrame::NoFrame);
    e_.resultsTableView->setUniformItemSizes(true);
    e_.resultsTableView->setMouseTracking(true);
    e_.resultsTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    e_.resultsTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e_.resultsTableView->setSelectionMode(QAbstractItemView::NoSelection);
    e_.resultsTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    e_.resultsTableView->setStyleSheet(QStringLiteral(
        "QListView { background: %2; }"
        " QScrollBar:vertical { width: 5px; background: transparent; margin: 2px 1px 2px 0; }"
        " QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 30px; }"
        " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
                                              .arg(platform::ui::css(palette_.shadow.withAlpha(90)), platform::ui::css(palette_.background)));
    // The order matters from here: the delegate takes a reference to the model, and setModel()
    // gives the list a new selection model, so the selectionChanged connection below has to come
    // after it.
    model_ = new ResultsListModel(data_, at_, this);
    e_.resultsTableView->setModel(model_);
    e_.labelEmpty = new QLabel(_q("No measurements yet.\nEach finished measurement appears here."), this);
    e_.labelEmpty->setObjectName(QStringLiteral("labelEmpty"));
    e_.labelEmpty->setAlignment(Qt::AlignCenter);
    e_.labelEmpty->setWordWrap(true);
    e_.labelEmpty->setFont(AppFonts::regular(15));
    e_.labelEmpty->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textSecondary)));
    e_.labelEmpty->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Tied to the model's signals, so deletion, undo and reading the store keep the hint right
    // without further calls. The direct call below sets the first state, before a signal has been
    // sent.
    const auto showWhetherEmpty = [this] { e_.labelEmpty->setVisible(model_->rowCount() == 0); };
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, signal, this, showWhetherEmpty);
    connect(model_, &QAbstractItemModel::modelReset, this, showWhetherEmpty);
    showWhetherEmpty();
    e_.resultsTableView->setItemDelegate(new HistoryCellDelegate(*model_, *this, palette_, e_.resultsTableView));
    // Mouse events arrive at the viewport and key presses at the list itself, so eventFilter() has
    // to watch both.
    e_.resultsTableView->viewport()->installEventFilter(this);
    e_.resultsTableView->installEventFilter(this);
    // Outside edit mode the signal is passed over: setEditing(false) clears the selection after
    // editing_ has changed and settles the toolbar itself at its end.
    connect(e_.resultsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (editing_)
            updateBottomToolbar();
    });
    connect(e_.resultsTableView, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = e_.resultsTableView->indexAt(at);
        if (index.isValid())
            showRowMenu(index.row(), e_.resultsTableView->viewport()->mapToGlobal(at));
    });

    e_.resultsToolbar = new QWidget(this);
    e_.resultsToolbar->setObjectName(QStringLiteral("resultsToolbar"));
    e_.resultsToolbar->setAutoFillBackground(true);
    e_.resultsToolbar->setStyleSheet(QStringLiteral("#resultsToolbar { background: %1;"
                                                    " border-top: 1px solid %2; }").arg(platform::ui::css(palette_.barBackground), platform::ui::css(palette_.divider)));
    auto makeToolButton = [this](const QString& name, const QIcon& icon, const QString& tip) {
        auto* button = new QPushButton(e_.resultsToolbar);
        button->setObjectName(name);
        button->setIcon(icon);
        button->setIconSize(QSize(26, 26));
        button->setToolTip(tip);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        return button;
    };
    e_.buttonTrash = makeToolButton(QStringLiteral("buttonTrash"), ResultsIcons::trash(platform::ui::qColour(palette_.brandText), 26),
                                    _q("Delete the selected measurements"));
    e_.buttonShare = makeToolButton(QStringLiteral("buttonShare"), ResultsIcons::share(platform::ui::qColour(palette_.brandText), 26),
                                    _q("Mail the selected measurements"));
    connect(e_.buttonTrash, &QPushButton::clicked, this, [this] { clickTrash(); });
    connect(e_.buttonShare, &QPushButton::clicked, this, [this] { clickShare(); });

    e_.undoBar = new UndoBar(palette_, this);
    e_.undoBar->hide();
    connect(e_.undoBar, &UndoBar::undoTapped, this, [this] { undoDeletion(); });
    // Works while the keyboard is on this screen or a widget within it. Without a pending deletion
    // undoDeletion() returns at once.
    auto* undoKey = new QShortcut(QKeySequence::Undo, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(undoKey, &QShortcut::activated, this, [this] { undoDeletion(); });
    undoTimer_ = new QTimer(this);
    undoTimer_->setSingleShot(true);
    undoTimer_->setInterval(kUndoMilliseconds);
    connect(undoTimer_, &QTimer::timeout, this, [this] { commitDeletion(); });

    e_.detailView = new MeasurementDetailView(palette_, at_, this);
    e_.detailView->hide();
    connect(e_.detailView, &MeasurementDetailView::backTapped, this, [this] { closeDetail(); });
    connect(e_.detailView, &MeasurementDetailView::labelsTapped, this, [this] { didSelectRow(detailRow_); });
    connect(e_.detailView, &MeasurementDetailView::annotationSaved, this,
            [this](const std::string& note, const std::vector<std::string>& customLabels) {
                annotateDetail(note, customLabels);
            });

    e_.dimView = new DimView(palette_, this);
    e_.dimView->setObjectName(QStringLiteral("dimView"));
    e_.resultsTableViewForLabels = new ResultsLabelsView(labels_, palette_, this);
    e_.resultsTableViewForLabels->setProperty("tag", 1);
    connect(e_.resultsTableViewForLabels, &ResultsLabelsView::labelRowTapped, this, [this](int row) { tapLabelRow(row); });
    connect(e_.resultsTableViewForLabels, &ResultsLabelsView::deleteTapped, this, [this] { tapDeleteRow(); });
    connect(e_.resultsTableViewForLabels, &ResultsLabelsView::closeTapped, this,
            [this] { clickCloseResultsLabelsView(); });
}

// ---- lifecycle ----

void ResultsScreen::build()
{
    LUMITRA_DEBUG("ResultsView: didload");
    // Both are set before setEditing() below, which ends in hideBottomToolbar(): with the toolbar
    // marked as hidden, that returns at once instead of starting an animation.
    isBottomToolbarShown_ = false;
    toolbarShift_ = 0;
    showStored();

    e_.resultsTableViewForLabels->setCornerRadius(15);
    platform::ui::ViewAnimation::setOpacity(e_.dimView, 0.0);
    platform::ui::ViewAnimation::setOpacity(e_.resultsTableViewForLabels, 0.0);
    e_.dimView->hide();
    e_.resultsTableViewForLabels->hide();
    labelPopupOpen_ = false;

    setEditing(false, false);
    resultsEditIsShowingAll_ = false;
    resultsCurrentSelectedRow_ = -1;
    resultsCurrentSelectedIndexPath_ = -1;
    placeChildren();
}

void ResultsScreen::aboutToShow(bool) { LUMITRA_DEBUG("Results: about to show"); }
void ResultsScreen::aboutToHide(bool)
{
    LUMITRA_DEBUG("ResultsView: willDisappear");
    // The undo bar goes out of sight with the screen, so the offer ends and the deletion is
    // written.
    if (isUndoOffered())
        commitDeletion();
}

// Gives the children their places for the current size; the toolbar animation calls it with each
// step. toolbarShift_ runs from 0, with the toolbar just below the lower edge, to 1, fully raised,
// and the list gives up the same height. The raise() calls set the stacking, later ones on top:
// toolbar, undo bar, detail, dim layer, label list.
void ResultsScreen::placeChildren()
{
    const int w = width();
    const int h = height();
    const int shift = static_cast<int>(std::lround(kToolbarHeight * toolbarShift_));
    e_.navigationBar->setGeometry(0, 0, w, NavigationBar::kHeight);
    e_.resultsTableView->setGeometry(0, NavigationBar::kHeight, w, std::max(0, h - NavigationBar::kHeight - shift));
    e_.labelEmpty->setGeometry(24, NavigationBar::kHeight + 80, std::max(0, w - 48), 60);
    e_.labelEmpty->raise();
    e_.resultsToolbar->setGeometry(0, h - shift, w, kToolbarHeight);
    e_.buttonTrash->setGeometry(8, 0, 52, kToolbarHeight);
    e_.buttonShare->setGeometry(w - 60, 0, 52, kToolbarHeight);
    e_.resultsToolbar->raise();
    e_.undoBar->setGeometry(12, h - shift - 12 - UndoBar::kHeight, std::max(0, w - 24), UndoBar::kHeight);
    e_.undoBar->raise();
    e_.detailView->setGeometry(rect());
    e_.detailView->raise();
    e_.dimView->setGeometry(rect());
    const int listHeight = ResultsLabelsView::kRowHeight * ResultsLabelsView::kRowCount;
    // The list is 8 rows of 40, so 320 high. In a screen of 400 by 600 it stands at left (400 -
    // 300) / 2 = 50 and top (600 - 320) / 2 + 10 = 150.
    e_.resultsTableViewForLabels->setGeometry((w - kLabelListWidth) / 2, (h - listHeight) / 2 + 10, kLabelListWidth,
                                              listHeight);
    e_.dimView->raise();
    e_.resultsTableViewForLabels->raise();
}

void ResultsScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::qColour(palette_.background));
}

ResultsRow ResultsScreen::rowAt(int row) const { return model_->rowAt(row); }

// ---- navigation ----

void ResultsScreen::buttonCloseTap()
{
    if (isUndoOffered())
        commitDeletion();
    if (navigator())
        navigator()->pop();
}

void ResultsScreen::navigationChanged()
{
    // Close needs a screen beneath this one to go back to, and in edit mode the All button takes
    // its place.
    e_.buttonClose->setVisible(!editing_ && !isBottomScreen());
    e_.buttonChart->setVisible(!navigator() || !navigator()->isRedirected(QStringLiteral("chart")));
    e_.navigationBar->relayout();
}

void ResultsScreen::storeChanged()
{
    // Reading the list again resets the model, which drops the selection, so nothing is done in
    // edit mode or while the screen is busy.
    if (isBusy() || editing_)
        return;
    std::string unread;
    std::vector<history::MeasurementRecord> stored = history().records(unread).value_or(std::vector<history::MeasurementRecord>{});
    if (std::equal(stored.rbegin(), stored.rend(), data_.begin(), data_.end()))
        return;
    showStored();
}

void ResultsScreen::showChart()
{
    // The charts read the store.
    if (isUndoOffered())
        commitDeletion();
    runTransition(QStringLiteral("chart"));
}

// ---- the detail ----

void ResultsScreen::openDetail(int row)
{
    if (editing_ || row < 0 || row >= static_cast<int>(data_.size()))
        return;
    detailRow_ = row;
    e_.detailView->showRecord(data_[static_cast<std::size_t>(row)]);
    e_.detailView->show();
    // This lifts the detail above the pop-up too, so the dim layer and the label list are raised
    // again to lie over it.
    e_.detailView->raise();
    e_.dimView->raise();
    e_.resultsTableViewForLabels->raise();
    e_.detailView->setFocus(Qt::OtherFocusReason);
}

void ResultsScreen::annotateDetail(const std::string& note, const std::vector<std::string>& customLabels)
{
    const int current = detailRow_;
    if (current < 0 || current >= static_cast<int>(data_.size()))
        return;
    // A copy, since replaceRecord() overwrites this element and the store is still given the
    // record as it was before the edit.
    const history::MeasurementRecord before = data_[static_cast<std::size_t>(current)];
    // Starting from the record's own annotation keeps whatever else it may hold; just the note and
    // the custom labels are replaced.
    history::MeasurementAnnotation annotation = history::MeasurementAnnotation::of(before);
    annotation.note = note;
    annotation.customLabels = customLabels;
    model_->replaceRecord(current, history::HistoryStore::annotated(before, annotation));
    e_.detailView->refreshRecord(data_[static_cast<std::size_t>(current)]);
    // The store comes last: if it does not take the change, storeEdit() reads the list again, and
    // the detail closes when its record is no longer the one at that row.
    storeEdit(history().annotate(before, annotation));
}

void ResultsScreen::closeDetail()
{
    if (!isDetailOpen())
        return;
    // Kept aside because the member is reset first. The row becomes the list's current one, so the
    // keyboard continues there; after a deletion at the end of the list that row may be gone,
    // hence the check against rowCount().
    const int row = detailRow_;
    detailRow_ = -1;
    e_.detailView->hide();
    if (row < model_->rowCount())
        e_.resultsTableView->setCurrentIndex(model_->index(row));
    e_.resultsTableView->setFocus(Qt::OtherFocusReason);
}

// ---- the label pop-up ----

std::vector<bool> ResultsScreen::flagsOf(int row) const
{
    if (row < 0 || row >= static_cast<int>(data_.size()))
        return std::vector<bool>(history::kLabelCount, false);
    const history::MeasurementLabels& labels = data_[static_cast<std::size_t>(row)].labels;
    return std::vector<bool>(labels.begin(), labels.end());
}

void ResultsScreen::didSelectRow(int row)
{
    if (editing_ || row < 0 || row >= static_cast<int>(data_.size()))
        return;
    resultsCurrentSelectedRow_ = row;
    resultsCurrentSelectedIndexPath_ = row;
    // Set before the fades: if the pop-up is still fading out from an earlier close, that close's
    // callback sees the flag and does not hide the widgets again.
    labelPopupOpen_ = true;
    platform::ui::ViewAnimation::setOpacity(e_.resultsTableViewForLabels, 0.0);
    platform::ui::ViewAnimation::setOpacity(e_.dimView, 0.0);
    e_.dimView->show();
    e_.resultsTableViewForLabels->show();
    e_.dimView->raise();
    e_.resultsTableViewForLabels->raise();
    platform::ui::ViewAnimation::fadeOpacity(e_.resultsTableViewForLabels, 1.0, kFadeSeconds);
    platform::ui::ViewAnimation::fadeOpacity(e_.dimView, 1.0, kFadeSeconds);
    e_.resultsTableViewForLabels->showFlags(flagsOf(row));
    e_.resultsTableViewForLabels->focusFirstRow();
}

void ResultsScreen::tapLabelRow(int row)
{
    if (row < 0 || row >= history::kLabelCount)
        return; // the buttons row acts only through its two controls
    const int current = resultsCurrentSelectedRow_;
    if (current < 0 || current >= static_cast<int>(data_.size()))
        return;
    std::vector<bool> flags = flagsOf(current);
    ResultsLabelsView* list = e_.resultsTableViewForLabels;
    const auto r = static_cast<std::size_t>(row);
    if (flags[r]) {
        flags[r] = false;
        list->cell(row)->setCheckmark(false);
    } else {
        flags[r] = true;
        list->cell(row)->setCheckmark(true);
        // Before and after a training, or a sleep, never hold together.
        const int partner = row == 3 ? 4 : row == 4 ? 3 : row == 5 ? 6 : row == 6 ? 5 : -1;
        // Rows 3 and 4 exclude each other, as do 5 and 6. Tapping 3 while 4 is set gives partner
        // 4, whose flag and checkmark are both cleared; rows 0 to 2 get -1 and leave the others
        // alone. Clearing a label takes the first branch and does not set its partner.
        if (partner >= 0 && flags[static_cast<std::size_t>(partner)]) {
            flags[static_cast<std::size_t>(partner)] = false;
            list->cell(partner)->setCheckmark(false);
        }
    }
    history::MeasurementLabels labels{};
    std::copy(flags.begin(), flags.end(), labels.begin());
    const history::MeasurementRecord before = data_[static_cast<std::size_t>(current)];
    model_->replaceRecord(current, history::HistoryStore::relabelled(before, labels));
    storeEdit(history().relabel(before, labels));
    // storeEdit() may have read the list again and closed the detail, so both the row and the size
    // are checked anew.
    if (detailRow_ == current && current < static_cast<int>(data_.size()))
        e_.detailView->refreshRecord(data_[static_cast<std::size_t>(current)]);
}

void ResultsScreen::tapDeleteRow()
{
    LUMITRA_DEBUG("delete row %i, pathrow: %li", resultsCurrentSelectedRow_,
                 static_cast<long>(resultsCurrentSelectedIndexPath_));
    if (resultsCurrentSelectedRow_ < 0 || resultsCurrentSelectedRow_ >= static_cast<int>(data_.size())) {
        closeResultsLabelsView();
        return;
    }
    // deleteRowsAt() comes before closeDetail(), so the row that closeDetail() makes current is
    // taken from the shortened list.
    deleteRowsAt({resultsCurrentSelectedRow_});
    closeDetail();
    closeResultsLabelsView();
}

void ResultsScreen::clickCloseResultsLabelsView() { closeResultsLabelsView(); }

void ResultsScreen::closeResultsLabelsView()
{
    labelPopupOpen_ = false;
    // The keyboard goes back to the row it opened the sheet from.
    if (e_.resultsTableViewForLabels->isAncestorOf(window()->focusWidget())) {
        if (isDetailOpen())
            e_.detailView->setFocus(Qt::OtherFocusReason);
        else
            e_.resultsTableView->setFocus(Qt::OtherFocusReason);
    }
    QPointer<ResultsScreen> self(this);
    // Both fades run this at their end. Hiding is needed because a widget faded to 0 would still
    // take the mouse. A pop-up opened again in the meantime has set labelPopupOpen_ and stays, and
    // the QPointer covers a screen that is gone by then.
    auto hideWhenGone = [self] {
        if (self && !self->labelPopupOpen_) {
            self->e_.dimView->hide();
            self->e_.resultsTableViewForLabels->hide();
        }
    };
    platform::ui::ViewAnimation::fadeOpacity(e_.resultsTableViewForLabels, 0.0, kFadeSeconds, hideWhenGone);
    platform::ui::ViewAnimation::fadeOpacity(e_.dimView, 0.0, kFadeSeconds, hideWhenGone);
}

void ResultsScreen::mousePressEvent(QMouseEvent* event)
{
    // A touch that reaches the screen itself (the dim layer passes it on).
    closeResultsLabelsView();
    event->accept();
}

// ---- deleting one row ----

void ResultsScreen::swipeRow(int row)
{
    // -1 is let through: it stands for no swiped row and is how a swipe to the right puts the row
    // back. Since there is one swipedRow_, swiping another row releases the one before.
    if (editing_ || row >= static_cast<int>(data_.size()))
        return;
    swipedRow_ = row;
    e_.resultsTableView->viewport()->update();
}

// Also the way in for the delete key, the row menu and deleteChosen(), so the row need not have
// been swiped.
void ResultsScreen::deleteFromSwipe(int row)
{
    if (editing_ || row < 0 || row >= static_cast<int>(data_.size()))
        return;
    LUMITRA_DEBUG("delete from swipe");
    // Reset before the deletion, or the record that moves up to this row number would be shown
    // swiped.
    swipedRow_ = -1;
    deleteRowsAt({row});
}

void ResultsScreen::deleteRowsAt(std::vector<int> rows)
{
    // One undo moment at a time: the deletion before this one is written now.
    if (!commitDeletion())
        return; // the list was read again, so the rows may show other records
    // undoDeletion() relies on the ascending order. The row numbers have to be valid indexes of
    // data_; the callers see to that.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return;
    // The pictures for the fade are taken from the list as painted and the records are copied from
    // data_, so both have to happen before the rows are removed.
    fadeOutRows(rows);
    for (int row : rows)
        pendingDeletion_.emplace_back(row, data_[static_cast<std::size_t>(row)]);
    model_->removeRowsAt(rows);
    const auto count = pendingDeletion_.size();
    e_.undoBar->setMessage(countedQ(count, "Measurement deleted", "%1 measurements deleted"));
    e_.undoBar->show();
    placeChildren();
    undoTimer_->start();
}

// The kept row numbers are those before the deletion. With A, B, C, D and rows 1 and 2 deleted, A
// and D remain: B goes in at 1 and C at 2, which restores the order; the other way round C would
// end up behind D. The store still holds the records, so nothing is written.
void ResultsScreen::undoDeletion()
{
    if (!isUndoOffered())
        return;
    undoTimer_->stop();
    e_.undoBar->hide();
    LUMITRA_DEBUG("undo the deletion of %zu", pendingDeletion_.size());
    // In ascending order each row goes back in front of the ones that followed it.
    for (auto& [row, record] : pendingDeletion_)
        data_.insert(data_.begin() + std::min<std::ptrdiff_t>(row, static_cast<std::ptrdiff_t>(data_.size())),
                     std::move(record));
    pendingDeletion_.clear();
    // data_ was changed without the model's knowledge, so the model has to be reset.
    model_->reload();
}

// Ends the undo offer and removes the waiting records from the store. True means that row numbers
// are still good, either because nothing was waiting or because the store took the removal; false
// means that storeEdit() has read the list again.
bool ResultsScreen::commitDeletion()
{
    if (!isUndoOffered())
        return true;
    undoTimer_->stop();
    e_.undoBar->hide();
    std::vector<history::MeasurementRecord> removed;
    for (auto& entry : pendingDeletion_)
        removed.push_back(std::move(entry.second));
    // Cleared before the store is asked: showStored() leaves out what is pending, and after a
    // refused removal the records have to appear again.
    pendingDeletion_.clear();
    const history::HistoryEdit outcome = history().remove(removed);
    storeEdit(outcome);
    return outcome == history::HistoryEdit::Done;
}

void ResultsScreen::showStored()
{
    std::string unread;
    std::vector<history::MeasurementRecord> stored = history().records(unread).value_or(std::vector<history::MeasurementRecord>{});
    // Records waiting for the end of the undo offer are still in the store but must not come back
    // into the list. One match is erased per entry, so of two equal records with one deleted the
    // other stays.
    for (const auto& entry : pendingDeletion_) {
        const auto found = std::find(stored.begin(), stored.end(), entry.second);
        if (found != stored.end())
            stored.erase(found);
    }
    data_.assign(stored.rbegin(), stored.rend());
    model_->reload();
    // What is stored now may not hold the record the detail showed.
    if (isDetailOpen() && (detailRow_ >= static_cast<int>(data_.size()) ||
                           !(data_[static_cast<std::size_t>(detailRow_)] == e_.detailView->record())))
        closeDetail();
}

QMenu* ResultsScreen::showRowMenu(int row, const QPoint& globalPosition)
{
    if (editing_ || row < 0 || row >= static_cast<int>(data_.size()))
        return nullptr;
    auto* menu = new QMenu(this);
    // The menu deletes itself when closed, and popup() returns without waiting for a choice. The
    // returned pointer is therefore good while the menu is open; in edit mode or for a row outside
    // the list it is null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* details = menu->addAction(_q("Details"));
    QAction* labels = menu->addAction(_q("Labels\u2026"));
    menu->addSeparator();
    QAction* remove = menu->addAction(_q("Delete"));
    // The menu holds the record's position only while it is open; a record
    // removed meanwhile leaves it pointing elsewhere, so check the record.
    const history::MeasurementRecord record = data_[static_cast<std::size_t>(row)];
    auto stillThere = [this, row, record] {
        return row < static_cast<int>(data_.size()) && data_[static_cast<std::size_t>(row)] == record;
    };
    connect(details, &QAction::triggered, this, [this, row, stillThere] {
        if (stillThere())
            openDetail(row);
    });
    connect(labels, &QAction::triggered, this, [this, row, stillThere] {
        if (stillThere())
            didSelectRow(row);
    });
    connect(remove, &QAction::triggered, this, [this, row, stillThere] {
        if (stillThere())
            deleteFromSwipe(row);
    });
    menu->popup(globalPosition);
    return menu;
}

void ResultsScreen::fadeOutRows(const std::vector<int>& rows)
{
    // The rows leave the model at once, so the fade is played by pictures of them: labels laid
    // over the viewport and deleted when their animation ends. They let the mouse through to the
    // list, and rows scrolled out of view get none.
    QWidget* viewport = e_.resultsTableView->viewport();
    for (int row : rows) {
        const QRect area = e_.resultsTableView->visualRect(model_->index(row));
        if (!area.isValid() || !area.intersects(viewport->rect()))
            continue;
        auto* ghost = new QLabel(viewport);
        ghost->setPixmap(viewport->grab(area));
        ghost->setGeometry(area);
        ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        ghost->show();
        // The viewport owns the label and may delete it before the animation ends.
        QPointer<QLabel> gone(ghost);
        platform::ui::AnimatedElement::of(ghost)->run(QStringLiteral("fadeOut"), platform::ui::AnimationForm::Plain, [gone] {
            if (gone)
                gone->deleteLater();
        });
    }
}

// Turns press, move and release into a tap, a swipe or a tap on the Delete action. True keeps the
// event from the list. The press records where it began, a move may turn it into a swipe, and the
// release acts on what is left; pressSwiped_ marks a press that is used up and must not open a
// record.
bool ResultsScreen::handleListMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A move reports no button of its own, so it is exempt from the test for the left one.
    if (mouse->button() != Qt::LeftButton && event->type() != QEvent::MouseMove)
        return false;
    const QPoint at = mouse->position().toPoint();
    QListView* list = e_.resultsTableView;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        pressing_ = true;
        pressAt_ = at;
        pressRow_ = list->indexAt(at).row();
        pressSwiped_ = false;
        pressOnSwipeAction_ = false;
        if (swipedRow_ >= 0) {
            const QRect row = list->visualRect(model_->index(swipedRow_));
            // While a row is swiped, a press either lands on its Delete action and waits for the
            // release, or puts the row back and does nothing else.
            pressOnSwipeAction_ = ResultsRow::swipeActionRect(row).contains(at);
            if (!pressOnSwipeAction_) {
                // A tap anywhere else puts the swiped row back.
                swipedRow_ = -1;
                pressSwiped_ = true;
                list->viewport()->update();
            }
        }
        return true;
    }
    case QEvent::MouseMove: {
        // Moves without a press go on to the list, which tracks hovering by them.
        if (!pressing_ || pressSwiped_ || pressRow_ < 0)
            return false;
        const QPoint moved = at - pressAt_;
        // The movement has to be clearly sideways: 30 across and 10 down is a swipe, as 30 is over
        // 24 and over 20; 30 across and 20 down is not, as 30 is below 40.
        if (std::abs(moved.x()) > kSwipeThreshold && std::abs(moved.x()) > 2 * std::abs(moved.y())) {
            pressSwiped_ = true;
            // A drag that starts on the Delete action takes the deletion back.
            pressOnSwipeAction_ = false;
            if (moved.x() < 0)
                swipeRow(pressRow_);
            else if (swipedRow_ == pressRow_)
                swipeRow(-1);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!pressing_)
            return false;
        pressing_ = false;
        // The release has to be on the action as well, so sliding off it before letting go deletes
        // nothing.
        if (pressOnSwipeAction_) {
            const QRect row = list->visualRect(model_->index(swipedRow_));
            if (ResultsRow::swipeActionRect(row).contains(at))
                deleteFromSwipe(swipedRow_);
            return true;
        }
        if (pressSwiped_)
            return true;
        const QModelIndex index = list->indexAt(at);
        // A tap counts when press and release are on the same row. The press was kept from the
        // list, so the current row is set here.
        if (index.isValid() && index.row() == pressRow_) {
            list->setCurrentIndex(index);
            openDetail(index.row());
        }
        return true;
    }
    default:
        return false;
    }
}

bool ResultsScreen::eventFilter(QObject* watched, QEvent* event)
{
    QListView* list = e_.resultsTableView;
    // In edit mode the list handles the mouse itself, since its multi-selection needs the clicks.
    if (watched == list->viewport() && !editing_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (handleListMouse(event))
                return true;
            break;
        // The second press of a double click comes as this event. It is kept from the list, and as
        // pressing_ is not set, the release after it opens nothing.
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    if (watched == list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The key is used up even with nothing to delete. In edit mode it stands for the trash
        // button, otherwise it deletes the current row.
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            if (editing_) {
                if (!selectedRows().empty())
                    clickTrash();
            } else if (list->currentIndex().isValid()) {
                deleteFromSwipe(list->currentIndex().row());
            }
            return true;
        }
        if (!editing_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && list->currentIndex().isValid()) {
            openDetail(list->currentIndex().row());
            return true;
        }
    }
    return platform::ui::ScreenController::eventFilter(watched, event);
}

// The row that deleteChosen() and labelChosen() act on: the open detail's first, otherwise the
// list's current row. Edit mode has a selection instead, so it gives -1, as does a list without a
// current row.
int ResultsScreen::chosenRow() const
{
    if (editing_)
        return -1;
    if (isDetailOpen())
        return detailRow_;
    const QModelIndex current = e_.resultsTableView ? e_.resultsTableView->currentIndex() : QModelIndex();
    return current.isValid() && current.row() < static_cast<int>(data_.size()) ? current.row() : -1;
}

bool ResultsScreen::canDeleteChosen() const { return editing_ ? !selectedRows().empty() : chosenRow() >= 0; }

void ResultsScreen::deleteChosen()
{
    if (editing_) {
        if (!selectedRows().empty())
            clickTrash();
        return;
    }
    // The row has to be read before closeDetail(), which resets detailRow_.
    const int row = chosenRow();
    if (row < 0)
        return;
    if (isDetailOpen())
        closeDetail();
    deleteFromSwipe(row);
}

void ResultsScreen::labelChosen()
{
    const int row = chosenRow();
    if (row >= 0)
        didSelectRow(row);
}

// ---- edit mode ----

void ResultsScreen::setEditing(bool editing, bool)
{
    // Set first, because clearSelection() may send selectionChanged and its handler reads
    // editing_.
    editing_ = editing;
    LUMITRA_DEBUG("setEditing %i", editing ? 1 : 0);
    QListView* list = e_.resultsTableView;
    list->clearSelection();
    // An open swipe could not be put back in edit mode, where the mouse is left to the list.
    swipedRow_ = -1;
    list->setSelectionMode(editing ? QAbstractItemView::MultiSelection : QAbstractItemView::NoSelection);
    if (editing) {
        resultsEditIsShowingAll_ = false;
        e_.buttonResultsEditAllOrNone->setText(_q("All"));
        e_.buttonResultsEditAllOrNone->show();
        e_.buttonClose->hide();
    } else {
        e_.buttonResultsEditAllOrNone->hide();
        e_.buttonClose->setVisible(!isBottomScreen());
    }
    e_.buttonEdit->setText(editing ? _q("Done") : _q("Edit"));
    e_.navigationBar->relayout();
    list->viewport()->update();
    updateBottomToolbar();
}

void ResultsScreen::setRowSelected(int row, bool selected)
{
    if (!editing_ || row < 0 || row >= static_cast<int>(data_.size()))
        return;
    e_.resultsTableView->selectionModel()->select(model_->index(row), selected ? QItemSelectionModel::Select
                                                                               : QItemSelectionModel::Deselect);
}

std::vector<int> ResultsScreen::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : e_.resultsTableView->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // Qt gives the selected indexes in no particular order; sorted, the mails and exports follow
    // the list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ResultsScreen::clickAllAndNone()
{
    if (!editing_)
        return;
    // The button goes by this flag and not by the selection: after All, taking out one row by hand
    // leaves it at None.
    resultsEditIsShowingAll_ = !resultsEditIsShowingAll_;
    if (resultsEditIsShowingAll_) {
        e_.buttonResultsEditAllOrNone->setText(_q("None"));
        e_.resultsTableView->selectAll();
    } else {
        e_.buttonResultsEditAllOrNone->setText(_q("All"));
        e_.resultsTableView->clearSelection();
    }
    e_.navigationBar->relayout();
    updateBottomToolbar();
}

void ResultsScreen::updateBottomToolbar()
{
    if (editing_ && e_.resultsTableView->selectionModel()->hasSelection())
        showBottomToolbar();
    else
        hideBottomToolbar();
}

void ResultsScreen::showBottomToolbar()
{
    // The selection can change with each tapped row; this keeps a toolbar that is already up from
    // being animated again.
    if (isBottomToolbarShown_)
        return;
    isBottomToolbarShown_ = true;
    moveBottomToolbar(1.0);
}

void ResultsScreen::hideBottomToolbar()
{
    if (!isBottomToolbarShown_)
        return;
    isBottomToolbarShown_ = false;
    moveBottomToolbar(0.0);
}

void ResultsScreen::moveBottomToolbar(double to)
{
    // Starts from wherever the toolbar is, so a change of direction halfway does not jump: hiding
    // from 0.6 passes 0.6 + (0 - 0.6) * 0.5 = 0.3 at t = 0.5. The QPointer covers a screen deleted
    // during the animation.
    const double from = toolbarShift_;
    QPointer<ResultsScreen> self(this);
    platform::ui::ViewAnimation::animate(
        this, kToolbarSeconds,
        [self, from, to](double t) {
            if (!self)
                return;
            self->toolbarShift_ = from + (to - from) * t;
            self->placeChildren();
        },
        {}, "lumitra_results_toolbar");
}

void ResultsScreen::clickTrash()
{
    LUMITRA_DEBUG("click trash");
    // Read before setEditing(false), which clears the selection.
    const std::vector<int> rows = selectedRows();
    setEditing(false, true);
    deleteRowsAt(rows);
}

void ResultsScreen::clickShare()
{
    LUMITRA_DEBUG("click share");
    // The choices read the selection when they are tapped, not when the sheet opens, so edit mode
    // is not left here.
    std::vector<platform::ui::ActionSheet::Action> actions{
        {_q("Cancel"), platform::ui::ActionSheet::Style::Cancel, {}},
        {_q("Email (text)"), platform::ui::ActionSheet::Style::Default, [this] { emailRawResults(); }},
        {_q("Email (csv)"), platform::ui::ActionSheet::Style::Default, [this] { emailCSVResults(); }},
        {_q("FHIR (JSON)"), platform::ui::ActionSheet::Style::Default, [this] { shareFhirResults(); }},
    };
    shareSheet_ = platform::ui::ActionSheet::present(this, QString(), QString(), std::move(actions), platform::ui::qColour(palette_.accent), palette_);
}

void ResultsScreen::shareFhirResults()
{
    std::vector<platform::ui::ActionSheet::Action> actions{
        {_q("Cancel"), platform::ui::ActionSheet::Style::Cancel, {}},
        {_q("Save to a file"), platform::ui::ActionSheet::Style::Default, [this] { saveFhirResults(); }},
        {_q("Attach to a mail"), platform::ui::ActionSheet::Style::Default, [this] { emailFhirResults(); }},
    };
    fhirSheet_ = platform::ui::ActionSheet::present(this, _q("FHIR (JSON)"),
                                      _q("For health software that reads FHIR R4"), std::move(actions),
                                      platform::ui::qColour(palette_.accent), palette_);
}

void ResultsScreen::saveFhirResults()
{
    const platform::foundation::DeviceLocale& locale = at_.locale;
    platform::ui::FileChooser::Request request;
    request.purpose = platform::ui::FileChooser::Request::Purpose::Save;
    request.title = _("Save as FHIR");
    request.suggestedName = exchange::fhirFileName(at_.now(), locale);
    request.filter = _("FHIR JSON (*.json)");
    const auto chosen = platform::ui::chooseFile(files_, request);
    if (!chosen)
        return;
    const std::string& path = chosen->path;
    const std::vector<history::MeasurementRecord> records = selectedRecordCopies();
    std::string problem;
    // On failure the reason goes to the log and into the alert, and the success alert below is not
    // reached.
    if (!exchange::writeExportFile(path, exchange::fhirExportOfRecords(records, locale).text, problem)) {
        LUMITRA_ERROR("%s", problem.c_str());
        platform::ui::showOkAlert(withValues(_("%1; nothing was saved."), {problem}), _("Not saved"), alerts_);
        return;
    }
    platform::ui::showOkAlert(withValues(_("%1 saved to %2"), {counted(records.size(), "%1 measurement", "%1 measurements"), path}),
                _("Saved"), alerts_);
}

void ResultsScreen::emailFhirResults()
{
    composeMail(exchange::fhirMail(selectedRecordCopies(), storePageAddress_, at_.now(), at_.locale));
}

// ---- mail ----

std::vector<const history::MeasurementRecord*> ResultsScreen::selectedRecords() const
{
    // Pointers into data_, good until it next changes, so callers use them at once;
    // selectedRecordCopies() is for holding on to the records.
    std::vector<const history::MeasurementRecord*> records;
    for (int row : selectedRows())
        records.push_back(&data_[static_cast<std::size_t>(row)]);
    return records;
}

std::vector<history::MeasurementRecord> ResultsScreen::selectedRecordCopies() const
{
    std::vector<history::MeasurementRecord> records;
    for (const history::MeasurementRecord* record : selectedRecords())
        records.push_back(*record);
    return records;
}

void ResultsScreen::composeMail(platform::mail::MailMessage message)
{
    // This test comes before composer_ is dereferenced. Without a way to send, the finished
    // message is offered for saving, a fallback that the text, CSV and FHIR mails share.
    if (!support::MailAvailability::canSendMail(composer_)) {
        MailFallback::offerSaving(std::move(message), alerts_, files_);
        return;
    }
    composer_->compose(std::move(message), &logMailResult);
}

void ResultsScreen::emailCSVResults()
{
    const platform::foundation::DeviceLocale& locale = at_.locale;
    // A fixed date pattern, unlike the list, whose dates follow the user's locale.
    composeMail(history::ResultsMail::csvMail(selectedRecords(), storePageAddress_,
                                     history::DeviceDateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", locale), at_.now(),
                                     locale));
}

void ResultsScreen::emailRawResults()
{
    composeMail(history::ResultsMail::textMail(selectedRecords(), storePageAddress_,
                                      history::DeviceDateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", at_.locale)));
}

// Every edit of the history ends here, after the list has already been changed. On Done that
// change stands. Otherwise showStored() replaces it, so row numbers held by the caller may then
// point to other records and have to be checked again.
void ResultsScreen::storeEdit(history::HistoryEdit outcome)
{
    if (outcome == history::HistoryEdit::Done)
        return;
    // Another program changed the history, or the store refused the change:
    // show what is stored rather than an edit that did not happen.
    LUMITRA_ERROR("The change to the history was not stored (%s); the list is read again",
                  outcome == history::HistoryEdit::Missing ? "the record was changed elsewhere" : "the store failed");
    platform::ui::showOkAlert(outcome == history::HistoryEdit::Missing
                    ? _("The measurement was changed by another program meanwhile. Nothing was changed.")
                    : _("The change could not be saved. Nothing was changed."),
                _("Not saved"), alerts_);
    showStored();
}

} // namespace lumitra::app
