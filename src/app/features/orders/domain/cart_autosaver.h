#pragma once
// Keeps the autosave slot in step with the live cart: every change is saved
// about a second later (a burst of changes makes one write), and at once
// when the till goes to the background or quits. At start the slot is
// restored into an empty cart and removed only once that went through.
#include <QtCore/QFuture>
#include <QtCore/QObject>

#include "core/time/clock.h"
#include "features/orders/domain/live_cart.h"

namespace vel {

class CacheHelper;

class CartAutosaver : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kDebounceMs = 1000;

  // `prefs` holds the slot and outlives the autosaver.
  CartAutosaver(CacheHelper& prefs, LiveCart& cart, SellScreen& sell, QObject* parent = nullptr);

  // Saves now what a pending change would save later.
  QFuture<bool> saveNow();
  bool isPending() const { return debounce_.isActive(); }
  // Background and quit of the application.
  void attachLifecycle();
  // The slot into the live cart when it is empty: delivery stays delivery,
  // anything else comes back as take-away (or the store's retail type), with
  // no table. True when the cart came back.
  bool restoreAtStart();

 signals:
  void restored();

 private:
  CacheHelper& prefs_;
  LiveCart& cart_;
  SellScreen& sell_;
  ClockTimer debounce_;
  bool restoring_ = false;
};

}  // namespace vel
