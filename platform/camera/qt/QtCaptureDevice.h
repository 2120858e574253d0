#pragma once

#include "platform/camera/ConfigurableCaptureDevice.h"
#include "platform/camera/LatestFrameMailbox.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace lumitra::platform::camera {

// A live camera through Qt Multimedia (QCamera, QVideoSink). Frames are
// converted to BGRA at the session's size and delivered through the Qt event
// loop, which must be the application's main queue (QtMainQueue). Late
// frames are discarded: while a frame waits for the main thread, a newer one
// replaces it and the older one is reported as dropped.
//
// Modes map to Qt's where Qt has them (see QtCameraModes.h); focus range
// restriction and low-light boost report unsupported. Desktop cameras
// seldom have a torch; with `externalLight` the device reports one that
// only remembers its commands, for a fingertip lit by another lamp.
class QtCaptureDevice final : public ConfigurableCaptureDevice {
public:
    explicit QtCaptureDevice(const QCameraDevice& device, bool externalLight = false);
    ~QtCaptureDevice() override;

    std::string uniqueId() const override { return device_.id().toStdString(); }
    std::vector<CaptureFormatOption> formats() const override;

    bool openInput(std::string& error) override;
    bool startStream(media::FrameSize size, queue::MainQueue& queue, FrameStreamSink& sink, std::string& error) override;
    void stopStream() override;

protected:
    void modesChanged() override;

private:
    QtCaptureDevice(const QCameraDevice& device, bool externalLight, std::unique_ptr<QCamera> camera);
    static CaptureCapabilities capabilitiesOf(QCamera& camera, bool externalLight);
    void frameArrived(const QVideoFrame& frame);
    void deliver();

    QCameraDevice device_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QVideoSink> videoSink_;
    QObject context_;
    bool realTorch_ = false;
    media::FrameSize size_;
    FrameStreamSink* sink_ = nullptr;
    LatestFrameMailbox<QVideoFrame> mailbox_;
    std::shared_ptr<media::BgraImage> image_;
};

} // namespace lumitra::platform::camera
