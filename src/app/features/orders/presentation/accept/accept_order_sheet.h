#pragma once
// The sheet in which the cashier accepts an order that waits for the till,
// with the minutes the kitchen needs, or rejects it with a reason: accepting
// approves it (the list shows it "placed" at once, and its receipt may print
// by itself), rejecting cancels it, with a manager's approval when the back
// end asks for one. It answers true when the order was accepted or
// rejected, false when it was closed without a decision.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QCoroTask>

#include <memory>
#include <optional>

#include "core/state/cubit.h"
#include "core/state/list_model.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/presentation/approval/manager_approval.h"

namespace vel {

class OrderActionCubit;
class OrdersListCubit;

// What the sheet needs of the till besides the order actions and the list.
class AcceptOrderPorts {
 public:
  virtual ~AcceptOrderPorts() = default;
  // The till's one order-action holder (made once the start-up filled the
  // locator, before any sheet opens).
  virtual OrderActionCubit& orderActions() = 0;
  // The store's "default_prep_minutes"; none before the store was read.
  virtual std::optional<qint64> defaultPrepMinutes() = 0;
  // The store currency's decimals, which the total is shown at.
  virtual int currencyDecimals() = 0;
  // Stops the repeating online-order sound.
  virtual void acknowledgeOnlineOrder() = 0;
  // Whether an accepted order's receipt prints by itself: the template's
  // switch, or (unset) whether a printer is set up.
  virtual QCoro::Task<bool> receiptPrintsByItself() = 0;
  virtual QCoro::Task<void> printReceipt(Orders order) = 0;
  virtual void notice(const QString& text, bool warning) = 0;
};

struct AcceptOrderParts {
  OrdersListCubit& list;
  ManagerApprovalPrompt& approvals;
  AcceptOrderPorts& ports;
};

struct AcceptOrderSheetState {
  QString customMinutes;
  int preset = 0;  // 15, 30 or 45; 0 while the custom field is in use
  bool busy = false;
  bool rejecting = false;
  QString reason;  // the chosen reason's key; empty: none
  QString rejectNote;
  std::optional<QString> error;
  std::optional<bool> closedWith;
  bool operator==(const AcceptOrderSheetState&) const = default;
};

// One line of the order summary.
struct GlanceLine {
  QString key;
  QString quantity;  // "2×"
  QString name;
  QString options;
  QString note;  // "Item note: …", empty when none
  bool operator==(const GlanceLine&) const = default;
};

class AcceptOrderSheet : public Cubit<AcceptOrderSheetState> {
  Q_OBJECT
  Q_PROPERTY(QString orderId READ orderId CONSTANT)
  Q_PROPERTY(QString orderNo READ orderNo CONSTANT)
  Q_PROPERTY(bool unpaid READ unpaid CONSTANT)
  Q_PROPERTY(QString customMinutes READ customMinutes WRITE setCustomMinutes NOTIFY stateChanged)
  Q_PROPERTY(int preset READ preset NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(bool rejecting READ rejecting NOTIFY stateChanged)
  Q_PROPERTY(QString reason READ reason NOTIFY stateChanged)
  Q_PROPERTY(QString rejectNote READ rejectNote WRITE setRejectNote NOTIFY stateChanged)
  Q_PROPERTY(QString error READ error NOTIFY stateChanged)
  // The order summary.
  Q_PROPERTY(QString typeLabel READ typeLabel CONSTANT)
  Q_PROPERTY(QString typeIcon READ typeIcon CONSTANT)
  Q_PROPERTY(QString total READ total CONSTANT)
  Q_PROPERTY(QString arrived READ arrived CONSTANT)
  Q_PROPERTY(QString address READ address CONSTANT)
  Q_PROPERTY(QString instructions READ instructions CONSTANT)
  Q_PROPERTY(QString orderNote READ orderNote CONSTANT)
  Q_PROPERTY(QAbstractItemModel* lines READ lineModel CONSTANT)

 public:
  static constexpr int kPresets[] = {15, 30, 45};
  // The five rejection reasons, as their text keys, in order.
  static QStringList rejectReasons();

  AcceptOrderSheet(AcceptOrderParts parts, Orders order, QObject* parent = nullptr);

  // The minutes chosen: the preset, else the custom field's whole number
  // from 1 to 480; none otherwise.
  std::optional<int> chosenMinutes() const;

  QString orderId() const { return order_.id.value_or(QString()); }
  QString orderNo() const { return order_.orderNo(); }
  bool unpaid() const { return order_.awaitingPaymentConfirmation(); }
  QString customMinutes() const { return state().customMinutes; }
  int preset() const { return state().preset; }
  bool busy() const { return state().busy; }
  bool rejecting() const { return state().rejecting; }
  QString reason() const { return state().reason; }
  QString rejectNote() const { return state().rejectNote; }
  QString error() const { return state().error.value_or(QString()); }
  QString typeLabel() const;
  QString typeIcon() const;
  QString total() const;
  QString arrived() const;
  QString address() const;
  QString instructions() const;
  QString orderNote() const;
  QAbstractItemModel* lineModel() { return &lines_; }
  const ListModel<GlanceLine>& glanceLines() const { return lines_; }

  Q_INVOKABLE void choosePreset(int minutes);
  void setCustomMinutes(const QString& text);
  // Tapping the custom field gives up the preset, even with the same text.
  Q_INVOKABLE void customTapped();
  Q_INVOKABLE void startReject();
  Q_INVOKABLE void backToAccept();
  Q_INVOKABLE void chooseReason(const QString& key);
  void setRejectNote(const QString& text);
  Q_INVOKABLE void close();
  // Swiped away or its host went: closes even while a request runs (the
  // request completes on the back end; what would follow it is skipped).
  Q_INVOKABLE void dismiss() { finish(false); }

  QCoro::Task<void> accept();
  QCoro::Task<void> reject();
  Q_INVOKABLE void acceptFromView();
  Q_INVOKABLE void rejectFromView();

 signals:
  void finished(bool decided);

 private:
  void setError(std::optional<QString> text, bool busy = false);
  void finish(bool decided);
  bool open() const { return !state().closedWith; }

  AcceptOrderParts parts_;
  Orders order_;
  ListModel<GlanceLine> lines_;
};

// "table", "dine_in", "dine-in": "restaurant"; "delivery": "delivery";
// anything else "bag".
QString orderTypeIcon(const std::optional<QString>& orderType);

}  // namespace vel
