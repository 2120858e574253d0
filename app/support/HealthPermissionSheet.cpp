/*
 * Builds a modal sheet with one switch per health data type and collects the user's choice. The
 * switches are kept in toggles_ in the order of the identifiers passed in, and the answers are
 * read out in that same order, so an index means the same type throughout. Every switch change
 * runs updateAllowButton(), which keeps both the "Allow" button and the "Turn On All" text in
 * step. The result is in answers(): both buttons accept the dialog, so its return code does not
 * tell consent from refusal.
 */
#include "app/support/HealthPermissionSheet.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/shared/Appearance.h"
#include "app/shared/ImageResources.h"
#include "app/shared/ToggleSwitch.h"
#include "platform/health/HealthPermissionPrompt.h"
#include "app/shared/Translated.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lumitra::app {
namespace {


// Colours the text through the widget's palette and not a style sheet. The parent owns the label.
QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

QString barButtonSheet(const QColor& tint, const platform::ui::Palette& palette)
{
    // The sheet's pressed rule comes last, so it wins over the plain colour while the button is
    // held down. QColor::name() gives #rrggbb, which means that any transparency in the tint is
    // dropped.
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 4px; }"
                          " QPushButton:disabled { color: %2; }"
                          " QPushButton:pressed { color: %3; }")
        .arg(tint.name(), platform::ui::css(palette.textDisabled), platform::ui::css(palette.accent.withAlpha(120)));
}

QFrame* separator(const platform::ui::Palette& palette, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(platform::ui::css(palette.divider)));
    return line;
}

} // namespace

HealthPermissionSheet::HealthPermissionSheet(const std::vector<std::string>& typeIdentifiers, const platform::ui::Palette& colours, QWidget* parent)
    : QDialog(parent), palette_(colours)
{
    setObjectName(QStringLiteral("HealthPermissionSheet"));
    setWindowTitle(_q("Health Access"));
    setModal(true);
    // The size is fixed whatever the number of types, so a longer list has to share the same 480
    // pixels with the texts around it.
    setFixedSize(360, 480);
    setAutoFillBackground(true);
    // palette() is the widget's own Qt palette, changed as a copy and set back; palette_ holds the
    // application's colours.
    QPalette background = palette();
    background.setColor(QPalette::Window, platform::ui::qColour(palette_.groupedBackground));
    setPalette(background);

    // The system's sheet: default colours, whatever the application's tint.
    const QColor tint = platform::ui::qColour(palette_.accent);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 16);
    root->setSpacing(0);

    auto* header = new QWidget(this);
    // A plain child widget does not paint its Window colour unless this is on, and the sheet's
    // grouped background would show through.
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, platform::ui::qColour(palette_.background));
    header->setPalette(white);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 10, 12, 10);
    dontAllow_ = new QPushButton(_q("Don't Allow"), header);
    dontAllow_->setObjectName(QStringLiteral("dontAllow"));
    dontAllow_->setFont(AppFonts::regular(16));
    dontAllow_->setStyleSheet(barButtonSheet(tint, palette_));
    dontAllow_->setCursor(Qt::PointingHandCursor);
    allow_ = new QPushButton(_q("Allow"), header);
    allow_->setObjectName(QStringLiteral("allow"));
    allow_->setFont(AppFonts::medium(16));
    allow_->setStyleSheet(barButtonSheet(tint, palette_));
    allow_->setCursor(Qt::PointingHandCursor);
    auto* title = label(_q("Health Access"), AppFonts::medium(17), platform::ui::qColour(palette_.textPrimary), header);
    title->setAlignment(Qt::AlignCenter);
    headerRow->addWidget(dontAllow_);
    // The title takes all the width that the two buttons leave.
    headerRow->addWidget(title, 1);
    headerRow->addWidget(allow_);
    root->addWidget(header);
    root->addWidget(separator(palette_, this));

    auto* body = new QVBoxLayout();
    body->setContentsMargins(20, 18, 20, 0);
    body->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(ImageResources::appIcon(64));
    icon->setAlignment(Qt::AlignCenter);
    body->addWidget(icon);
    auto* heading = label(_q("Lumitra would like to update your health data."), AppFonts::medium(17),
                          platform::ui::qColour(palette_.textPrimary), this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    body->addWidget(heading);
    root->addLayout(body);

    allOn_ = new QPushButton(_q("Turn On All"), this);
    allOn_->setObjectName(QStringLiteral("turnAllOn"));
    allOn_->setFont(AppFonts::regular(16));
    allOn_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none;"
                                         " text-align: left; padding: 11px 16px; }")
                              .arg(tint.name(), platform::ui::css(palette_.background)));
    allOn_->setCursor(Qt::PointingHandCursor);
    root->addSpacing(16);
    root->addWidget(allOn_);

    auto* caption = label(_q("ALLOW \u201CLUMITRA\u201D TO WRITE DATA:"), AppFonts::regular(12), platform::ui::qColour(palette_.textSecondary),
                          this);
    caption->setContentsMargins(16, 18, 16, 6);
    root->addWidget(caption);

    auto* group = new QWidget(this);
    group->setAutoFillBackground(true);
    // Reuses the header's palette, so the group of switches has the same background as the header.
    // Despite the variable's name, the colour is whatever palette_.background holds.
    group->setPalette(white);
    auto* rows = new QVBoxLayout(group);
    // The left margin is on the whole group, so the separators start level with the names and run
    // to the right edge; each row adds its own right margin.
    rows->setContentsMargins(16, 0, 0, 0);
    rows->setSpacing(0);
    for (size_t i = 0; i < typeIdentifiers.size(); ++i) {
        // Separators go between rows only: three types give two lines, and one type gives none.
        if (i > 0)
            rows->addWidget(separator(palette_, group));
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 7, 16, 7);
        auto* name = label(QString::fromStdString(platform::health::healthTypeDisplayName(typeIdentifiers[i])), AppFonts::regular(16),
                           platform::ui::qColour(palette_.textPrimary), group);
        auto* toggle = new ToggleSwitch(palette_, group);
        // The raw type identifier is the object name, while the readable name goes to the label
        // and to assistive technology.
        toggle->setObjectName(QString::fromStdString(typeIdentifiers[i]));
        toggle->setAccessibleName(name->text());
        toggle->setFixedSize(toggle->sizeHint());
        // Covers clicks on a switch as well as changes made by "Turn On All".
        connect(toggle, &ToggleSwitch::toggled, this, &HealthPermissionSheet::updateAllowButton);
        // Pushed in loop order, which is what ties toggles_[i] and the answer at i to
        // typeIdentifiers[i].
        toggles_.push_back(toggle);
        row->addWidget(name, 1);
        row->addWidget(toggle);
        rows->addLayout(row);
    }
    root->addWidget(group);

    auto* explanation = label(_q("App Explanation: Lumitra writes the heart rate and SpO2 of each finished "
                                             "measurement to your health data. It reads nothing."),
                              AppFonts::regular(13), platform::ui::qColour(palette_.textSecondary), this);
    explanation->setWordWrap(true);
    explanation->setContentsMargins(16, 10, 16, 0);
    root->addWidget(explanation);
    root->addStretch(1);

    // "Turn On All", or "Turn Off All" once they are all on.
    connect(allOn_, &QPushButton::clicked, this, [this] {
        // Decided once before the loop, because allOn() changes while the switches are being set.
        // With one switch on and one off, allOn() is false, so both go on; the next click finds
        // both on and turns both off.
        const bool on = !allOn();
        for (ToggleSwitch* toggle : toggles_)
            toggle->setChecked(on);
    });
    connect(allow_, &QPushButton::clicked, this, [this] {
        std::vector<bool> answers;
        for (ToggleSwitch* toggle : toggles_)
            answers.push_back(toggle->isChecked());
        // Stored before accept(), so that the answers are in place when the dialog finishes and
        // its caller goes on.
        answers_ = std::move(answers);
        accept();
    });
    connect(dontAllow_, &QPushButton::clicked, this, [this] {
        // A refusal is a full set of false answers, which keeps it apart from a sheet closed in
        // another way, where answers_ stays nullopt.
        answers_ = std::vector<bool>(toggles_.size(), false);
        accept();
    });
    // Needed once by hand, since no switch has changed yet: it disables "Allow" while everything
    // is off.
    updateAllowButton();
}

bool HealthPermissionSheet::allOn() const
{
    // Gives true for an empty list, as all_of does, whereas the any_of check for "Allow" gives
    // false.
    return std::all_of(toggles_.begin(), toggles_.end(), [](const ToggleSwitch* toggle) { return toggle->isChecked(); });
}

void HealthPermissionSheet::updateAllowButton()
{
    const bool any = std::any_of(toggles_.begin(), toggles_.end(), [](const ToggleSwitch* toggle) { return toggle->isChecked(); });
    // One switch is enough to enable "Allow"; those left off are reported as false.
    allow_->setEnabled(any);
    allOn_->setText(allOn() ? _q("Turn Off All") : _q("Turn On All"));
}

} // namespace lumitra::app
