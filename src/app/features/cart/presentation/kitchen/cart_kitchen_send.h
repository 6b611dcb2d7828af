#pragma once
// The cart's kitchen send in manual mode: the chef-hat button and the line
// chips read it, and pressing the button places the cart as a new held
// ticket or adds its new lines held to the open server order and fires the
// ticked ones. Outcomes are shown as app notices (and told through
// noticeShown).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/kitchen_send/kitchen_send.h"
#include "features/sale/cart_draft.h"
#include "features/orders/data/models/orders_record.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class OrderDetailsCubit;

// unknown: the back end may hold the ticket (its answer was lost and the
// read-back did not find it); the key is kept so that sending again cannot
// place it twice.
enum class CreateOrderOutcome { placed, savedOffline, error, unknown, other };

struct CreateOrderResult {
  CreateOrderOutcome outcome = CreateOrderOutcome::other;
  std::optional<Orders> order;  // the placed order, when read back
  QString message;              // for an error
  std::optional<QString> kitchenNotice;  // what the kitchen plan did
};

// What the kitchen send asks of the main screen and the tables.
class CartKitchenPorts {
 public:
  virtual ~CartKitchenPorts() = default;
  virtual QCoro::Task<bool> online() = 0;
  // Places the draft with the kitchen plan applied (LayoutCubit.createOrder).
  virtual QCoro::Task<CreateOrderResult> createOrder(SelectedOrderModel draft) = 0;
  // The order mode is delivery.
  virtual bool deliveryMode() = 0;
  // The table order state has a selected table.
  virtual bool tableOrderSelected() = 0;
  virtual void updateActiveOrderLocally(const Orders& order) = 0;
  // The "Send all" question.
  virtual QCoro::Task<bool> confirmSendAll(bool arabic) = 0;
  // The back end fired `firedIds` of the order under the request `key`
  // (`order` as it answered): the kitchen screens get them as an add-on.
  virtual void recordFired(const QString& orderId, const QStringList& firedIds,
                           const std::optional<nlohmann::ordered_json>& order, const QString& key) = 0;
};

class CartKitchenSend : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("from AppProviders")
  Q_PROPERTY(bool manual READ manual NOTIFY changed)
  Q_PROPERTY(bool applies READ applies NOTIFY changed)
  Q_PROPERTY(bool sending READ sending NOTIFY changed)
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
  Q_PROPERTY(int tickedCount READ tickedCount NOTIFY changed)
  Q_PROPERTY(bool buttonVisible READ buttonVisible NOTIFY changed)
  Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
  Q_PROPERTY(int revision READ revision NOTIFY changed)
  Q_PROPERTY(QString chipAccessibleName READ chipAccessibleName NOTIFY changed)

 public:
  // `kitchen`: the till's kitchen send (the root's), whose mode, ticks and
  // line states the controls show; once it is gone nothing is manual.
  CartKitchenSend(OrderDetailsCubit& cart, KitchenSend& kitchen, std::shared_ptr<CartKitchenPorts> ports,
                  QObject* parent = nullptr);

  KitchenSend* kitchenSend() const { return kitchen_; }
  bool manual() const;
  bool applies() const;  // _chefHatApplies
  bool sending() const { return sending_; }
  int pendingCount() const;
  int tickedCount() const;
  bool buttonVisible() const { return manual() && applies() && pendingCount() > 0; }
  QString buttonText() const;
  int revision() const { return revision_; }
  QString chipAccessibleName() const;

  // The chip of the cart line at `index`: whether it shows, its state name
  // ("fresh", "held", "sent", "counter"), label, tick and key.
  Q_INVOKABLE bool chipVisible(int index) const;
  Q_INVOKABLE QString lineState(int index) const;
  Q_INVOKABLE QString lineLabel(int index) const;
  Q_INVOKABLE bool lineTicked(int index) const;
  Q_INVOKABLE QString chipKey(int index) const;
  Q_INVOKABLE void toggleLine(int index);

  // The button: one send at a time.
  Q_INVOKABLE void send();
  Q_INVOKABLE void refreshSettings();
  // The order mode or the table order changed: the controls read them again.
  void contextChanged() { bump(); }
  QCoro::Task<void> sendCartToKitchen();

  static std::vector<KitchenLineRef> refsOf(const SelectedOrderModel& cart);
  static KitchenLineRef refOf(const SelectOrderProductModel& line);
  // The placed copy of a cart: its lines are new, so each carries whether
  // the cart's own line stays off the kitchen ticket.
  static SelectedOrderModel placedCopy(KitchenSend* kitchen, const SelectedOrderModel& cart);

 signals:
  void changed();
  void noticeShown(const QString& kind, const QString& text, const QString& detail);

 private:
  static QCoro::Task<void> runSend(QPointer<CartKitchenSend> self);
  QCoro::Task<void> placeNewTicket(bool arabic, bool online);
  QCoro::Task<void> sendOpenOrder(QString orderId, bool arabic);
  void notice(const QString& kind, const QString& text, const QString& detail = {});
  const SelectOrderProductModel* lineAt(int index) const;
  void bump();

  OrderDetailsCubit& cart_;
  QPointer<KitchenSend> kitchen_;
  std::shared_ptr<CartKitchenPorts> ports_;
  bool sending_ = false;
  int revision_ = 0;
  // The pending batch of new lines and its key: kept until it succeeds or
  // the batch changes, so a retry after a lost answer is the same write.
  std::optional<QString> batchKey_;
  std::string batchSignature_;
};

}  // namespace vel
