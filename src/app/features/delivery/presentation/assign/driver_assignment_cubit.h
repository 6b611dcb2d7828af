#pragma once
// The assign-driver sheet's list and actions: the drivers a delivery can
// be given (the store's own are assigned directly, the platform's pool is
// reached by an offer), one assignment or offer at a time.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/cubit.h"
#include "features/delivery/data/delivery_sources.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

bool driverCanAssignDirectly(const DeliveryDriver& driver);

// Every change is a new state; a field a change does not carry over is
// absent in it.
struct DriverAssignmentState {
  std::vector<DeliveryDriver> drivers;
  LoadStatus status = LoadStatus::initial;
  bool busy = false;
  std::optional<qint64> assigningDriverId;
  std::optional<DeliveryOrder> result;
  std::optional<DeliveryOfferResult> offer;
  std::optional<QString> errorCode;
  std::optional<QString> errorMessage;
  // Two states are never alike: a refusal repeated is shown again.
  quint64 serial = 0;
  bool operator==(const DriverAssignmentState&) const = default;

  std::vector<DeliveryDriver> ownDrivers() const;
  std::vector<DeliveryDriver> poolDrivers() const;
};

class DriverAssignmentCubit : public Cubit<DriverAssignmentState> {
  Q_OBJECT

 public:
  DriverAssignmentCubit(std::shared_ptr<DeliveryRepository> repository, QString deliveryId,
                        QObject* parent = nullptr);
  const QString& deliveryId() const { return deliveryId_; }

  // The first 50 drivers, with the search text as typed.
  QCoro::Task<void> loadDrivers(QString search = {});
  QCoro::Task<void> assign(DeliveryDriver driver);
  QCoro::Task<void> sendOffer();

 private:
  static QCoro::Task<void> runLoad(QPointer<DriverAssignmentCubit> self, std::shared_ptr<DeliveryRepository> repo,
                                   QString search);
  static QCoro::Task<void> runAssign(QPointer<DriverAssignmentCubit> self, std::shared_ptr<DeliveryRepository> repo,
                                     DeliveryDriver driver);
  static QCoro::Task<void> runOffer(QPointer<DriverAssignmentCubit> self, std::shared_ptr<DeliveryRepository> repo);
  // Drivers and list status kept, not busy, the refusal set.
  DriverAssignmentState withError(std::optional<QString> code, std::optional<QString> message) const;
  void emitNext(DriverAssignmentState next);

  std::shared_ptr<DeliveryRepository> repository_;
  QString deliveryId_;
};

// The signed-in user may switch an order to cash on delivery: holds
// "payment_edit" (the owner holds every right); no user, or one that cannot
// be read, may not.
bool canConvertToCod(const CacheHelper& prefs);

// The text a failed switch to cash on delivery shows: a translation key for
// the refusals the till words itself, else the failure's own message.
struct ConvertFailureText {
  QString key;      // a "delivery." key, or empty
  QString message;  // the trimmed message when `key` is empty
};
ConvertFailureText convertFailureText(const Failures& failure);

}  // namespace vel
