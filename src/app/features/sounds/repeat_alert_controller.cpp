/*
 * Rings through a callback, first directly from start() and then from timer ticks, until the
 * repeats run out or acknowledge() stops the timer.
 */
#include "features/sounds/repeat_alert_controller.h"

namespace vel {

RepeatAlertController::RepeatAlertController(std::function<void()> ring, qint64 periodMs, int maxRepeats,
                                             QObject* parent)
    : QObject(parent), ring_(std::move(ring)), maxRepeats_(maxRepeats)
{
  timer_.setInterval(periodMs);
  connect(&timer_, &ClockTimer::timeout, this, &RepeatAlertController::tick);
}

void RepeatAlertController::start()
{
  timer_.stop();
  acknowledged_ = false;
  repeats_ = 0;
  ring_();
  if (maxRepeats_ > 0) timer_.start();
}

void RepeatAlertController::tick()
{
  if (!acknowledged_ && repeats_ < maxRepeats_) {
    ++repeats_;
    ring_();
    // With maxRepeats 1 the first tick rings and falls through to stop the timer, so running()
    // turns false.
    if (repeats_ < maxRepeats_) return;
  }
  timer_.stop();
}

void RepeatAlertController::acknowledge()
{
  acknowledged_ = true;
  timer_.stop();
}

}  // namespace vel
