#pragma once
// The store's delivery settings for a screen part that shows delivery only
// when the store has it: made with the delivery repository, it starts from
// the settings at hand and is loaded by its maker at once; while open it
// follows the store capabilities it was given. Every state is a new value.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/state/cubit.h"
#include "features/delivery/data/delivery_sources.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class StoreCapabilities;

struct DeliverySettingsState {
  std::optional<DeliverySettings> settings;
  bool loading = false;
  std::optional<QString> error;
  // Two states are never alike, so every one reaches the listeners.
  quint64 serial = 0;
  bool operator==(const DeliverySettingsState&) const = default;

  // Delivery shown at all: never while the delivery capability of `caps` is
  // off (no capabilities: on, as they start); without settings `fallback`;
  // off when the fleet mode is none or the module is off; else the settings'
  // own switch.
  bool deliveryVisible(bool fallback, StoreCapabilities* caps) const;
};

class DeliverySettingsCubit : public Cubit<DeliverySettingsState> {
  Q_OBJECT

 public:
  DeliverySettingsCubit(std::shared_ptr<DeliveryRepository> repository, StoreCapabilities* caps,
                        QObject* parent = nullptr);

  // Loading, then the settings or, on a failure, the settings held before
  // with the failure's message.
  QCoro::Task<void> load();
  bool deliveryVisible(bool fallback) const { return state().deliveryVisible(fallback, caps_); }

 private:
  static QCoro::Task<void> loadInto(QPointer<DeliverySettingsCubit> self, std::shared_ptr<DeliveryRepository> repo);
  void emitNext(DeliverySettingsState next);

  std::shared_ptr<DeliveryRepository> repository_;
  QPointer<StoreCapabilities> caps_;
};

}  // namespace vel
