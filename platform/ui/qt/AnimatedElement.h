#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QWidget;

namespace lumitra::platform::ui {

class SnapshotOverlay;

// How a named animation runs. Each name has a displaced pose (transparent,
// and moved, or scaled, for the slides and zooms):
// - Plain: the "in" names (fadeIn, slideUp, slideLeft, slideRight, zoomIn)
//   arrive from their displaced pose at rest; the "out" names (fadeOut,
//   zoomOut) leave their rest for the displaced pose.
// - To: every name goes from where the element is now to its displaced
//   pose, so the element ends transparent.
// slideUp comes from below, slideLeft from the right, slideRight from the
// left; zoomIn grows into place, zoomOut shrinks away.
enum class AnimationForm { Plain, To };

// Gives any widget the named animations, an alpha of its own and
// completion steps. Attached on first use and owned by the widget. How
// fast they run, and who is told, is the widget tree's AnimationPace.
//
// While an animation runs, the widget is drawn as a snapshot on an overlay
// above its parent and takes no input; at the end the widget is back in
// place with the alpha of the end pose, and the completion step runs.
// Starting another animation or setting the alpha cuts a running one
// short: it jumps to its end pose and its completion step is dropped, so a
// later state never gets overwritten by an earlier state's completion.
class AnimatedElement : public QObject {
    Q_OBJECT
public:
    static AnimatedElement* of(QWidget* widget);

    // False (and logs) for an unknown name; nothing runs then.
    bool run(const QString& name, AnimationForm form = AnimationForm::Plain, std::function<void()> completion = {});

    // Without animation. An alpha of 0 also makes the widget ignore input,
    // as a transparent view does on the phone.
    void setAlpha(double alpha);
    double alpha() const { return alpha_; }
    bool isAnimating() const;


private:
    explicit AnimatedElement(QWidget* widget);
    void applyAlpha(double alpha);
    void cutShort();
    void finish();

    QWidget* widget_;
    double alpha_ = 1.0;
    double endAlpha_ = 1.0;
    // Set while the widget is transparent and so out of the focus chain.
    std::optional<Qt::FocusPolicy> focusPolicyWhileShown_;
    QPointer<QVariantAnimation> animation_;
    QPointer<SnapshotOverlay> overlay_;
    std::function<void()> completion_;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    quint64 generation_ = 0;
    bool running_ = false;
};

} // namespace lumitra::platform::ui
