/*
 * Builds the modal preferences dialog and applies each choice as its box is toggled, so closing it
 * leaves nothing to save. A health box hands its answer to the health writer;
 * showHealthPermissions() then reads the permissions back and sets boxes and status text from
 * them, so the screen follows the store and not the click. The diagnostics box writes straight to
 * its own setting. healthBoxes_ runs parallel to kHealthTypes, and the constructor has to fill it
 * and create healthState_ before it first calls showHealthPermissions().
 */
#include "app/support/PreferencesWindow.h"

#include "health/HealthStoreWriter.h"
#include "lifecycle/AppContext.h"
#include "platform/health/HealthStore.h"
#include "platform/ui/Palette.h"
#include "platform/ui/qt/PaletteCheckBoxStyle.h"
#include "support/DiagnosticsOption.h"
#include "app/shared/Translated.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string_view>

namespace lumitra::app {
namespace {

// The box text is kept untranslated here and goes through _q() when the box is built.
struct HealthType {
    std::string_view identifier;
    const char* box;
};
constexpr std::array<HealthType, 2> kHealthTypes = {{{platform::health::kHeartRateType, N_("Write each heart rate")},
                                                    {platform::health::kOxygenSaturationType, N_("Write each SpO2 value")}}};

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

PreferencesWindow::PreferencesWindow(lifecycle::AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("preferences"));
    setWindowTitle(_q("Preferences"));
    // The style's boxes vanish on a dark background, and a box styled by a
    // sheet loses its tick: drawn in the palette's colours instead.
    auto* boxes = new platform::ui::PaletteCheckBoxStyle(context_.palette());
    // QWidget::setStyle() does not take ownership, so the dialog owns this one style, which the
    // health boxes and the diagnostics box share.
    boxes->setParent(this);
    auto* column = new QVBoxLayout(this);

    auto* health = new QGroupBox(_q("Health data"), this);
    auto* healthColumn = new QVBoxLayout(health);
    healthColumn->addWidget(note(_q("After each measurement Lumitra can write the values to its health store, "
                                                "health.sqlite in your data folder, for other health software "
                                                "(lumitra health export). It reads nothing from it."),
                                 health));
    for (const HealthType& healthType : kHealthTypes) {
        const std::string_view type = healthType.identifier;
        auto* box = new QCheckBox(_q(healthType.box), health);
        box->setStyle(boxes);
        box->setObjectName(QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())));
        healthColumn->addWidget(box);
        healthBoxes_.push_back(box);
        // The view can be captured as it is: a constexpr table can only point at characters with
        // static storage. When setPermission() fails, the refresh puts the tick back to the stored
        // answer and shows the reason.
        connect(box, &QCheckBox::toggled, this, [this, type](bool allowed) {
            showHealthPermissions(context_.healthWriter().setPermission(type, allowed)
                                      ? QString()
                                      : _q("The health store could not keep the change; it is as it was."));
        });
    }
    healthState_ = note(QString(), health);
    healthState_->setObjectName(QStringLiteral("healthState"));
    healthColumn->addWidget(healthState_);
    column->addWidget(health);

    auto* measurement = new QGroupBox(_q("Measurement"), this);
    auto* measurementColumn = new QVBoxLayout(measurement);
    diagnostics_ = new QCheckBox(_q("Show the SpO2 estimator's figures below START"), measurement);
    diagnostics_->setObjectName(QStringLiteral("diagnostics"));
    diagnostics_->setStyle(boxes);
    // Set before toggled is connected, so loading the stored value does not write it back.
    diagnostics_->setChecked(context_.diagnostics().shown());
    connect(diagnostics_, &QCheckBox::toggled, this, [this](bool on) { context_.diagnostics().setShown(on); });
    measurementColumn->addWidget(diagnostics_);
    column->addWidget(measurement);
    column->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button box reports it through rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    showHealthPermissions();
    setMinimumWidth(420);
}

QCheckBox* PreferencesWindow::healthBox(std::size_t index) const
{
    return index < healthBoxes_.size() ? healthBoxes_[index] : nullptr;
}

void PreferencesWindow::showHealthPermissions(const QString& problem)
{
    bool undecided = false;
    bool available = true;
    for (std::size_t i = 0; i < kHealthTypes.size(); ++i) {
        // An empty permission equals neither Undecided nor Allowed, so its box ends up unticked
        // and disabled. An undecided type is unticked too, but stays enabled so that it can be
        // allowed here.
        const auto permission = context_.healthWriter().permission(kHealthTypes[i].identifier);
        available = available && permission.has_value();
        undecided = undecided || permission == platform::health::SharingPermission::Undecided;
        QCheckBox* box = healthBoxes_[i];
        // Without the blocker setChecked() could emit toggled, which would call setPermission()
        // and then this method again.
        const QSignalBlocker quiet(box);
        box->setChecked(permission == platform::health::SharingPermission::Allowed);
        box->setEnabled(permission.has_value());
    }
    // The first text that applies wins: the problem, a missing store, an open question. With one
    // type allowed and the other undecided, the "not asked yet" text is shown.
    if (!problem.isEmpty())
        healthState_->setText(problem);
    else if (!available)
        healthState_->setText(_q("There is no health store to write to on this computer."));
    else if (undecided)
        healthState_->setText(_q("Not asked yet: Lumitra writes nothing until you allow it here or at "
                                             "the first measurement."));
    else
        healthState_->setText(_q("A change applies from the next measurement on."));
}

void PreferencesWindow::open(lifecycle::AppContext& context, QWidget* parent)
{
    PreferencesWindow window(context, parent);
    // exec() runs its own event loop until the dialog closes, so the window can live on the stack.
    window.exec();
}

} // namespace lumitra::app
