#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;

namespace lumitra::lifecycle {
class AppContext;
} // namespace lumitra::lifecycle

namespace lumitra::app {

// Edit › Preferences…: what Lumitra may write to the health store, as the
// store keeps it (a change applies to the next measurement), and whether
// the measurement screen shows the SpO2 estimator's figures.
class PreferencesWindow final : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesWindow(lifecycle::AppContext& context, QWidget* parent = nullptr);

    // Opens it over `parent` and returns when it is closed.
    static void open(lifecycle::AppContext& context, QWidget* parent);

    // One box per type written, in the order of the health question.
    QCheckBox* healthBox(std::size_t index) const;
    QCheckBox* diagnosticsBox() const { return diagnostics_; }
    QLabel* healthState() const { return healthState_; }

private:
    // The boxes as the store has it, with `problem` or else where the answers stand.
    void showHealthPermissions(const QString& problem = {});

    lifecycle::AppContext& context_;
    std::vector<QCheckBox*> healthBoxes_;
    QLabel* healthState_;
    QCheckBox* diagnostics_;
};

} // namespace lumitra::app
