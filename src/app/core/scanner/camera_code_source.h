#pragma once
// The device camera as a code source: its picture shown in the sheet's
// video output, and its frames read for codes one at a time off the UI
// thread (a frame that comes while one is being read is skipped, so a slow
// machine reads fewer frames rather than falling behind). Each code is
// reported once while the source lives.
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <QtMultimedia/QCameraDevice>
#include <QtMultimedia/QVideoFrame>

#include <functional>
#include <memory>

#include "core/scanner/code_detection_source.h"

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

namespace vel {

class CameraCodeSource final : public CodeDetectionSource {
  Q_OBJECT
 public:
  // `device` is the camera to open once a preview is attached.
  explicit CameraCodeSource(QCameraDevice device, QObject* parent = nullptr);
  ~CameraCodeSource() override;

  bool available() const override { return true; }
  void attachPreview(QObject* videoOutput) override;

  // A picture to read, as the camera's frames become: the seam tests hand
  // still pictures through.
  void takePicture(const QImage& picture);
  // A picture is being read: the next frame is skipped.
  bool reading() const { return reading_; }

 private:
  void takeFrame(const QVideoFrame& frame);
  void read(std::function<QImage()> picture);
  void report(const QStringList& codes);

  QCameraDevice device_;
  std::unique_ptr<QCamera> camera_;
  std::unique_ptr<QMediaCaptureSession> session_;
  QPointer<QVideoSink> sink_;
  bool reading_ = false;
  QSet<QString> reported_;
};

// The first camera of the machine as a code source; a source that says
// there is no camera when the machine has none.
CodeDetectionSource* newDeviceCameraSource(QObject* parent);

}  // namespace vel
