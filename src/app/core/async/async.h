#pragma once
// Coroutine helpers on QCoro. QCoro tasks start running when they are created,
// so "awaited together" means: create every task first, then await each.
#include <QCoroSignal>
#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/async_notifier.h"
#include "core/time/clock.h"

namespace vel {

template <typename T>
QCoro::Task<std::vector<T>> whenAll(std::vector<QCoro::Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& task : tasks) results.push_back(co_await std::move(task));
  co_return results;
}

inline QCoro::Task<void> whenAll(std::vector<QCoro::Task<void>> tasks) {
  for (auto& task : tasks) co_await std::move(task);
}

namespace detail {
template <typename T>
struct SharedOutcome {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
  std::unique_ptr<AsyncNotifier> notifier = std::make_unique<AsyncNotifier>();

  void finish() {
    done = true;
    emit notifier->fired();
  }
  // Whoever finishes holds the outcome (and its notifier) through the emit.
  QCoro::Task<void> wait() {
    if (!done) co_await FiredNow(notifier.get());
  }
};

template <typename T>
QCoro::Task<void> settleInto(QCoro::Task<T> task, std::shared_ptr<SharedOutcome<T>> out) {
  try {
    T v = co_await std::move(task);
    if (!out->done) {
      out->value = std::move(v);
      out->finish();
    }
  } catch (...) {
    if (!out->done) {
      out->error = std::current_exception();
      out->finish();
    }
  }
}
}  // namespace detail

// Waits at most timeoutMs of clock time; nothing when the time ran out. The
// task itself cannot be cancelled: it runs on and its late result is dropped.
template <typename T>
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, qint64 timeoutMs) {
  auto out = std::make_shared<detail::SharedOutcome<T>>();
  detail::settleInto(std::move(task), out);
  ClockTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &ClockTimer::timeout, out->notifier.get(), [out] {
    if (!out->done) out->finish();
  });
  timer.start(timeoutMs);
  co_await out->wait();
  if (out->error) std::rethrow_exception(out->error);
  co_return std::move(out->value);
}

// Shares one in-flight piece of work among every caller that asks while it
// runs; the next call after it settled starts a new one.
template <typename T>
class SingleFlight {
 public:
  template <typename Factory>
  QCoro::Task<T> run(Factory&& factory) {
    auto current = inflight_;
    if (!current) {
      current = std::make_shared<detail::SharedOutcome<T>>();
      inflight_ = current;
      settle(factory(), current, this, alive_);
    }
    co_await current->wait();
    if (current->error) std::rethrow_exception(current->error);
    // A copy for each waiter: QCoro 0.8 moves from an lvalue given to
    // co_return, which would hand the shared result to the first waiter only.
    co_return T(*current->value);
  }

  bool isRunning() const { return inflight_ != nullptr; }

 private:
  static QCoro::Task<void> settle(QCoro::Task<T> task, std::shared_ptr<detail::SharedOutcome<T>> out,
                                  SingleFlight* self, std::weak_ptr<bool> alive) {
    try {
      out->value = co_await std::move(task);
    } catch (...) {
      out->error = std::current_exception();
    }
    // Cleared before waking the waiters, so one of them may start the next run.
    if (!alive.expired() && self->inflight_ == out) self->inflight_.reset();
    out->finish();
  }

  std::shared_ptr<detail::SharedOutcome<T>> inflight_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
