#pragma once
// The fade shared by the image views while a photo arrives: 0 -> 1 over
// 180 ms (ease-out) unless the frame was already decoded or animations are off.
#include <QtCore/QObject>
#include <QtCore/QVariantAnimation>

#include <functional>

namespace vel {

class ImageFade : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDurationMs = 180;
  explicit ImageFade(std::function<void()> onStep, int durationMs = kDurationMs, QObject* parent = nullptr);

  double value() const { return value_; }
  void set(double v);
  void run();  // from 0 to 1
  bool isRunning() const;

  // Off in tests that take screenshots and when the platform asks for no
  // animations (process-wide).
  static bool animationsEnabled();
  static void setAnimationsEnabled(bool on);

 private:
  QVariantAnimation animation_;
  std::function<void()> onStep_;
  double value_ = 1.0;
};

}  // namespace vel
