#pragma once

#include <QString>
#include <QWidget>

namespace lumitra {

class ScreenNavigator;

// A screen of the layout, with the phone's lifecycle: the navigator calls
// viewDidLoad once before the screen is first shown, viewWillAppear and
// viewDidAppear around each showing, viewWillDisappear and
// viewDidDisappear around each hiding; every layout pass places the
// subviews (layoutSubviews) and then calls viewDidLayoutSubviews.
class ScreenController : public QWidget {
    Q_OBJECT
public:
    explicit ScreenController(QString identifier, QWidget* parent = nullptr);

    QString identifier() const { return identifier_; }
    ScreenNavigator* navigator() const { return navigator_; }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewDidLayoutSubviews() {}
    // Before a transition from this screen; `destination` is already loaded.
    virtual void prepareForSegue(const QString& /*identifier*/, ScreenController* /*destination*/) {}

    // Runs the layout's transition; logs and does nothing when the layout
    // has no such transition or its screen does not exist.
    void performSegueWithIdentifier(const QString& identifier);

    // True while the screen holds work that making it anew would cut short.
    virtual bool isBusy() const { return false; }

    // Calls viewDidLoad the first time.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return loaded_; }

protected:
    virtual void layoutSubviews() {}
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ScreenNavigator;
    QString identifier_;
    ScreenNavigator* navigator_ = nullptr;
    bool loaded_ = false;
};

} // namespace lumitra
