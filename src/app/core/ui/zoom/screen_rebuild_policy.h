#pragma once
// When a change of the window's metrics recomputes the scaling: at once for
// orientation changes and changes of 10 % or more; small resizes are
// coalesced into one recompute 200 ms after the last of them.
#include <QtCore/QObject>
#include <QtCore/QSizeF>

#include "core/time/clock.h"

namespace vel {

class ScreenRebuildPolicy : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kDebounceMs = 200;
  static constexpr double kImmediateChange = 0.1;

  explicit ScreenRebuildPolicy(QObject* parent = nullptr);

  // True when the scaling is recomputed now for the move from `previous` (the
  // metrics last applied) to `next`.
  bool posScreenUtilRebuild(QSizeF previous, QSizeF next);

  bool isForced() const { return force_; }
  bool hasPendingTimer() const { return timer_.isActive(); }

 signals:
  // The debounce ran out: the owner handles a metrics change now (calling
  // posScreenUtilRebuild again, which the force flag lets through).
  void metricsChangeRequested();

 private:
  void onDebounced();

  ClockTimer timer_;
  bool force_ = false;
};

}  // namespace vel
