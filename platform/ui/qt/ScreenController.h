#pragma once

#include <QString>
#include <QWidget>

namespace lumitra::platform::ui {

class ScreenNavigator;

// A screen of the layout. The navigator calls build once before the screen
// is first shown, aboutToShow and shown around each showing, aboutToHide and
// hidden around each hiding; every resize calls placeChildren and then
// childrenPlaced.
class ScreenController : public QWidget {
    Q_OBJECT
public:
    explicit ScreenController(QString identifier, QWidget* parent = nullptr);

    QString identifier() const { return identifier_; }
    ScreenNavigator* navigator() const { return navigator_; }

    virtual void build() {}
    virtual void aboutToShow(bool /*animated*/) {}
    virtual void shown(bool /*animated*/) {}
    virtual void aboutToHide(bool /*animated*/) {}
    virtual void hidden(bool /*animated*/) {}
    virtual void childrenPlaced() {}
    // Before a transition from this screen; `destination` is already built.
    virtual void prepareTransition(const QString& /*identifier*/, ScreenController* /*destination*/) {}

    // Runs the layout's transition; logs and does nothing when the layout
    // has no such transition or its screen does not exist.
    void runTransition(const QString& identifier);

    // True while the screen holds work that making it anew would cut short.
    virtual bool isBusy() const { return false; }
    // Escape or the mouse's back button on this screen in front: true when
    // the screen answers it itself, and the navigator closes nothing.
    virtual bool handleBack() { return false; }

    // The screen came to the front of its navigator, or the navigator's
    // redirected transitions changed: buttons that lead elsewhere show or hide.
    virtual void navigationChanged() {}
    // What the user has stored changed elsewhere in the window; a screen
    // that shows it shows it anew, unless that would cut work short.
    virtual void storeChanged() {}
    // Whether this screen is the bottom one of its navigator's stack, from
    // which there is no going back.
    bool isBottomScreen() const;

    // Calls build the first time.
    void buildIfNeeded();
    bool isBuilt() const { return built_; }

protected:
    virtual void placeChildren() {}
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ScreenNavigator;
    QString identifier_;
    ScreenNavigator* navigator_ = nullptr;
    bool built_ = false;
};

} // namespace lumitra::platform::ui
