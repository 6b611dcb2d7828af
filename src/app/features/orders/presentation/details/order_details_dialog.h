#pragma once
// One order in full, as a modal dialog (up to 900 wide) or embedded beside
// the orders grid (440): the header with its number and badges, the cards of
// order, customer and payment information with the tax rows, the courses
// with their Hold and Fire, the notes, a short timeline, the item lines, and
// the actions bar with its status note. It works on its own copy of the
// order (the full copy of a slim row, then each action's result) and
// patches the orders list as actions succeed. QML: OrderDetailsDialogView
// over the host's `current`.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QCoroTask>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "features/checkout/domain/settle_key.h"
#include "features/checkout/domain/split_tender.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/presentation/approval/manager_approval.h"
#include "features/orders/presentation/details/order_actions_bar.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/presentation/edit/edit_items_sheet.h"
#include "features/orders/presentation/refund/refund_sheets.h"
#include "features/orders/presentation/split/split_by_items_sheet.h"

namespace vel {

class AcceptOrderSheetHost;
class HttpHelper;
class OrderActionCubit;
class OrderDetailsDialogState;
class OrderDetailsPorts;
class OrderStampBook;
class OrdersListCubit;
class VoDialogPresenter;

// What a kitchen copy of an order hands the kitchen printers.
struct KitchenCopyLine {
  qint64 quantity = 1;
  QString name;
  QString options;
  QString note;
  std::optional<QString> productId;
  QStringList allergens;
  bool operator==(const KitchenCopyLine&) const = default;
};
struct KitchenCopyTicket {
  bool arabic = false;
  std::vector<KitchenCopyLine> lines;
  QString orderNo;
  QString notes;
  std::optional<QString> jobKey;  // "copy:<id>:<ms>"; none without an id
  QString orderTypeLabel;
  QString header;
  QStringList infoLines;
};
enum class KitchenCopyOutcome { printed, queued, failed };

// A refund slip: what went back, on which tender, for which lines.
struct RefundReceipt {
  Decimal amount;
  std::optional<std::vector<std::pair<Decimal, QString>>> lines;  // (amount, name)
  std::optional<QString> tenderMethod;
  QDateTime time;
  QString orderNumber;
  bool operator==(const RefundReceipt&) const = default;
};

// The ticket of an order's kitchen copy at `nowMs`: its lines to make (not
// cancelled, rejected or held back) and the table, pickup and packing lines.
KitchenCopyTicket kitchenCopyTicketOf(const Orders& order, bool arabic, qint64 nowMs);

// The orders whose kitchen copy prints now, by id (else number): one copy
// of an order at a time, from the dialog and the grid alike. The till has one.
class KitchenCopyRuns {
 public:
  static QString keyOf(const Orders& order);
  bool begin(const QString& key);
  void end(const QString& key) { running_.remove(key); }
  bool running(const QString& key) const { return running_.contains(key); }

 private:
  QSet<QString> running_;
};

// What the split tender sheet did with an order's due: settled or not, and
// what the settle recorded for the order (none when it recorded nothing).
struct OrderCollectOutcome {
  bool settled = false;
  std::optional<SettleOutcome> outcome;
};

// What the dialog needs of the till besides the orders feature's own parts,
// the products its edit sheet adds among them.
class OrderDetailsDialogPorts : public EditItemsCatalog {
 public:
  virtual ~OrderDetailsDialogPorts() = default;
  virtual OrderActionCubit& orderActions() = 0;
  virtual QString currencyCode() = 0;
  virtual bool kitchenOrTablesModule() = 0;
  // The store sends to the kitchen and serves food: its orders have courses.
  virtual bool coursesShown() = 0;
  virtual KitchenScreens kitchenScreens() = 0;
  virtual bool userHolds(const QString& permission) = 0;
  // The presenter set now (a test may swap the till's).
  virtual std::shared_ptr<VoDialogPresenter> dialogs() = 0;
  // Records the reprint ("order_details") and prints the receipt again.
  virtual QCoro::Task<void> reprintReceipt(Orders order) = 0;
  // The kitchen printers' answer; printed copies are reported on paper.
  virtual QCoro::Task<KitchenCopyOutcome> printKitchenCopy(KitchenCopyTicket ticket) = 0;
  virtual void markPaperPrinted(const QString& orderId) = 0;
  // Prints the refund slip with the signed-in cashier's name; never fails.
  virtual QCoro::Task<void> printRefundReceipt(RefundReceipt receipt) = 0;
  // The queued notice of the receipt prints, whose action replays the queue.
  virtual void showQueuedNotice() = 0;
  virtual void notice(const QString& text, int kind) = 0;  // NoticeKind
  // An info notice with one action (the edit sheet's Undo of a removal).
  virtual void noticeWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) = 0;
  // The checkout's split tender sheet over an order's due.
  virtual QCoro::Task<OrderCollectOutcome> collectPayment(SplitTenderRequest request) = 0;
  // The current shift's id while it is open or being counted.
  virtual std::optional<QString> activeShiftId() = 0;
  // The shift's cash movement dialog opened as a pay-out of `amount`.
  virtual QCoro::Task<void> recordPayOut(QString shiftId, Decimal amount, QString reason) = 0;
};

// Collects an order's due: the order is read again from the back end
// through `list` (none, with a notice, when it cannot be; the order as read
// when it is paid already), then "Pay now" opens the split tender sheet over
// what is left of it after its live tenders, which the settle takes along;
// when the order got settled, the order as the settle left it (status and
// payment status from the settle, no longer awaiting payment, the freshest
// stamp). Pay later, a dismissed question or an unsettled sheet give none,
// as does an order without an id.
QCoro::Task<std::optional<Orders>> completeOrderPayment(OrderDetailsDialogPorts& ports,
                                                        std::shared_ptr<OrderStampBook> stamps, Orders order,
                                                        QPointer<OrdersListCubit> list);

// The payment difference an item edit leaves on a paid order: after minus
// before at the currency's decimals; zero when the order was not paid (nor
// partly paid or refunded) or the difference rounds to nothing.
Decimal editPaymentDelta(const Orders& before, const Orders& after, int decimals);

struct OrderDetailsDialogParts {
  OrdersListCubit& list;
  AcceptOrderSheetHost& acceptSheet;
  ManagerApprovalPrompt& approvals;
  HttpHelper& http;
  KitchenCopyRuns& kitchenRuns;
  std::shared_ptr<OrderDetailsPorts> entry;
  std::shared_ptr<OrderStampBook> stamps;
  OrderDetailsDialogPorts& ports;
};

struct DetailsInfoRow {
  QString key;
  QString kind;  // "card" (a card's title), "row", "warning", "divider", "total"
  QString label;
  QString value;
  bool operator==(const DetailsInfoRow&) const = default;
};
struct DetailsItemRow {
  QString key;
  QString name;
  QString subtitle;
  QString total;
  QString photo;
  bool operator==(const DetailsItemRow&) const = default;
};
struct DetailsBarRow {
  QString key;
  QString label;
  QString icon;
  bool chef = false;
  bool enabled = true;
  bool danger = false;
  int index = 0;
  bool operator==(const DetailsBarRow&) const = default;
};
struct DetailsCourseRow {
  int course = 0;
  QString label;
  bool held = false;
  bool operator==(const DetailsCourseRow&) const = default;
};

// The order's tax amount: "tax_amount", else worked out from the totals.
Decimal orderDetailsTaxAmount(const Orders& order);
// The line's total: its total, subtotal or price, else its product's price.
Decimal orderItemLineTotal(const orders::Items& item);
// The header's title: "Order Details #<no>", the number read left to right.
QString orderDetailsTitle(const Orders& order);

class OrderDetailsDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool embedded READ embedded CONSTANT)
  Q_PROPERTY(QString orderId READ orderId NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool demo READ demo NOTIFY changed)
  Q_PROPERTY(bool awaitingPayment READ awaitingPayment NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(QString statusVariant READ statusVariant NOTIFY changed)
  Q_PROPERTY(QString pickupCode READ pickupCode NOTIFY changed)
  Q_PROPERTY(QString typeIcon READ typeIcon NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* infoRows READ infoRows CONSTANT)
  Q_PROPERTY(QString itemsTitle READ itemsTitle NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* items READ items CONSTANT)
  Q_PROPERTY(bool coursesShown READ coursesShown NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* courses READ courses CONSTANT)
  Q_PROPERTY(int busyCourse READ busyCourse NOTIFY changed)
  // The bar.
  Q_PROPERTY(QString barNote READ barNote NOTIFY changed)
  Q_PROPERTY(bool barLoading READ barLoading NOTIFY changed)
  Q_PROPERTY(bool barRetry READ barRetry NOTIFY changed)
  Q_PROPERTY(bool driverNote READ driverNote NOTIFY changed)
  Q_PROPERTY(QString primaryKey READ primaryKey NOTIFY changed)
  Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
  Q_PROPERTY(QString primaryIcon READ primaryIcon NOTIFY changed)
  Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* tools READ tools CONSTANT)
  Q_PROPERTY(QAbstractItemModel* more READ more CONSTANT)
  Q_PROPERTY(int moreCount READ moreCount NOTIFY changed)
  // The refund's sheets shown over the dialog.
  Q_PROPERTY(QObject* refundSheets READ refundSheetsObject CONSTANT)
  // The edit items sheet shown over the dialog.
  Q_PROPERTY(QObject* editSheets READ editSheetsObject CONSTANT)
  // The split by items sheet shown over the dialog.
  Q_PROPERTY(QObject* splitSheets READ splitSheetsObject CONSTANT)

 public:
  OrderDetailsDialog(OrderDetailsDialogParts parts, Orders order, bool embedded, QObject* parent = nullptr);
  ~OrderDetailsDialog() override;

  bool embedded() const { return embedded_; }
  const Orders& shown() const;
  QString orderId() const { return shown().id.value_or(QString()); }
  QString title() const { return orderDetailsTitle(shown()); }
  bool demo() const { return shown().isDemo; }
  bool awaitingPayment() const { return shown().awaitingPaymentConfirmation(); }
  QString statusText() const;
  QString statusVariant() const;
  QString pickupCode() const { return shown().pickupCode.value_or(QString()).trimmed(); }
  QString typeIcon() const;
  QAbstractItemModel* infoRows() { return &info_; }
  const ListModel<DetailsInfoRow>& infoRowModel() const { return info_; }
  QString itemsTitle() const;
  QAbstractItemModel* items() { return &items_; }
  const ListModel<DetailsItemRow>& itemRowModel() const { return items_; }
  bool coursesShown() const;
  QAbstractItemModel* courses() { return &courses_; }
  const ListModel<DetailsCourseRow>& courseRowModel() const { return courses_; }
  int busyCourse() const { return busyCourse_; }
  const OrderBar& bar() const { return bar_; }
  QString barNote() const;
  bool barLoading() const { return bar_.note == OrderBar::Note::loading; }
  bool barRetry() const { return bar_.retry; }
  bool driverNote() const { return bar_.driverNote; }
  QString primaryKey() const { return bar_.primary.key; }
  QString primaryLabel() const { return bar_.primary.label; }
  QString primaryIcon() const { return bar_.primary.icon; }
  bool primaryEnabled() const { return bar_.primary.enabled; }
  QAbstractItemModel* tools() { return &tools_; }
  QAbstractItemModel* more() { return &more_; }
  int moreCount() const { return int(bar_.more.size()); }
  bool kitchenCopyBusy() const { return kitchenCopyBusy_; }
  RefundSheets& refundSheets() { return *refundSheets_; }
  QObject* refundSheetsObject() { return refundSheets_; }
  EditItemsSheets& editSheets() { return *editSheets_; }
  QObject* editSheetsObject() { return editSheets_; }
  SplitSheets& splitSheets() { return *splitSheets_; }
  QObject* splitSheetsObject() { return splitSheets_; }
  const std::optional<RefundReceipt>& lastRefund() const { return lastRefund_; }

  // The actions; each checks the dialog is still open after every wait.
  QCoro::Task<void> run(OrderBarAction action);
  QCoro::Task<void> toggleCourse(int course, bool hold);
  QCoro::Task<void> printKitchenCopy();

  Q_INVOKABLE void primaryFromView();
  Q_INVOKABLE void toolFromView(int index);
  Q_INVOKABLE void moreFromView(int index);
  Q_INVOKABLE void courseFromView(int course, bool hold);
  Q_INVOKABLE void retry();
  // The close button; the host closes the dialog.
  Q_INVOKABLE void close();
  // The kitchen screens came or went: the bar is made again.
  void kitchenPresenceChanged() { rebuild(); }

 signals:
  void changed();
  void closed();

 private:
  void rebuild();
  void adopt(Orders order);
  // The list's copy is a later version of the order than the dialog's own.
  bool newerThanOwn(const Orders& listed) const;
  void applyActionResult(bool ok, OrderActionType type, const QString& doneText = {});
  QCoro::Task<void> refund();
  QCoro::Task<void> editItems();
  QCoro::Task<void> settleEditDelta(Orders before, Orders after);
  QCoro::Task<void> collect();
  QCoro::Task<void> splitByItems();
  QCoro::Task<void> refundLines(std::optional<QString> tenderMethod);
  QCoro::Task<void> printRefundReceipt(RefundReceipt receipt);
  QCoro::Task<void> complete();
  QCoro::Task<void> cancel();
  QCoro::Task<void> approve();
  std::vector<DetailsInfoRow> infoRowsOf(const Orders& o) const;
  std::vector<DetailsItemRow> itemRowsOf(const Orders& o) const;
  QString money(const Decimal& amount) const;

  OrderDetailsDialogParts parts_;
  std::unique_ptr<OrderDetailsDialogState> state_;
  std::optional<Orders> own_;  // the dialog's copy once an action changed it
  bool embedded_ = false;
  bool open_ = true;
  bool kitchenCopyBusy_ = false;
  bool acting_ = false;  // a complete, collect, cancel or refund runs
  RefundSheets* refundSheets_ = nullptr;  // a child
  EditItemsSheets* editSheets_ = nullptr;  // a child
  SplitSheets* splitSheets_ = nullptr;  // a child
  std::optional<RefundReceipt> lastRefund_;  // the last refund slip printed here
  int busyCourse_ = 0;
  OrderBar bar_;
  ListModel<DetailsInfoRow> info_;
  ListModel<DetailsItemRow> items_;
  ListModel<DetailsCourseRow> courses_;
  ListModel<DetailsBarRow> tools_;
  ListModel<DetailsBarRow> more_;
};

// The till's order details dialog: show() puts one up for the view and
// returns at once; one at a time (a second order replaces the first).
class OrderDetailsDialogHost : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* current READ current NOTIFY currentChanged)

 public:
  explicit OrderDetailsDialogHost(OrderDetailsDialogParts parts, QObject* parent = nullptr)
      : QObject(parent), parts_(parts) {}
  OrderDetailsDialog* show(Orders order);
  // The embedded form of the orders grid's side panel, owned by `parent`.
  OrderDetailsDialog* embed(Orders order, QObject* parent);
  OrderDetailsDialog* dialog() const { return current_; }
  QObject* current() const { return current_; }
  // The view's close (a barrier tap, Escape) or the dialog's own.
  Q_INVOKABLE void closeCurrent();
  void kitchenPresenceChanged();

 signals:
  void currentChanged();

 private:
  OrderDetailsDialogParts parts_;
  QPointer<OrderDetailsDialog> current_;
  // The side panels' forms, told of the kitchen screens too.
  std::vector<QPointer<OrderDetailsDialog>> embedded_;
};

}  // namespace vel
