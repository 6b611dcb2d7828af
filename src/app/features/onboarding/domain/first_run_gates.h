#pragma once
// The first-run gates after the main screen's first frame: an open shift when
// the store requires one, the stale-shift warning, and the notification
// pre-prompt. Once per program run, again after a sign-out the cashier chose.
#include <QtCore/QString>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace QCoro { template <typename T> class Task; }

namespace vel {

// What the gates reach of the main screen and the services they call.
struct FirstRunHost {
  std::function<bool()> mainScreenShown;
  std::function<bool()> storeRequiresShift;
  std::function<bool()> hasActiveShift;
  // The back end's current shift, none when there is none.
  std::function<QCoro::Task<std::optional<nlohmann::ordered_json>>()> syncShiftFromBackend;
  // Shows the open-shift-first sheet (not dismissible by a tap outside) and
  // completes when it closes.
  std::function<QCoro::Task<void>()> showOpenShiftFirst;
  std::function<QCoro::Task<void>()> warnStaleShift;
  std::function<QCoro::Task<bool>()> shouldShowPrePrompt;
  // Completes with true for the primary button, false for every other close.
  std::function<QCoro::Task<bool>()> showPrePrompt;
  std::function<QCoro::Task<void>()> requestPermission;
  std::function<QCoro::Task<void>()> snoozePrePrompt;
};

// Whether the gates ran in this program run: the till's are its main
// screen's, and a test makes its own.
class FirstRunGates {
 public:
  bool alreadyRan() const { return ran_; }
  // After a sign-out chosen by the cashier succeeded.
  void resetAfterSignOut() { ran_ = false; }
  // Runs the gates over `host`, unless they ran already.
  QCoro::Task<void> run(FirstRunHost host);

 private:
  bool ran_ = false;
};

}  // namespace vel
