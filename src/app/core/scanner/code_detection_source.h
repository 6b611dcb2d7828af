#pragma once
// What a camera (or any code reader) reports: each detection's codes.
// Without a camera on the device `available()` is false and nothing is
// ever detected; a sheet then says so and takes the code typed or
// wedge-scanned.
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>

namespace vel {

class CodeDetectionSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  virtual bool available() const = 0;
  // The view's video output (a QML VideoOutput) the camera's picture is
  // shown in while the sheet is open; a source without a camera has none
  // to show.
  Q_INVOKABLE virtual void attachPreview(QObject* videoOutput) { Q_UNUSED(videoOutput) }

 signals:
  void detected(const QStringList& codes);
};

class NoCameraDetectionSource final : public CodeDetectionSource {
  Q_OBJECT
 public:
  using CodeDetectionSource::CodeDetectionSource;
  bool available() const override { return false; }
};

// Makes the source of one opening of a camera sheet (the sheet owns it).
using CodeSourceFactory = std::function<CodeDetectionSource*(QObject* parent)>;

}  // namespace vel
