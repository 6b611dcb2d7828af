#pragma once
// The settings state holder; one of the two app-wide holders created at
// start. It holds the store profile ("/store": shown in the settings, and
// read by the screens that follow the store's switches) and the
// notifications switch read from the preferences at construction. The
// preferences are the store it is given, which outlives it.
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

  SettingCubit(CacheHelper& prefs, std::shared_ptr<MyStoreRepo> repo, QObject* parent = nullptr);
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

 private:
  static QCoro::Task<bool> fetch(QPointer<SettingCubit> self, std::shared_ptr<MyStoreRepo> repo, QString token);
  void emitNext(SettingState next);

  CacheHelper& prefs_;
  std::shared_ptr<MyStoreRepo> repo_;
  SingleFlight<bool> flight_;
  QString fetchedWith_;
  std::optional<qint64> fetchedAtMs_;
};

}  // namespace vel
