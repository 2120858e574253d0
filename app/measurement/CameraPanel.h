#pragma once

#include "capture/ChosenCamera.h"
#include "capture/LightCheck.h"
#include "platform/media/PixelBuffer.h"
#include "platform/ui/Palette.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace lumitra::app {

// The camera the measurement films with, visible: a choice of the machine's
// cameras, the sample and a recording file; a small live picture of the
// fingertip; and the light check of what it shows (even, bright red, not
// clipped), while the light is checked before a measurement and while one
// runs.
class CameraPanel final : public QWidget {
public:
    struct Entry {
        QString title;
        capture::ChosenCamera choice;
    };

    explicit CameraPanel(const platform::ui::Palette& palette, QWidget* parent = nullptr);

    // The choices offered, with `current` shown as chosen; "Recording file…"
    // always comes last.
    void offer(const std::vector<Entry>& entries, const capture::ChosenCamera& current);
    // The user chose another entry; asked for a recording file; pressed
    // "Check light" (true) or "Stop check" (false).
    std::function<void(const capture::ChosenCamera&)> onChoice;
    std::function<void()> onRecordingFileWanted;
    std::function<void(bool check)> onCheckToggled;

    // While a measurement runs the camera stays as it is and the check runs
    // on the measurement's own frames.
    void setMeasuring(bool measuring);
    void setChecking(bool checking);
    bool isChecking() const { return checking_; }

    // A frame of the camera: its picture, and every few frames the light
    // check of the frames since.
    void showPicture(platform::media::PixelBuffer& pixels);
    // Why no picture comes.
    void showProblem(const QString& text);
    // No picture: the placeholder and what the check is for.
    void clear();

    QComboBox* cameraBox() const { return box_; }
    QPushButton* checkButton() const { return check_; }
    QLabel* pictureLabel() const { return picture_; }
    QLabel* verdictLabel() const { return verdict_; }

    static constexpr int kHeight = 70;
    static constexpr int kFramesPerVerdict = 8; // about half a second

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showVerdict(const capture::LightVerdict& verdict);
    void setVerdictText(const QString& text, bool good);
    void place();

    const platform::ui::Palette& palette_;
    QComboBox* box_;
    QLabel* picture_;
    QLabel* verdict_;
    QPushButton* check_;
    std::vector<capture::ChosenCamera> choices_; // by the box's index
    int shownIndex_ = -1;
    bool checking_ = false;
    bool measuring_ = false;
    bool filling_ = false;
    capture::LightCheckTally recent_;
};

} // namespace lumitra::app
