#pragma once
// Paying for a finished appointment: the sheet shows what will be charged
// (the services, the home-service fee, the total) and its confirm asks the
// back end to turn the appointment into an order; the till then hands that
// order and its total to the split tender sheet, which takes the tenders
// and settles it. The order is made on the back end, never from the cart.
//
// The checkout of one appointment keeps one "Idempotency-Key" in the
// board's book until an answer names an order, so a confirm after a lost
// answer, or from a sheet opened again, makes no second order. An answer
// that names no order is a failure the cashier can try again.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/state/cubit.h"
#include "core/state/list_model.h"
#include "features/salon/data/salon_repo.h"
#include "features/salon/domain/salon_records.h"
#include "features/salon/presentation/salon_write_keys.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct AppointmentCheckoutCart {
  AppointmentModel appointment;
  // The services and the home-service fee.
  Decimal grandTotal() const { return appointment.servicesTotal(); }
  bool operator==(const AppointmentCheckoutCart&) const = default;
};

struct AppointmentCheckoutState {
  enum class Phase { idle, buildingOrder, failed, orderReady };
  Phase phase = Phase::idle;
  // None once the order is made.
  std::optional<AppointmentCheckoutCart> cart;
  QString orderId;
  Decimal total;
  bool operator==(const AppointmentCheckoutState&) const = default;
};

struct SalonCheckoutOrder {
  QString id;
  Decimal total;
};

// The order of a checkout answer ("data"): its id and the total to charge
// ("total_price", else "total", else `grandTotal`). Throws SalonShapeError
// when "order" is not an object, a total is not a number, or it names no
// order (no id, an empty one, or a number below 1).
SalonCheckoutOrder salonCheckoutOrderOf(const nlohmann::ordered_json& data, const Decimal& grandTotal);

class AppointmentCheckoutCubit : public Cubit<AppointmentCheckoutState> {
  Q_OBJECT
 public:
  AppointmentCheckoutCubit(std::shared_ptr<SalonRepo> repo, std::shared_ptr<SalonWriteKeys> keys,
                           AppointmentModel appointment, QObject* parent = nullptr);
  ~AppointmentCheckoutCubit() override;

  // Ignored while a request runs or once the order is made.
  QCoro::Task<void> submit();
  // The cart of the current state; asking once the order is made throws
  // std::logic_error.
  const AppointmentCheckoutCart& currentCart() const;

 private:
  static QCoro::Task<void> run(QPointer<AppointmentCheckoutCubit> self, AppointmentCheckoutCart cart);
  std::shared_ptr<SalonRepo> repo_;
  std::shared_ptr<SalonWriteKeys> keys_;
};

struct SalonCheckoutRow {
  QString rowId;
  // The row's element key: "checkout.service." and the service id, for one.
  QString elementKey;
  QString label;
  QString amount;
  bool bold = false;
  bool operator==(const SalonCheckoutRow&) const = default;
};

// The checkout sheet as the view shows it.
class AppointmentCheckout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the board opens a checkout")
  // "idle", "building", "failed" or "ready".
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  // Confirm waits: the order is asked for, or the shift is being checked.
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
  Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
  Q_PROPERTY(bool isClosed READ isClosed NOTIFY changed)

 public:
  // Asked before each confirm whether a payment may be taken now (an open
  // shift); a refusal leaves the sheet as it was.
  using PayGate = std::function<QCoro::Task<bool>()>;
  AppointmentCheckout(std::shared_ptr<SalonRepo> repo, std::shared_ptr<SalonWriteKeys> keys,
                      AppointmentModel appointment, QString currencyCode, PayGate payGate, QObject* parent = nullptr);
  ~AppointmentCheckout() override;

  AppointmentCheckoutCubit& cubit() { return cubit_; }
  const AppointmentModel& appointment() const { return appointment_; }
  bool isClosed() const { return closed_; }
  QString phase() const;
  bool busy() const { return asking_ || cubit_.state().phase == AppointmentCheckoutState::Phase::buildingOrder; }
  QAbstractItemModel* rows() { return &rows_; }
  const ListModel<SalonCheckoutRow>& rowList() const { return rows_; }
  QString confirmLabel() const;

  Q_INVOKABLE void confirm();
  QCoro::Task<void> confirmFlow();
  // The sheet went away (dismissed, or for the payment).
  Q_INVOKABLE void dismiss();
  Q_INVOKABLE void relabel();

 signals:
  void changed();
  // The order is made: the board pays it.
  void orderReady();
  // Once, however the sheet went.
  void closed();

 private:
  void stateCame();
  void rebuild();

  AppointmentModel appointment_;
  QString currencyCode_;
  PayGate payGate_;
  bool asking_ = false;
  AppointmentCheckoutCubit cubit_;
  ListModel<SalonCheckoutRow> rows_;
  bool closed_ = false;
};

// The amount with the currency's decimals, a blank and its label.
QString salonMoneyByCode(const Decimal& amount, const QString& code);

}  // namespace vel
