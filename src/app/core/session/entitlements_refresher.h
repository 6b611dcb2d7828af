#pragma once
// Brings changes of the signed-in user's rights and the store's settings to
// the running till without a new sign-in: fetches the profile again and
// feeds the store capabilities, display defaults, remote unmute, realtime
// sync switch and the rights-related parts of the cached user; refreshes the
// selected branch's pricing fields, the store's tax rules and the theme.
//
// Single flight with a 15 s floor: callers during a run share it; unforced
// calls within 15 s of the last finish collapse into one deferred forced run.
// A profile answer is applied only when it names the cached user and store.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ClockTimer;
class HttpHelper;
class RealtimeService;
class SyncListener;
class PosDisplayDefaults;
class StoreCapabilities;
struct LoginModel;
template <typename T> class SingleFlight;

struct EntitlementsChange {
  // The navigation items visible before the change.
  QStringList previousVisibleIds;
  bool operator==(const EntitlementsChange&) const = default;
};

// A part that reads the fresh profile answer for settings of its own (the
// remote unmute, for one). Added by the composition root; must not throw.
class ProfileAnswerListener {
 public:
  virtual ~ProfileAnswerListener() = default;
  virtual void applyProfileAnswer(const nlohmann::ordered_json& answer) = 0;
};

// What the profile refresh asks of parts that are not its own. The
// composition root makes the refresher with the running till's; the base
// answers for a till that has none of them.
class ProfileRefreshPorts {
 public:
  virtual ~ProfileRefreshPorts() = default;
  // The navigation items visible now (the side bar model); none by default.
  virtual QStringList visibleNavIds() { return {}; }
  // The store's tax rules for a store id, with the token; nothing by default.
  virtual QCoro::Task<void> refreshTaxRules(QString storeId, QString token);
  // The store theme (the root's controller refreshes); nothing by default.
  virtual QCoro::Task<void> refreshTheme();
};

class EntitlementsRefresher : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kPeriodMs = 600'000;
  static constexpr qint64 kFloorMs = 15'000;

  // The composition root makes the till's one over its helper to the back
  // end (`http`, which outlives it) and its preference store (`prefs`,
  // likewise); null parts are the base ones.
  // The branch channel's settings events ask for a refresh (from start() on),
  // and every profile answer sets the live-sync flag of `sync`, the
  // store's display defaults and the store capabilities (whose refusal hook
  // start() adds to the shared client); all are the root's, and a refresher
  // that outlives them does without.
  EntitlementsRefresher(HttpHelper& http, CacheHelper& prefs, std::shared_ptr<ProfileRefreshPorts> parts,
                        RealtimeService& realtime, SyncListener& sync, PosDisplayDefaults& displayDefaults,
                        StoreCapabilities& capabilities, QObject* parent = nullptr);
  ~EntitlementsRefresher() override;
  // Whether it was made with parts of its own (not the base ones).
  bool hasParts() const { return ownParts_; }

  void addProfileListener(std::shared_ptr<ProfileAnswerListener> listener);
  void clearProfileListeners() { profileListeners_.clear(); }
  int profileListenerCount() const { return static_cast<int>(profileListeners_.size()); }

  void start();
  void stop();
  bool isRunning() const;
  // A refresh is out now (it starts within the call that asks for it).
  bool refreshing() const;
  // Completes when the refresh is done (or at once inside the floor).
  QCoro::Task<void> refresh(bool force = false);
  // Detached form for timers and events; errors swallowed.
  void requestRefresh(bool force);

  const std::optional<EntitlementsChange>& lastChange() const { return lastChange_; }
  std::optional<qint64> lastFinishedMs() const { return lastFinishedMs_; }
  bool deferredArmed() const;

  static bool realtimeSyncV2From(const nlohmann::ordered_json& answer);
  // The JSON text compared to decide whether the rights changed.
  static QString rightsSignature(const LoginModel& model);
  // The branch the pricing refresh follows: the selected "branchId" in
  // `prefs`, then the user's own.
  static QString currentBranchId(const CacheHelper& prefs, const LoginModel& model);

 signals:
  void lastChangeChanged();

 private:
  QCoro::Task<bool> runOnce(quint64 generation);
  QCoro::Task<void> oneRefresh(quint64 generation);
  QCoro::Task<void> applyProfile(nlohmann::ordered_json body, quint64 generation);
  QCoro::Task<void> mergeUser(nlohmann::ordered_json fresh, quint64 generation);
  QCoro::Task<void> refreshBranchPricing(QString token, quint64 generation);

  HttpHelper& http_;
  CacheHelper& prefs_;
  ClockTimer* periodic_ = nullptr;
  ClockTimer* deferred_ = nullptr;
  QPointer<RealtimeService> realtime_;
  QPointer<SyncListener> sync_;
  QPointer<PosDisplayDefaults> displayDefaults_;
  QPointer<StoreCapabilities> capabilities_;
  QMetaObject::Connection settingsSub_;
  std::unique_ptr<SingleFlight<bool>> flight_;
  std::optional<qint64> lastFinishedMs_;
  std::optional<EntitlementsChange> lastChange_;
  std::vector<std::shared_ptr<ProfileAnswerListener>> profileListeners_;
  // Shared, so a refresh out keeps the parts it started with.
  std::shared_ptr<ProfileRefreshPorts> parts_;
  bool ownParts_ = false;
  // Raised by stop(): answers of a run started before it are dropped.
  quint64 generation_ = 0;
};

}  // namespace vel
