#pragma once
// Ending a session: the forced sign-out after the back end refused the
// session for good (refused token refresh, revoked or pending device, ended
// PIN session) and the cashier's own sign-out. Both run the same account
// reset; they differ only in the reason the sign-in screen shows.
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/network/http_helper.h"
#include "core/state/cubit.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class Navigation;

enum class DeviceStateKind { revoked, pending, session };
QString deviceStateKindName(DeviceStateKind kind);

struct SessionEndReason {
  QString messageKey;  // "session.ended.expired", ...
  std::optional<QString> serverMessage;
  std::optional<DeviceStateKind> deviceState;

  // Maps the back end's refusal code (and, for "token_revoked", its reason)
  // to the message key and device state; both are trimmed and lower-cased.
  static SessionEndReason from(const std::optional<QString>& code, const std::optional<QString>& reason,
                               const std::optional<QString>& serverMessage);
  // The text of the message key in the current language.
  QString text() const;

  bool operator==(const SessionEndReason&) const = default;
};

// Everything that belongs to the signed-in account and must go when the
// session ends. Features register their own clean-up under a stage; stages
// run in declaration order, steps of a stage in registration order. The
// session end holds the till's one (the composition root registers its steps
// as it makes it); a test builds its own.
class AccountReset {
 public:
  enum class Stage {
    newOrderAlerts,  // pending new-order alerts and the paused-store flag; a failure stops the reset
    accountState,    // the main screen's account-scoped state; only while a page is mounted
    storeTheme,
    offlinePin,
    parkedCarts,     // parked carts prepare for sign-out
    availabilityQueue,  // unsent availability changes shown, then dropped
    trainingMode,    // training mode off
    firstRunGates,   // the first-run gates run again after the next sign-in
  };
  using Step = std::function<QCoro::Task<void>()>;

  void addStep(Stage stage, Step step);
  bool hasSteps(Stage stage) const;
  static QList<Stage> stages();
  static QString stageName(Stage stage);
  // Clears the new-order alerts and leaves sync-only mode (the first stage),
  // then runs the isolated stages (their failures are swallowed); the cashier's own sign-out runs
  // this too. The account's screen state goes only while `navigation` (the
  // root's) shows a page. False when a step that is not isolated failed.
  // The caller keeps the reset alive until the task ends.
  QCoro::Task<bool> resetAccount(Navigation* navigation);

  // resetAccount(), then clears `prefs` except the kept keys; false when
  // the store went while the reset ran (nothing is cleared then).
  QCoro::Task<bool> run(QPointer<CacheHelper> prefs, Navigation* navigation);

 private:
  QCoro::Task<void> runStage(Stage stage, bool isolated);

  std::map<Stage, std::vector<Step>> steps_;
};

// Counts the offline orders still kept on this device (not yet synced), which
// the screens after a forced sign-out mention; the offline queue knows them,
// the sign-in views ask through their ports. A throwing count leaves the
// shown one.
class KeptOrderCounter {
 public:
  virtual ~KeptOrderCounter() = default;
  virtual QCoro::Task<int> keptOrderCount() = 0;
};

// The till's one session end, made by the composition root and handed to
// every part that signs out or shows why a session ended: the sign-in ports,
// the main state's logout and the shared client's session port. Shared:
// the static client may keep it past its root, and a sign-out under way
// keeps it until it ends; the root's steps reach its services only while
// they are there.
class SessionEnd {
 public:
  enum class Outcome {
    done,
    alreadyRunning,  // another sign-out was running; this call did nothing
    failed,          // the preferences could not be cleared or the navigation failed
  };

  // `prefs`: the store every sign-out clears. A sign-out under way may
  // outlive it; it then clears nothing and fails.
  explicit SessionEnd(CacheHelper& prefs);
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

  // The clean-up every sign-out runs.
  AccountReset& accountReset() { return reset_; }
  const AccountReset& accountReset() const { return reset_; }

  // The forced sign-out: records the reason for the sign-in screen, resets
  // the account and opens "/LoginScreen" through `navigation` (the root's;
  // none in a part made without one). One at a time. The caller keeps the
  // session end alive until the task ends.
  QCoro::Task<Outcome> forceSignOut(Navigation* navigation, std::optional<QString> code = std::nullopt,
                                    std::optional<QString> reason = std::nullopt,
                                    std::optional<QString> serverMessage = std::nullopt);
  // The cashier's own sign-out: the same reset and navigation, no reason.
  QCoro::Task<Outcome> signOut(Navigation* navigation);

  bool isRunning() const { return running_; }
  // The reason of the last forced sign-out; taking it clears it, so the
  // sign-in screen shows it once.
  std::optional<SessionEndReason> takeReason();
  const std::optional<SessionEndReason>& pendingReason() const { return reason_; }

 private:
  QCoro::Task<Outcome> endSession(Navigation* navigation, std::optional<SessionEndReason> reason);

  QPointer<CacheHelper> prefs_;
  AccountReset reset_;
  bool running_ = false;
  std::optional<SessionEndReason> reason_;
};

// The client's way to the session end and the root navigator.
class SessionEndPort final : public HttpSessionPort {
 public:
  // `sessionEnd`: the root's; `navigation`: the root's router's
  // (AppRouter::sharedNavigation()). A sign-out the port started may run on
  // past the root's helper, so it holds both.
  SessionEndPort(std::shared_ptr<SessionEnd> sessionEnd, std::shared_ptr<Navigation> navigation)
      : sessionEnd_(std::move(sessionEnd)), navigation_(std::move(navigation)) {}
  QCoro::Task<void> forceSignOut(std::optional<QString> code, std::optional<QString> reason,
                                 std::optional<QString> message) override;
  std::optional<QString> currentPath() override;
  void go(const QString& path) override;

 private:
  std::shared_ptr<SessionEnd> sessionEnd_;
  std::shared_ptr<Navigation> navigation_;
};

struct SessionEndBannerState {
  std::optional<SessionEndReason> reason;
  int keptCount = 0;
  bool dismissed = false;
  bool operator==(const SessionEndBannerState&) const = default;
};

// The banner above the sign-in form after a forced sign-out: the reason and
// how many offline orders are still kept on this device.
class SessionEndBanner : public Cubit<SessionEndBannerState> {
  Q_OBJECT
  Q_PROPERTY(bool visible READ visible NOTIFY stateChanged)
  Q_PROPERTY(QString message READ message NOTIFY stateChanged)
  Q_PROPERTY(int keptCount READ keptCount NOTIFY stateChanged)

 public:
  // `counter` outlives the banner; without one the banner counts nothing.
  SessionEndBanner(std::optional<SessionEndReason> reason, KeptOrderCounter* counter, QObject* parent = nullptr);

  bool visible() const { return state().reason.has_value() && !state().dismissed; }
  QString message() const;
  int keptCount() const { return state().keptCount; }

  // Counts the kept orders and takes the count while the banner is shown.
  QCoro::Task<void> refreshCount();
  Q_INVOKABLE void dismiss();

 private:
  KeptOrderCounter* counter_ = nullptr;
};

}  // namespace vel
