#pragma once
// Small helpers shared by the test programs.
#include <QCoroTask>
#include <QFuture>
#include <QImage>
#include <QPointF>
#include <QString>
#include <gtest/gtest.h>

class QQuickItem;
class QQuickWindow;
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <type_traits>

namespace vel { class HttpHelper; }

namespace vel { class CacheHelper; }

namespace vtest {

// Spins the event loop until pred() holds or the time-out passes; returns pred().
bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// What a coroutine started by a test leaves behind. The coroutine and the
// test share it, so a test that returns early (a failed ASSERT) while the
// coroutine still waits leaves it writing into this holder, never into the
// test's gone stack frame.
struct StartedBase {
  bool done = false;
  std::exception_ptr error;  // what the coroutine threw, if it did
  // The exception it ended with, when that was an E.
  template <typename E>
  std::optional<E> errorAs() const {
    if (!error) return std::nullopt;
    try {
      std::rethrow_exception(error);
    } catch (const E& e) {
      return e;
    } catch (...) {
      return std::nullopt;
    }
  }
  template <typename E>
  bool threw() const {
    return errorAs<E>().has_value();
  }
};
template <typename T>
struct Started : StartedBase {
  std::optional<T> value;
};
template <>
struct Started<void> : StartedBase {};

template <typename T>
using StartedPtr = std::shared_ptr<Started<T>>;

namespace detail {
template <typename T, typename F>
QCoro::Task<void> drive(F call, StartedPtr<T> out) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await call();
    } else {
      T v = co_await call();
      out->value.emplace(std::move(v));
    }
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}
}  // namespace detail

// Starts the task `call()` returns and lets it run on its own; its result
// lands in the shared holder:
//   auto login = vtest::start([&] { return cubit.login(); });
//   ASSERT_TRUE(vtest::finish(login));
// `call` is kept for as long as the task runs (a lambda coroutine's
// captures stay valid) and is called once, right away. Let the task hand
// its result back through the holder rather than write into the test's
// locals: those are gone when a failed ASSERT leaves the test early.
template <typename F>
auto start(F call) {
  using T = typename std::invoke_result_t<F&>::value_type;
  auto out = std::make_shared<Started<T>>();
  detail::drive<T, F>(std::move(call), out);
  return out;
}

// Waits until a started task has ended.
template <typename T>
bool finish(const StartedPtr<T>& started, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  return waitUntil([started] { return started->done; }, timeout);
}

// Runs the task `call()` returns to its end and gives its result; an
// exception of the task reaches the caller, and a task that has not ended
// after `timeout` throws. Captures by reference are safe: the task ends
// before the call returns. (QCoro::waitFor cannot stand in: a task that
// throws leaves its loop running for ever, and it needs a default value.)
template <typename F>
auto resultOf(F&& call, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
  using T = typename std::invoke_result_t<std::decay_t<F>&>::value_type;
  auto started = start(std::forward<F>(call));
  if (!finish(started, timeout)) throw std::runtime_error("the task did not end in time");
  if (started->error) std::rethrow_exception(started->error);
  if constexpr (!std::is_void_v<T>) return std::move(*started->value);
}

// The result of a future that ends without the event loop (the preference
// store's writes, the caches' loads).
template <class T>
T futureResult(QFuture<T> future)
{
  future.waitForFinished();
  return future.result();
}

// A JWT-shaped token (unsigned) whose payload says it expires at `exp`,
// seconds since the epoch.
QString jwtWithExp(qint64 exp);

// Delivers the events posted so far and the ones their handlers post in
// turn (Qt delivers an event posted during a round only in the next one).
void drainEvents();

class FakeBackend;

// Leaves the till in language `lang` as its start-up would: kept under
// "lang" in `prefs`, and the language the back end and the server's
// messages are asked in.
void setLanguage(vel::CacheHelper& prefs, const QString& lang);

// The set-up of most tests that talk to the fake back end: `backend`
// started, and the test's own helper `http` (made fresh by the test over
// its own store, before what it hands it to) started with it as its base
// address.
::testing::AssertionResult startClientOn(FakeBackend& backend, vel::HttpHelper& http);

// The repository's source folder and the build's bin folder (set by CTest).
QString sourceDir();
QString binDir();

// Saves a screenshot for people to look at: into VELMORA_SHOT_DIR when set
// (point it at a reference folder to renew the kept images), else into
// shots/ of the build. Tests never write into the source tree by themselves.
bool saveShot(const QImage& image, const QString& name);

// How far a render may stray from its kept reference: a pixel differs when
// one of its channels (alpha included) is off by more than `channel`, and a
// shot fails when more than `share` of its pixels differ or its size
// differs. The default takes the few pixels a blinking text cursor or an
// antialiased edge may change; a changed text, colour or item is far more.
struct ShotTolerance {
  int channel = 16;
  double share = 0.001;
};

struct ShotDiff {
  bool sameSize = false;
  qint64 pixels = 0;     // of the reference
  qint64 differing = 0;  // beyond the channel tolerance
  int worstChannel = 0;  // the largest channel difference seen
  QImage picture;        // the reference dimmed, differing pixels in red
  double share() const { return pixels ? double(differing) / double(pixels) : 1.0; }
};
ShotDiff diffShots(const QImage& render, const QImage& reference, int channelTolerance);

// The kept reference `name` of the test folder `where` lies in (its
// reference/ folder in the source tree).
QString referencePath(const QString& name, std::source_location where = std::source_location::current());

// Compares a render with the reference kept at `referenceFile`. A
// difference fails with the render, the reference and their difference
// written to the build's shots/diff/ folder (named in the message).
::testing::AssertionResult matchesReference(const QImage& render, const QString& referenceFile,
                                            ShotTolerance tolerance = {});

// The screenshot check of a view test: compares the render with its kept
// reference beside the calling test (reference/<name>) and saves it into
// the build's shots/ for people to look at. A reference is renewed only on
// purpose: with VELMORA_SHOT_DIR set (point it at the reference folder) the
// render is written there and nothing is compared.
::testing::AssertionResult compareShot(const QImage& render, const QString& name, ShotTolerance tolerance = {},
                                       std::source_location where = std::source_location::current());

// A finger's tap at a scene point: a press stamped `pressStamp` and its
// release `holdMs` later (views that drop double touches read the stamps).
void sendTap(QQuickWindow* window, QPointF scenePoint, ulong pressStamp, ulong holdMs);

// The window's picture once it has stopped changing: two grabs in a row
// alike (a resize, a relayout or a fade still running makes them differ).
// Gives the last grab if the window keeps changing for `timeout`.
QImage settledGrab(QQuickWindow* window, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Waits until no layout of the window waits for its polish: an item shown
// or grown a moment ago has its size at once but its place only then, so a
// tap aimed before it may land where the item is not yet.
bool waitForPolish(QQuickWindow* window, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Waits until no QML animation of the window's scene runs (a slide-in, a
// badge pop, a chip's colour, in a popup too), no list is still moving and
// no layout waits for its polish: their `running` and `moving` turning false
// and the polish done are the events a shot or a tap of a view that animates
// as it appears waits for. False when one still runs at the time-out.
bool waitForAnimations(QQuickWindow* window, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The first visible item below `from` (itself included) with this objectName;
// hidden subtrees are skipped, as a cashier cannot reach them.
QQuickItem* findItem(QQuickItem* from, const QString& name);

// Scrolls the innermost list or page the item sits in so that it shows, as
// a cashier scrolls to a control before tapping it.
void scrollIntoView(QQuickItem* item);

}  // namespace vtest
