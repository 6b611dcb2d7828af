#pragma once
// The settings state holder; one of the two app-wide holders created at
// start. It holds the store profile ("/store": shown in the settings, and
// read by the screens that follow the store's switches) and the
// notifications switch read from the preferences at construction. The
// preferences are the store it is given, which outlives it; what it asks of
// the push messages and the receipts' logo goes through its ports.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/async/async.h"
#include "core/state/cubit.h"
#include "features/settings/data/my_store_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class MyStoreRepo;

// What the settings holder asks of the rest of the till.
class SettingCubitPorts {
 public:
  virtual ~SettingCubitPorts() = default;
  // Push messages on or off on this till (the permission and the device
  // token); done when that work is.
  virtual QCoro::Task<void> setNotificationsEnabled(bool on) = 0;
  // A fetched profile's logo, kept for the receipts; not awaited.
  virtual void precacheStoreLogo(const QString& logo) = 0;
};

struct SettingState {
  enum class Kind { initial, loadingStoreData, successStoreData, errorStoreData, notificationsChanged };
  Kind kind = Kind::initial;
  bool notificationsEnabled = true;
  std::optional<MyStoreModel> store;
  QString message;  // the failed fetch's message
  // Every emission is a new state, also of the same kind.
  quint64 serial = 0;
  bool operator==(const SettingState&) const = default;
};

class SettingCubit : public Cubit<SettingState> {
  Q_OBJECT
  Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY stateChanged)
  Q_PROPERTY(bool qrPayEnabled READ qrPayEnabled NOTIFY stateChanged)

 public:
  // A profile fetched with the same token is reused for this long.
  static constexpr qint64 kReuseMs = 60'000;

  // Without ports (a holder of a test's own providers) the switch is only
  // remembered and no logo is kept.
  SettingCubit(CacheHelper& prefs, std::shared_ptr<MyStoreRepo> repo, std::shared_ptr<SettingCubitPorts> ports = {},
               QObject* parent = nullptr);
  ~SettingCubit() override;

  bool notificationsEnabled() const { return state().notificationsEnabled; }
  const std::optional<MyStoreModel>& myStoreModel() const { return state().store; }
  // The store's switches; off while no profile is held.
  bool qrPayEnabled() const { return myStoreModel() && myStoreModel()->store.qrPayEnabled; }
  bool deliveryModuleEnabled() const { return myStoreModel() && myStoreModel()->store.deliveryModuleEnabled; }
  std::optional<QString> pointsPerCurrency() const;

  // Loads the profile for the stored token: nothing without a token; the
  // fetch in flight when one runs; nothing within a minute of a fetch with
  // the same token unless forced. The kept copy shows first; a failure
  // never replaces a profile held.
  QCoro::Task<void> getMyStoreData(bool force = false);
  // The account changed: the next fetch starts from nothing.
  void clearStoreModel();
  // Switches push messages; the new value is announced once the push
  // service is done, and kept also when it failed (whose error then reaches
  // the caller).
  QCoro::Task<void> toggleNotifications(bool enabled);

 private:
  static QCoro::Task<bool> fetch(QPointer<SettingCubit> self, std::shared_ptr<MyStoreRepo> repo, QString token);
  void emitNext(SettingState next);

  CacheHelper& prefs_;
  std::shared_ptr<MyStoreRepo> repo_;
  std::shared_ptr<SettingCubitPorts> ports_;
  SingleFlight<bool> flight_;
  QString fetchedWith_;
  std::optional<qint64> fetchedAtMs_;
};

}  // namespace vel
