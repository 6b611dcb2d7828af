#pragma once
// A sound that rings at once and then every period, at most `maxRepeats`
// more times, until it is acknowledged (1 + maxRepeats rings at most).
#include <QtCore/QObject>

#include <functional>

#include "core/time/clock.h"

namespace vel {

class RepeatAlertController : public QObject {
 public:
  RepeatAlertController(std::function<void()> ring, qint64 periodMs, int maxRepeats, QObject* parent = nullptr);

  void start();
  void acknowledge();
  bool running() const { return timer_.isActive(); }
  int repeats() const { return repeats_; }
  bool acknowledged() const { return acknowledged_; }

 private:
  void tick();

  std::function<void()> ring_;
  int maxRepeats_;
  ClockTimer timer_;
  int repeats_ = 0;
  bool acknowledged_ = false;
};

}  // namespace vel
