#pragma once
// Runs the shift layer's tasks in its tests. The task itself is handed over
// (not a lambda that makes it), so the driving coroutine holds nothing but
// the task and its result.
#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

#include "test_support.h"

namespace shifttest {

template <class T>
struct Running {
  std::optional<T> value;
  bool done = false;
};

template <class T>
QCoro::Task<void> driveInto(QCoro::Task<T> task, std::shared_ptr<Running<T>> out)
{
  out->value.emplace(co_await std::move(task));
  out->done = true;
}

inline QCoro::Task<void> driveInto(QCoro::Task<void> task, std::shared_ptr<Running<bool>> out)
{
  co_await std::move(task);
  out->value = true;
  out->done = true;
}

// Starts the task and lets it run; its result lands in the holder.
template <class T>
auto start(QCoro::Task<T> task)
{
  using Held = std::conditional_t<std::is_void_v<T>, bool, T>;
  auto out = std::make_shared<Running<Held>>();
  driveInto(std::move(task), out);
  return out;
}

template <class T>
bool finish(const std::shared_ptr<Running<T>>& running, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
  return vtest::waitUntil([running] { return running->done; }, timeout);
}

// Runs the task to its end and gives its result; a task that does not end
// in time throws.
template <class T>
T run(QCoro::Task<T> task)
{
  auto running = start(std::move(task));
  if (!finish(running)) throw std::runtime_error("the task did not end in time");
  if constexpr (!std::is_void_v<T>) return std::move(*running->value);
}

}  // namespace shifttest
