#pragma once
// At most one sound per interval: a refused attempt does not extend the
// wait. Measured on the clock's running time, so a wall clock set back
// never silences the sound for longer.
#include <QtCore/QtGlobal>

#include <optional>

#include "core/time/clock.h"

namespace vel {

class SoundRateLimiter {
 public:
  explicit SoundRateLimiter(qint64 intervalMs) : intervalMs_(intervalMs) {}
  bool allowed() const { return !lastMs_ || Clock::elapsedMs() - *lastMs_ >= intervalMs_; }
  void recordPlayed() { lastMs_ = Clock::elapsedMs(); }
  bool tryConsume()
  {
    if (!allowed()) return false;
    recordPlayed();
    return true;
  }

 private:
  qint64 intervalMs_;
  std::optional<qint64> lastMs_;
};

}  // namespace vel
