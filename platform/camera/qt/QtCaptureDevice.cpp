/*
 * Runs one camera as a stream of BGRA frames. startStream() wires the camera to a video sink; its
 * frames pass through frameArrived() into the mailbox, and deliver(), queued on the thread of
 * context_, converts the frame it takes and hands it to the client's sink. stopStream() undoes the
 * wiring and also runs at the start of startStream() and in the destructor, so at most one session
 * exists. The QCamera outlives the sessions, and modesChanged() copies the chosen modes onto it.
 */
#include "platform/camera/qt/QtCaptureDevice.h"

#include "platform/camera/CaptureFormatChoice.h"
#include "platform/foundation/Log.h"
#include "platform/camera/qt/QtCameraModes.h"
#include "platform/camera/qt/QtFrameConversion.h"

#include <QMediaDevices>
#include <QMetaObject>

namespace lumitra::platform::camera {

// Static, because the constructor needs the result to build the base class, before any member of
// this object exists.
CaptureCapabilities QtCaptureDevice::capabilitiesOf(QCamera& camera, bool externalLight)
{
    CaptureCapabilities capabilities;
    capabilities.exposureModes.clear();
    capabilities.whiteBalanceModes.clear();
    capabilities.focusModes.clear();
    for (int mode : {CaptureMode::kLocked, CaptureMode::kAutomaticOnce, CaptureMode::kContinuousAutomatic}) {
        // A mode without a Qt counterpart gives an empty value, which the && keeps from being
        // dereferenced; such a mode stays out of the set.
        if (auto qtMode = exposureModeFor(mode); qtMode && camera.isExposureModeSupported(*qtMode))
            capabilities.exposureModes.insert(mode);
        if (auto qtMode = whiteBalanceModeFor(mode); qtMode && camera.isWhiteBalanceModeSupported(*qtMode))
            capabilities.whiteBalanceModes.insert(mode);
        if (auto qtMode = focusModeFor(mode); qtMode && camera.isFocusModeSupported(*qtMode))
            capabilities.focusModes.insert(mode);
    }
    capabilities.autoFocusRangeRestriction = false;
    capabilities.lowLightBoost = false;
    capabilities.torch = externalLight || camera.isTorchModeSupported(QCamera::TorchOn);
    return capabilities;
}

namespace {
// The camera is made once for its support tests and kept for the stream.
std::unique_ptr<QCamera> makeCamera(const QCameraDevice& device) { return std::make_unique<QCamera>(device); }
} // namespace

// Delegates so that the one camera made here can serve both the base class's capabilities and the
// camera_ member.
QtCaptureDevice::QtCaptureDevice(const QCameraDevice& device, bool externalLight)
    : QtCaptureDevice(device, externalLight, makeCamera(device))
{
}

// The base is initialized first and reads the camera while the parameter still owns it. camera_
// then takes it over, and realTorch_ must stay declared after camera_ because it asks through it.
QtCaptureDevice::QtCaptureDevice(const QCameraDevice& device, bool externalLight, std::unique_ptr<QCamera> camera)
    : ConfigurableCaptureDevice(device.description().toStdString(), CaptureDeviceType::WideAngleCamera,
                                positionFor(device.position()), capabilitiesOf(*camera, externalLight)),
      device_(device), camera_(std::move(camera)), realTorch_(camera_->isTorchModeSupported(QCamera::TorchOn))
{
}

QtCaptureDevice::~QtCaptureDevice() { stopStream(); }

bool QtCaptureDevice::openInput(std::string& error)
{
    // Compares ids with the inputs present now; the camera is neither opened nor reserved.
    for (const QCameraDevice& present : QMediaDevices::videoInputs())
        if (present.id() == device_.id())
            return true;
    error = "the camera " + localizedName() + " is no longer connected";
    return false;
}

std::vector<CaptureFormatOption> QtCaptureDevice::formats() const
{
    // Keep one option per video format, in Qt's order: startStream() uses the index of the chosen
    // option to pick from videoFormats().
    std::vector<CaptureFormatOption> options;
    for (const QCameraFormat& format : device_.videoFormats())
        options.push_back({format.resolution().width(), format.resolution().height(), format.minFrameRate(), format.maxFrameRate()});
    return options;
}

bool QtCaptureDevice::startStream(media::FrameSize size, queue::MainQueue&, FrameStreamSink& sink, std::string& error)
{
    // The earlier stream ends first, so it stays stopped even when the new start fails.
    stopStream();
    if (!openInput(error))
        return false;
    // Set before the camera starts, because deliver() needs both for the first frame.
    size_ = size;
    sink_ = &sink;

    // The same list, in the same order, as formats().
    if (const auto chosen = chooseCaptureFormat(formats(), size))
        camera_->setCameraFormat(device_.videoFormats()[static_cast<qsizetype>(*chosen)]);

    session_ = std::make_unique<QMediaCaptureSession>();
    videoSink_ = std::make_unique<QVideoSink>();
    session_->setCamera(camera_.get());
    session_->setVideoSink(videoSink_.get());
    // Direct: the sink may call from the camera's thread; the mailbox
    // hands the newest frame to the main thread.
    QObject::connect(videoSink_.get(), &QVideoSink::videoFrameChanged, &context_,
                     [this](const QVideoFrame& frame) { frameArrived(frame); }, Qt::DirectConnection);
    QObject::connect(camera_.get(), &QCamera::errorOccurred, &context_,
                     [this](QCamera::Error, const QString& message) {
                         LUMITRA_ERROR("camera %s: %s", localizedName().c_str(), message.toStdString().c_str());
                     });
    modesChanged();
    camera_->start();
    return true;
}

void QtCaptureDevice::stopStream()
{
    // session_ exists just while a stream is set up, so stopping twice, or without a start, does
    // nothing.
    if (!session_)
        return;
    // Signals are cut before the camera stops, so that those emitted by stopping it are not
    // handled.
    QObject::disconnect(videoSink_.get(), nullptr, &context_, nullptr);
    QObject::disconnect(camera_.get(), nullptr, &context_, nullptr);
    camera_->stop();
    session_->setVideoSink(nullptr);
    session_->setCamera(nullptr);
    videoSink_.reset();
    session_.reset();
    // A deliver() already queued may still run after this; it finds no frame or no sink and
    // returns.
    mailbox_.clear();
    sink_ = nullptr;
}

void QtCaptureDevice::frameArrived(const QVideoFrame& frame)
{
    // Queues a delivery only when put() asks for one, so a burst of frames need not queue a call
    // each. With context_ as receiver, Qt discards calls still pending when it is destroyed.
    if (mailbox_.put(frame))
        QMetaObject::invokeMethod(&context_, [this] { deliver(); }, Qt::QueuedConnection);
}

void QtCaptureDevice::deliver()
{
    auto delivery = mailbox_.take();
    if (!delivery || sink_ == nullptr)
        return;
    // Qt marks an unknown start time with -1, which becomes 0 here.
    const auto time = queue::MainQueue::Duration(delivery->frame.startTime() > 0 ? delivery->frame.startTime() : 0);
    // The dropped frames are reported first, with the time of the frame that follows them: with
    // droppedBefore at 2, two drops precede the picture. sink_ is tested on each round because the
    // callback may stop the stream, which clears it.
    for (std::int64_t i = 0; i < delivery->droppedBefore && sink_; ++i)
        sink_->frameDropped(media::SampleBuffer{nullptr, time, std::nullopt});
    if (sink_ == nullptr)
        return;
    // The image is reused only while nobody else holds it. A use count above 1 means a receiver
    // still keeps the last picture, which converting into it would overwrite.
    if (!image_ || image_.use_count() > 1)
        image_ = std::make_shared<media::BgraImage>();
    if (!convertToBgra(delivery->frame, size_, *image_)) {
        sink_->frameDropped(media::SampleBuffer{nullptr, time, std::nullopt});
        return;
    }
    sink_->frameDelivered(media::SampleBuffer{image_, time, std::nullopt});
}

void QtCaptureDevice::modesChanged()
{
    // Here and below, a mode that has no Qt counterpart or that the camera lacks leaves the
    // camera's setting as it was.
    if (auto mode = exposureModeFor(exposureMode()); mode && camera_->isExposureModeSupported(*mode))
        camera_->setExposureMode(*mode);
    if (auto mode = whiteBalanceModeFor(whiteBalanceMode()); mode && camera_->isWhiteBalanceModeSupported(*mode))
        camera_->setWhiteBalanceMode(*mode);
    if (auto mode = focusModeFor(focusMode()); mode && camera_->isFocusModeSupported(*mode))
        camera_->setFocusMode(*mode);
    // Asks realTorch_ and not the capabilities, which also claim a torch when there is only an
    // external light.
    if (realTorch_)
        camera_->setTorchMode(torchModeFor(torchMode()));
    if (camera_->isFlashModeSupported(flashModeFor(flashMode())))
        camera_->setFlashMode(flashModeFor(flashMode()));
}

} // namespace lumitra::platform::camera
