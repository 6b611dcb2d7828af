#include "core/scanner/camera_code_source.h"

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QFutureWatcher>
#include <QtMultimedia/QCamera>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QVideoSink>

#include "core/scanner/zbar_code_decoder.h"

namespace vel {

CameraCodeSource::CameraCodeSource(QCameraDevice device, QObject* parent)
    : CodeDetectionSource(parent), device_(std::move(device))
{
}

CameraCodeSource::~CameraCodeSource()
{
  if (camera_) camera_->stop();
}

void CameraCodeSource::attachPreview(QObject* videoOutput)
{
  if (!videoOutput || device_.isNull()) return;
  if (!session_) {
    session_ = std::make_unique<QMediaCaptureSession>();
    camera_ = std::make_unique<QCamera>(device_);
    session_->setCamera(camera_.get());
  }
  session_->setVideoOutput(videoOutput);
  sink_ = session_->videoSink();
  if (sink_) connect(sink_, &QVideoSink::videoFrameChanged, this, &CameraCodeSource::takeFrame, Qt::UniqueConnection);
  camera_->start();
}

void CameraCodeSource::takePicture(const QImage& picture)
{
  read([picture] { return picture; });
}

void CameraCodeSource::takeFrame(const QVideoFrame& frame)
{
  // The frame is shared, not copied: its picture is made on the worker.
  read([frame] { return frame.toImage(); });
}

void CameraCodeSource::read(std::function<QImage()> picture)
{
  if (reading_) return;
  reading_ = true;
  auto* watcher = new QFutureWatcher<QStringList>(this);
  connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher] {
    reading_ = false;
    const QStringList codes = watcher->result();
    watcher->deleteLater();
    report(codes);
  });
  watcher->setFuture(QtConcurrent::run([picture = std::move(picture)] { return ZbarCodeDecoder::decode(picture()); }));
}

void CameraCodeSource::report(const QStringList& codes)
{
  QStringList fresh;
  for (const QString& code : codes)
    if (!reported_.contains(code)) {
      reported_.insert(code);
      fresh << code;
    }
  if (!fresh.isEmpty()) emit detected(fresh);
}

CodeDetectionSource* newDeviceCameraSource(QObject* parent)
{
  const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
  if (cameras.isEmpty()) return new NoCameraDetectionSource(parent);
  return new CameraCodeSource(cameras.first(), parent);
}

}  // namespace vel
