#pragma once

#include <QObject>

class QDBusVariant;

namespace lumitra::platform::ui {

// Says when the desktop's light or dark preference may have changed while
// the application runs: the desktop portal's appearance setting changed,
// or the platform theme or its palette did. Qt 6.4 has no colour-scheme
// signal of its own; ask desktopColourScheme() what the preference is now.
class DesktopColourSchemeWatcher final : public QObject {
    Q_OBJECT
public:
    explicit DesktopColourSchemeWatcher(QObject* parent = nullptr);
    ~DesktopColourSchemeWatcher() override;

signals:
    void mayHaveChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

} // namespace lumitra::platform::ui
