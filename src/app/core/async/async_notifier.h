#pragma once
#include <QObject>

#include <coroutine>
#include <memory>

namespace vel {

// A one-shot signal for coroutines to await: it fires once per piece of work,
// never in bursts, which is the only safe way to await a signal with QCoro 0.8.
class AsyncNotifier : public QObject {
  Q_OBJECT
 signals:
  void fired();
};

// `co_await FiredNow(notifier)` resumes inside the emit, where awaiting the
// signal through QCoro resumes on a later turn of the event loop: a chain of
// hand-overs (a request's outcome through its client, its timeout and its
// shared flight) cost one turn each. Only for a notifier that its firer
// keeps alive through the emit; the awaiter's frame leaving first (its task
// dropped) disconnects it.
class FiredNow {
 public:
  explicit FiredNow(AsyncNotifier* notifier) : notifier_(notifier) {}
  ~FiredNow() { QObject::disconnect(connection_); }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting)
  {
    connection_ = QObject::connect(
        notifier_, &AsyncNotifier::fired, notifier_,
        [this, awaiting] {
          QObject::disconnect(connection_);
          awaiting.resume();
        },
        Qt::DirectConnection);
  }
  void await_resume() const noexcept {}

 private:
  AsyncNotifier* notifier_;
  QMetaObject::Connection connection_;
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
