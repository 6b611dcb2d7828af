#pragma once
// The fade shared by the image views while a photo arrives: 0 -> 1 over
// 180 ms (ease-out) unless the frame was already decoded or the view that
// holds it was told not to fade.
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

  // Whether an arriving picture fades in; each view's own (its `fades`
  // property), so a screenshot test turns it off for the views it shows.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

 private:
  QVariantAnimation animation_;
  std::function<void()> onStep_;
  double value_ = 1.0;
  bool enabled_ = true;
};

}  // namespace vel
