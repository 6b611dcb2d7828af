#pragma once
#include <QObject>

#include <memory>

namespace vel {

// A one-shot signal for coroutines to await: it fires once per piece of work,
// never in bursts, which is the only safe way to await a signal with QCoro 0.8.
class AsyncNotifier : public QObject {
  Q_OBJECT
 signals:
  void fired();
};

// Fires once when `object` emits `signal` or is destroyed, whichever comes
// first (both may come): what a host awaits for a view or sheet it opened.
template <typename T, typename Signal>
std::unique_ptr<AsyncNotifier> notifierForEndOf(T* object, Signal signal) {
  auto notifier = std::make_unique<AsyncNotifier>();
  AsyncNotifier* fired = notifier.get();
  auto once = std::make_shared<bool>(false);
  const auto fireOnce = [fired, once] {
    if (*once) return;
    *once = true;
    emit fired->fired();
  };
  QObject::connect(object, signal, fired, fireOnce);
  QObject::connect(object, &QObject::destroyed, fired, fireOnce);
  return notifier;
}

}  // namespace vel
