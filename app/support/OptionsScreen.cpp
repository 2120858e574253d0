/*
 * Builds the options list from one static table and carries out what a tap on each row asks for.
 * The constructor creates the rows through buildList(), and build() later adds the edit button to
 * the e-mail row. A tap reaches tapRow(), which flips the diagnostics switch or runs selectRow()
 * and then pushes the page named in the table, if there is one. Settings, mail, alerts and
 * addresses come from the shared context, held by reference, so it must outlive the screen. Rows
 * are known by section and row position, which ties the table to the constants and to the
 * conditions in selectRow().
 */
#include "app/support/OptionsScreen.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/shared/ImageResources.h"
#include "app/shared/MailFallback.h"
#include "app/support/FaqScreen.h"
#include "app/support/InfoScreenNames.h"
#include "app/support/IntroScreen.h"
#include "app/shared/MainLayout.h"
#include "app/shared/NavigationBar.h"
#include "app/support/OptionsRowView.h"
#include "app/support/UserDataActions.h"
#include "app/shared/ScreenPresentation.h"
#include "app/shared/ToggleSwitch.h"
#include "app/support/WhatsNewView.h"
#include "platform/ui/AlertHelpers.h"
#include "tuning/DeviceModel.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "support/ApplicationInfo.h"
#include "support/DeviceModelName.h"
#include "support/DiagnosticsOption.h"
#include "lifecycle/AppContext.h"
#include "platform/mail/EmailAddress.h"
#include "support/MailAvailability.h"
#include "support/SupportMails.h"
#include "support/UserEmail.h"
#include "app/shared/Translated.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSysInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <memory>

namespace lumitra::app {
namespace {

// Positions in the table of sections(), counted from 0. Moving a section or row there means
// changing these and the bare numbers in selectRow() too, or a tap will start the wrong action.
constexpr int kEmailSection = 2;
constexpr int kEmailRow = 0;
constexpr int kMeasurementSection = 3;
constexpr int kDiagnosticsRow = 0;
constexpr int kDataSection = 4;

std::string lowerCased(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

QLabel* sectionHeader(const QString& text, const platform::ui::Palette& palette, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(AppFonts::regular(13));
    label->setStyleSheet(QStringLiteral("color: %1; padding: 22px 16px 7px 16px;").arg(platform::ui::css(palette.textSecondary)));
    return label;
}

} // namespace

// The table is built at the first call and kept for the whole run, so references to it stay valid
// and its texts stay as they were then. A row with a page name is opened by tapRow(); the rows
// with nullptr are served by selectRow(), by the diagnostics switch or by the e-mail button.
const std::vector<OptionsScreen::Section>& OptionsScreen::sections()
{
    static const std::vector<Section> list{
        {_q("SUPPORT"),
         {{_q("Send feedback"), _q("Questions, ideas, problems"), nullptr},
          {_q("What's new"), QString(), nullptr}}},
        {_q("LUMITRA"),
         {{_q("Introduction"), QString(), nullptr},
          {_q("How it works"), QString(), InfoScreenNames::kHowItWorks},
          {_q("Health data"), _q("Where it is kept, how to export it"),
           InfoScreenNames::kHealthHowto},
          {_q("Rate Lumitra"), QString(), nullptr},
          {_q("Invite a friend"), QString(), nullptr},
          {_q("FAQ"), QString(), nullptr},
          {_q("Follow us"), QString(), nullptr}}},
        {_q("YOU"),
         {{_q("Your email"), _q("Optional, for better support"), nullptr},
          {_q("Terms of use"), QString(), InfoScreenNames::kTerms},
          {_q("About"), QString(), InfoScreenNames::kAbout}}},
        {_q("MEASUREMENT"),
         {{_q("Show diagnostics"), _q("The SpO2 estimator's figures below START"), nullptr},
          {_q("Calibrate SpO2"), _q("One reading from a clip oximeter, for this camera"),
           MainLayout::kSpo2CalibrationScreen}}},
        {_q("YOUR DATA"),
         {{_q("Import"), _q("Measurements from a CSV, JSON or FHIR export"), nullptr},
          {_q("Back up"), _q("History, settings and health data in one file"), nullptr},
          {_q("Restore"), _q("Everything as it was in a backup"), nullptr}}},
    };
    return list;
}

// The list is complete when the constructor ends, so rowWidget() and the e-mail labels can be used
// before build() has run; only the edit button is still absent.
OptionsScreen::OptionsScreen(lifecycle::AppContext& context, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(kIdentifier), parent), context_(context),
      bar_(new NavigationBar(_q("Options"), context.palette(), this))
{
    connect(bar_->setLeftButton(_q("\u2039 Back")), &QPushButton::clicked, this, [this] { buttonCloseTap(); });
    buildList();
}

void OptionsScreen::buildList()
{
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("optionsList"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keyboard arrives on the list: the page keys scroll it, Tab goes down the rows.
    scroll_->setFocusPolicy(Qt::StrongFocus);
    // Focus given to the screen is passed on to the scroll area, since the screen itself handles
    // no keys here.
    setFocusProxy(scroll_);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("optionsContent"));
    content->setStyleSheet(QStringLiteral("#optionsContent { background: %1; }").arg(platform::ui::css(context_.palette().groupedBackground)));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);

    const auto& list = sections();
    // One empty list per section, so that rowWidgets_[s][r] has the same shape as the table and
    // rowWidget() can use the same two numbers.
    rowWidgets_.assign(list.size(), {});
    for (std::size_t s = 0; s < list.size(); ++s) {
        column->addWidget(sectionHeader(list[s].header, context_.palette(), content));
        for (std::size_t r = 0; r < list[s].rows.size(); ++r) {
            const Row& row = list[s].rows[r];
            const bool isEmailRow = s == kEmailSection && r == kEmailRow;
            const bool isDiagnosticsRow = s == kMeasurementSection && r == kDiagnosticsRow;
            // The e-mail and diagnostics rows get no chevron, because each carries a control at
            // that place: the edit button and the switch.
            auto* view = new OptionsRowView(row.title, row.subtitle, !isEmailRow && !isDiagnosticsRow, context_.palette(), content);
            view->setObjectName(QStringLiteral("row%1_%2").arg(s).arg(r));
            // Written as r + 1 < size, not r < size - 1, because size() is unsigned and
            // subtracting from 0 would wrap round. In a section of three rows, rows 0 and 1 get
            // the line and row 2 does not.
            view->setSeparatorVisible(r + 1 < list[s].rows.size());
            // The indices are captured by value, so each row reports its own position after the
            // loop has moved on.
            connect(view, &OptionsRowView::tapped, this,
                    [this, s, r] { tapRow(static_cast<int>(s), static_cast<int>(r)); });
            column->addWidget(view);
            rowWidgets_[s].push_back(view);
            if (isDiagnosticsRow) {
                auto* toggle = new ToggleSwitch(context_.palette(), view);
                toggle->setObjectName(QStringLiteral("diagnosticsSwitch"));
                toggle->setAccessibleName(row.title);
                toggle->setToolTip(_q("Show the SpO2 estimator's figures on the measurement screen"));
                // The stored state is set before the signal is connected; the other way round,
                // opening the screen would already write the setting back.
                toggle->setChecked(context_.diagnostics().shown());
                // Both ways of switching end here, a click on the switch itself and a tap on the
                // row that tapRow() turns into toggle(), so the setting is written in one place.
                connect(toggle, &QAbstractButton::toggled, this,
                        [&diagnostics = context_.diagnostics()](bool on) { diagnostics.setShown(on); });
                view->setAccessoryView(toggle);
            }
            if (isEmailRow) {
                // The e-mail row and its labels are kept apart because addEmailEditButton() and
                // the pop-up's buttons work on them later.
                emailRow_ = view;
                labelEmailTitle_ = view->titleLabel();
                labelEmailSubTitle_ = view->subtitleLabel();
                labelEmailTitle_->setObjectName(QStringLiteral("labelEmailTitle"));
                labelEmailSubTitle_->setObjectName(QStringLiteral("labelEmailSubTitle"));
            }
        }
    }
    auto* footer = new QLabel(_q("Lumitra is a tool for sports users, not a medical device."), content);
    footer->setWordWrap(true);
    footer->setAlignment(Qt::AlignCenter);
    footer->setFont(AppFonts::regular(12));
    footer->setStyleSheet(QStringLiteral("color: %1; padding: 18px 24px 0 24px;").arg(platform::ui::css(context_.palette().textSecondary)));
    column->addWidget(footer);
    column->addStretch(1);
    // The content is handed over once its layout is filled; the scroll area takes ownership of it
    // and, being resizable, keeps it as wide as the view.
    scroll_->setWidget(content);
}

void OptionsScreen::placeChildren()
{
    bar_->setGeometry(0, 0, width(), NavigationBar::kHeight);
    // The list takes what is left below the bar; a window lower than the bar gives it height 0 and
    // not a negative one.
    scroll_->setGeometry(0, NavigationBar::kHeight, width(), std::max(0, height() - NavigationBar::kHeight));
}

// Returns nullptr for a position outside the table, negative numbers included. The sizes are cast
// to int so that a negative index is not compared as a huge unsigned one.
QWidget* OptionsScreen::rowWidget(int section, int row) const
{
    if (section < 0 || row < 0 || section >= static_cast<int>(rowWidgets_.size()) ||
        row >= static_cast<int>(rowWidgets_[section].size()))
        return nullptr;
    return rowWidgets_[section][row];
}

void OptionsScreen::build()
{
    LUMITRA_DEBUG("Options: built");
    addEmailEditButton();
}

void OptionsScreen::aboutToShow(bool)
{
    LUMITRA_DEBUG("Options: about to show");
}

// Does its work once: a second call finds editButton_ set and returns, and without an e-mail row
// there is nothing to attach the button to.
void OptionsScreen::addEmailEditButton()
{
    if (editButton_ || !emailRow_)
        return;
    const QPixmap background = ImageResources::image(QStringLiteral("emaileditbutton.png"), 56, context_.palette().scheme);
    editButton_ = new QPushButton(_q("EDIT"));
    editButton_->setObjectName(QStringLiteral("emailEditButton"));
    // The button is as large as its picture in device-independent pixels, so a high-density image
    // does not double it. Without a picture it is 56 by 28 and shows the text alone.
    const QSize size = background.isNull() ? QSize(56, 28) : background.deviceIndependentSize().toSize();
    editButton_->setGeometry(44, 44, size.width(), size.height());
    editButton_->setFixedSize(size);
    // A language's longer word gets a smaller size, to stay inside the pill.
    double fontSize = 14;
    // Four pixels stay free on each side: at a width of 56 the word may take 48. The size goes
    // down from 14 in whole steps and stops at 9, even if the word is still wider.
    while (fontSize > 9 && QFontMetrics(AppFonts::regular(fontSize)).horizontalAdvance(editButton_->text()) > size.width() - 8)
        fontSize -= 1;
    editButton_->setFont(AppFonts::named(QStringLiteral("HelveticaNeue-Regular"), fontSize));
    editButton_->setCursor(Qt::PointingHandCursor);
    const QString picture = QString::fromStdString((platform::foundation::Resources::directory() / "images" / "emaileditbutton.png").string());
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the picture's path
    // is not taken for a place marker.
    editButton_->setStyleSheet(background.isNull()
                                   ? QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }").arg(platform::ui::css(context_.palette().onBrand))
                                   : QStringLiteral("QPushButton { color: %2; background: transparent; border: none;"
                                                    " border-image: url(\"%1\"); }")
                                         .arg(picture, platform::ui::css(context_.palette().onBrand)));
    connect(editButton_, &QPushButton::clicked, this, [this] { askForEmail(); });
    // The cast holds because buildList() stores only an OptionsRowView in emailRow_. The button
    // was made without a parent; the row adopts it here and moves it from its first position to
    // the right edge.
    static_cast<OptionsRowView*>(emailRow_.data())->setAccessoryView(editButton_);
}

// Puts together a pop-up request whose callbacks do the work later, when the user types or presses
// a button. Nothing is stored by this method itself.
void OptionsScreen::askForEmail()
{
    platform::ui::PopupRequest request;
    request.kind = platform::ui::PopupKind::Edit;
    request.closeOnTapOutside = true;
    request.fieldPlaceholder = _("Enter your email");
    history::UserDefaults& defaults = context_.defaults();
    const std::optional<std::string> stored = support::UserEmail::has(defaults) ? support::UserEmail::get(defaults) : std::nullopt;
    // The typed text lives in a shared string because the callbacks run after this method has
    // returned. onFieldText keeps it up to date, and Save reads it from there.
    auto fieldText = std::make_shared<std::string>(stored.value_or(std::string()));
    request.fieldText = *fieldText;
    request.onFieldText = [fieldText](const std::string& text) { *fieldText = text; };

    // The pop-up can outlast the screen. The guarded pointers turn null when the labels are
    // deleted, and the callbacks capture the context and defaults directly, not the screen, so the
    // address is still stored or removed then.
    QPointer<QLabel> title = labelEmailTitle_;
    QPointer<QLabel> subtitle = labelEmailSubTitle_;
    // Remove is offered only when an address is stored, so a first visit shows Save and the
    // closing button alone.
    if (support::UserEmail::has(defaults)) {
        request.buttons.push_back({_("Remove"),
                                   [fieldText, title, subtitle, &defaults, &context = context_] {
                                       support::UserEmail::remove(defaults);
                                       fieldText->clear();
                                       if (title)
                                           title->setText(_q("Please provide us your email"));
                                       if (subtitle)
                                           subtitle->setText(_q("For better support"));
                                       platform::ui::showOkAlert(_("Your email has been removed from our system"), _("Removed!"),
                                                   context.alertPresenter());
                                   },
                                   {}});
    }
    platform::ui::PopupButton save{_("Save"),
                     [fieldText, title, subtitle, &defaults] {
                         support::UserEmail::set(defaults, *fieldText);
                         // The row shows what the store gives back after saving, not what was
                         // typed, so the two agree. If the store returns nothing, the trimmed
                         // input is shown.
                         const std::string kept =
                             support::UserEmail::get(defaults).value_or(support::UserEmail::trimBlanksAndTabs(*fieldText));
                         if (title)
                             title->setText(_q("Change your email"));
                         if (subtitle) {
                             subtitle->setText(QString::fromStdString(kept));
                             subtitle->show();
                         }
                     },
                     {}};
    // Tests a lower-cased copy without blanks and tabs at its ends, so capitals or a stray space
    // do not make an address invalid. The text itself is not changed: Save passes it on as typed.
    save.validateOnTap = [&context = context_](const std::string& text) {
        if (platform::mail::isEmailAddress(support::UserEmail::trimBlanksAndTabs(lowerCased(text))))
            return true;
        platform::ui::showOkAlert(_("You entered a nonvalid email"), _("Whoops!"), context.alertPresenter());
        return false;
    };
    request.buttons.push_back(std::move(save));
    request.title = _("Email");
    request.subtitle =
        _("By supplying us with your email address, we will be better equipped to provide you with proper support");
    request.closeButtonTitle = _("Cancel");
    request.durationSeconds = 0.0;
    // Without a presenter the request is dropped with a warning in the log, and the stored address
    // stays as it is.
    if (platform::ui::AlertPresenter* presenter = context_.alertPresenter())
        presenter->showPopup(std::move(request));
    else
        LUMITRA_WARNING("Options: no way to show the e-mail dialog");
}

// Covers only the rows with an action of their own. Other positions, such as (1, 1) or (3, 1),
// fall through without effect, which lets tapRow() call it for every row except the diagnostics
// one.
void OptionsScreen::selectRow(int section, int row)
{
    if (section == 0 && row == 0)
        feedback();
    else if (section == 0 && row == 1)
        WhatsNewView::show(context_);
    else if (section == 1 && row == 0)
        IntroScreen::present(*this);
    else if (section == 1 && row == 3)
        rateMyApp();
    else if (section == 1 && row == 4)
        inviteFriends();
    else if (section == 1 && row == 5)
        FaqScreen::present(*this);
    else if (section == 1 && row == 6)
        platform::ui::openUrl(context_.urlOpener(), context_.applicationSettings().socialPageAddress);
    else if (section == kDataSection && row == 0)
        importHistory();
    else if (section == kDataSection && row == 1)
        backUp();
    else if (section == kDataSection && row == 2)
        restore();
}

// Each of these three uses a helper object that lasts for the one call, so the screen keeps no
// state of an import, backup or restore.
void OptionsScreen::importHistory() { UserDataActions(context_).importHistory(); }

void OptionsScreen::backUp() { UserDataActions(context_).backUp(); }

void OptionsScreen::restore() { UserDataActions(context_).restore(); }

void OptionsScreen::tapRow(int section, int row)
{
    // Returns early because the switch is the whole effect of this row: toggle() emits toggled,
    // and the connection made in buildList() stores the new state.
    if (section == kMeasurementSection && row == kDiagnosticsRow) {
        if (auto* toggle = findChild<ToggleSwitch*>(QStringLiteral("diagnosticsSwitch")))
            toggle->toggle();
        return;
    }
    // The row's own action comes first, then its page. For (3, 1) selectRow() does nothing and the
    // calibration screen is pushed; for (1, 3) the review page opens and nothing is pushed, as the
    // row names no screen.
    selectRow(section, row);
    const auto& list = sections();
    if (section >= 0 && section < static_cast<int>(list.size()) && row >= 0 &&
        row < static_cast<int>(list[section].rows.size()) && list[section].rows[row].screen)
        ScreenPresentation::push(*this, list[section].rows[row].screen);
}

// Shared way out for feedback and invitations. When mail cannot be sent, the message is offered
// for saving instead; the message is moved along either path, so it must not be read afterwards.
void OptionsScreen::compose(platform::mail::MailMessage mail)
{
    if (!support::MailAvailability::canSendMail(context_.mailComposer())) {
        MailFallback::offerSaving(std::move(mail), context_.alertPresenter(), context_.fileChooser());
        return;
    }
    platform::mail::MailComposer* composer = context_.mailComposer();
    if (!composer)
        return;
    // The callback captures nothing and tellMailOutcome() is static, so a result that arrives
    // after the screen is closed touches no deleted object.
    composer->compose(std::move(mail), [](platform::mail::MailComposeResult result, const std::string& error) {
        tellMailOutcome(result, error);
    });
}

// Gathers the app's name, version and build, the system and the machine's model name, so that the
// feedback mail says what it was sent from.
void OptionsScreen::feedback()
{
    const support::ApplicationInfo& info = context_.applicationInfo();
    support::FeedbackFacts facts;
    facts.appName = info.name;
    facts.shortVersion = info.shortVersion;
    facts.build = info.build;
    facts.systemVersion = QSysInfo::prettyProductName().toStdString();
    facts.modelName = support::modelNameForMachineIdentifier(context_.machineIdentifier());
    compose(support::feedbackMail(facts, context_.applicationSettings()));
}

void OptionsScreen::inviteFriends()
{
    compose(support::invitationMail(context_.applicationSettings()));
}

void OptionsScreen::rateMyApp()
{
    // The project's own review page, as the rating question opens it: no phone store on a desktop.
    platform::ui::openUrl(context_.urlOpener(), context_.applicationSettings().reviewPageAddress);
}

// The outcome goes to the log only, with the error text just for a failure. The switch has no
// default, so a compiler can warn when a new result value is not handled.
void OptionsScreen::tellMailOutcome(platform::mail::MailComposeResult result, const std::string& error)
{
    switch (result) {
    case platform::mail::MailComposeResult::Cancelled: LUMITRA_DEBUG("Mail cancelled"); break;
    case platform::mail::MailComposeResult::Saved: LUMITRA_DEBUG("Mail saved"); break;
    case platform::mail::MailComposeResult::Sent: LUMITRA_DEBUG("Mail sent"); break;
    case platform::mail::MailComposeResult::Failed: LUMITRA_WARNING("Mail sent failure: %s", error.c_str()); break;
    }
}

void OptionsScreen::buttonCloseTap() { ScreenPresentation::close(*this); }

} // namespace lumitra::app
