#pragma once
// One holder at a time, in the order they asked: a coroutine awaits its
// turn and keeps it while the Turn it got lives. A turn handed on goes
// straight to the next waiter, so no later caller can slip in between.
// The lane's state is shared with every turn, so a turn may outlive the
// object that owned the lane.
#include <QCoroSignal>
#include <QCoroTask>

#include <deque>
#include <memory>

#include "core/async/async_notifier.h"

namespace vel {

class AsyncLane {
  struct State {
    bool busy = false;
    std::deque<std::shared_ptr<AsyncNotifier>> waiting;
  };

 public:
  class Turn {
   public:
    Turn() = default;
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn(Turn&& other) noexcept : state_(std::move(other.state_)) {}
    Turn& operator=(Turn&& other) noexcept
    {
      if (this != &other) {
        release();
        state_ = std::move(other.state_);
      }
      return *this;
    }
    ~Turn() { release(); }
    bool held() const { return state_ != nullptr; }
    // Hands the lane to the next waiter, or frees it.
    void release()
    {
      const std::shared_ptr<State> state = std::move(state_);
      state_.reset();
      if (!state) return;
      if (state->waiting.empty()) {
        state->busy = false;
        return;
      }
      const std::shared_ptr<AsyncNotifier> next = state->waiting.front();
      state->waiting.pop_front();
      emit next->fired();
    }

   private:
    friend class AsyncLane;
    explicit Turn(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };

  // Completes once the caller holds the lane.
  QCoro::Task<Turn> take()
  {
    const std::shared_ptr<State> state = state_;
    if (state->busy) {
      const auto mine = std::make_shared<AsyncNotifier>();
      state->waiting.push_back(mine);
      // The releasing turn kept the lane busy for this waiter.
      co_await qCoro(mine.get(), &AsyncNotifier::fired);
      co_return Turn(state);
    }
    state->busy = true;
    co_return Turn(state);
  }
  bool busy() const { return state_->busy; }
  int waiting() const { return int(state_->waiting.size()); }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vel
