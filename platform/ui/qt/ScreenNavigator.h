#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QStackedLayout;

namespace lumitra::platform::ui {

class ScreenController;

// Makes a new screen of a name; null when there is none of that name.
using ScreenFactory = std::function<ScreenController*(const QString& identifier)>;

enum class Presentation { Push, Modal };

// A screen layout: the first screen, the named transitions with their
// destinations, and the names of the screens it knows.
struct ScreenLayout {
    struct Transition {
        QString destination;
        Presentation presentation = Presentation::Push;
    };
    QString name;
    QString initialScreen;
    std::map<QString, Transition> transitions;
    std::vector<QString> screens;
};

// Shows screens of a layout: a stack of pushed screens and, above it,
// modally presented ones. Only the front screen is visible. On a change of
// screen the incoming one is built, the outgoing one is about to hide, the
// incoming one is about to show, they swap, then the outgoing one is hidden
// and the incoming one shown (the latter once the event loop has put it on
// screen).
class ScreenNavigator : public QWidget {
    Q_OBJECT
public:
    ScreenNavigator(ScreenLayout layout, ScreenFactory makeScreen, QWidget* parent = nullptr);
    ~ScreenNavigator() override;

    const ScreenLayout& layout() const { return layout_; }

    // The layout's screen of that name, built but not shown; null (and a
    // log line) when it does not exist.
    ScreenController* instantiate(const QString& identifier);

    // Creates the layout's initial screen and puts it at the bottom.
    ScreenController* showInitialScreen();

    void push(ScreenController* screen, bool animated = true);
    // Pops the top pushed screen (not the bottom one).
    void pop(bool animated = true);
    void present(ScreenController* screen, bool animated = true);
    void dismiss(bool animated = true);

    void runTransition(const QString& identifier, ScreenController* source);

    // A transition that another part of the window shows instead (the
    // history beside the measurement): running it calls `show` rather than
    // making its screen. An empty `show` ends the redirection.
    void redirectTransition(const QString& identifier, std::function<void()> show);
    bool isRedirected(const QString& identifier) const { return redirections_.count(identifier) > 0; }
    // Tells every screen of the stack and every modal one that the stored
    // data changed elsewhere.
    void tellStoreChanged();

    // Makes every screen of the stack and every modal one anew, in the
    // same order, and shows the front one: the screens take their colours
    // when built, so this is how a change of colour scheme reaches them.
    // Each screen starts as it does when first shown.
    void rebuildScreens();
    // Whether a screen holds work that a rebuild would cut short.
    bool hasBusyScreen() const;

    ScreenController* topScreen() const;
    const std::vector<ScreenController*>& stack() const { return stack_; }
    const std::vector<ScreenController*>& modals() const { return modals_; }

    // Escape closes the modal screen in front, else pops a pushed screen.
    // The mouse's back button does the same, but pops only while a screen
    // lets it; Escape always pops.
    void setMouseBackPops(bool enabled) { mouseBackPops_ = enabled; }
    bool mouseBackPops() const { return mouseBackPops_; }

signals:
    // Another screen came to the front: pushed, popped, presented or dismissed.
    void frontChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void swap(ScreenController* outgoing, ScreenController* incoming, bool animated, bool removeOutgoing);
    void adopt(ScreenController* screen);
    void placeModals();
    void goBack(bool byKeyboard);

    ScreenLayout layout_;
    ScreenFactory makeScreen_;
    QStackedLayout* stackLayout_;
    std::vector<ScreenController*> stack_;
    std::vector<ScreenController*> modals_;
    std::map<QString, std::function<void()>> redirections_;
    bool mouseBackPops_ = true;
    bool onScreen_ = false;
};

} // namespace lumitra::platform::ui
