#pragma once
// The till's open cart: the one holder of the sale being built. It owns the
// cart draft (whose JSON becomes the place-order body) and the context
// around it — table, seats, attached customer and pinned note, the three
// text fields and the undo slot of the last removed line — and keeps the
// invoice's subtotal and manual discount current after every change of
// lines. Its pricing (offers, voucher, coupon, manual discount, line prices
// and their approval) is the CartPricing it owns; the holder forwards to it.
//
// States carry no data: each emission holds its kind and a serial of its
// own, so two emissions of one kind both reach listeners, who read the
// holder's fields. What the cart asks of the rest of the till (sounds,
// notices, risk events, the server void, pinned notes) goes through
// CartPorts, installed by the composition root.
//
// Lines already on the server order (server lines) are never lowered,
// re-noted or removed here while the server can void them: those requests
// go to CartPorts::reduceServerLine, and the void flow answers with
// dropServerLine.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/state/cubit.h"
#include "core/state/property_changes.h"
#include "core/time/clock.h"
#include "features/sale/invoice_controller.h"
#include "features/cart/data/cart_repos.h"
#include "features/cart/domain/cart_editors.h"
#include "features/cart/domain/cart_ports.h"
#include "features/cart/presentation/server_line_cart.h"
#include "features/cart/presentation/cart_lines_model.h"
#include "features/sale/cart_draft.h"
#include "features/orders/data/models/customer_model.h"
#include "features/orders/data/models/orders_record.h"
#include "features/offers/presentation/cart_offers_panel_model.h"
#include "features/offers/presentation/cart_pricing.h"
#include "features/orders/domain/live_cart.h"

namespace vel {

enum class OrderDetailsKind {
  OrderDetailsInitial,
  SelectOrderSuccessfuly,
  AddCount,
  MinesCount,
  RemoveOrder,
  RemoveAllOrder,
  GetDiscount,
  SelectOrder,
  OffersUpdatedState,
  CustomerAttachedState,
  DeliveryDropoffUpdated,
  HydrateTableOrderState,
  ClearTableOrderContextState,
  SelectNumUserState,
  SetTableDetails,
};

// No data: the kind and the emission's serial.
struct OrderDetailsState {
  OrderDetailsKind kind = OrderDetailsKind::OrderDetailsInitial;
  quint64 serial = 0;
  bool operator==(const OrderDetailsState&) const = default;
};

// A table as the cart needs it: the one chosen for the cart, or the one a
// table order is loaded for.
struct CartTable {
  QString id;
  std::optional<QString> name, nameAr, nameEn;
  std::optional<QString> seats;
  bool operator==(const CartTable&) const = default;
};

// The undo slot: the removed line itself and where it stood.
struct RemovedCartLine {
  SelectOrderProductModel line;
  int index = 0;
};

class OrderDetailsCubit;
class CouponCubit;
class VoucherDialogModel;

// The holder as its pricing sees it.
class OrderDetailsPricingHost final : public CartPricingHost {
 public:
  explicit OrderDetailsPricingHost(OrderDetailsCubit& cart) : cart_(cart) {}
  SelectedOrderModel& cart() override;
  INVOICEController& invoice() override;
  void recalculateTotals() override;
  void emitState(State state) override;
  bool isClosed() const override;
  bool cashierHolds(const QString& permission) const override;
  bool refusesEdits() override;

 private:
  OrderDetailsCubit& cart_;
};

// The holder as parking, recalling and autosaving see it.
class OrderDetailsLiveCart final : public LiveCart {
  Q_OBJECT
 public:
  explicit OrderDetailsLiveCart(OrderDetailsCubit& cart);
  const SelectedOrderModel& draft() const override;
  const std::optional<Customer>& customer() const override;
  double couponDiscount() const override;
  QString badgerNumberField() const override;
  QString kitchenNoteField() const override;
  void flushKitchenNotesForSubmit() override;
  void resetAfterOrderCompleted() override;
  bool restoreParkedCart(const SelectedOrderModel& draft, const std::optional<Customer>& customer,
                         double couponDiscount) override;

 private:
  OrderDetailsCubit& cart_;
};

// Besides its own operations the holder is what the cart's sheets edit
// (customer, drop-off, notes) and what the server void works on.
class OrderDetailsCubit : public Cubit<OrderDetailsState>,
                          public CartCustomerEditor,
                          public CartDeliveryEditor,
                          public CartNotesEditor,
                          public ServerLineCart {
  Q_OBJECT
  Q_PROPERTY(vel::RowListModel* lines READ linesModel CONSTANT)
  Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
  Q_PROPERTY(int itemCount READ itemCount NOTIFY itemCountChanged)
  Q_PROPERTY(QString subtotalText READ getTotalPrice NOTIFY subtotalTextChanged)
  Q_PROPERTY(QString orderNote READ orderNote NOTIFY orderNoteChanged)
  Q_PROPERTY(QString customerName READ customerName NOTIFY customerNameChanged)
  Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY hasCustomerChanged)
  Q_PROPERTY(QString pinnedNoteText READ pinnedNoteText NOTIFY pinnedNoteTextChanged)
  Q_PROPERTY(QString seatsText READ seatsText NOTIFY seatsTextChanged)
  Q_PROPERTY(QString tableLabelText READ tableLabelText NOTIFY tableLabelTextChanged)
  Q_PROPERTY(bool hasUndo READ hasUndo NOTIFY hasUndoChanged)
  Q_PROPERTY(QString orderType READ orderType NOTIFY orderTypeChanged)
  Q_PROPERTY(bool hasDeliveryDropoff READ hasValidDeliveryDropoff NOTIFY hasDeliveryDropoffChanged)
  Q_PROPERTY(QString orderNoteField READ orderNoteField WRITE setOrderNoteField NOTIFY orderNoteFieldChanged)
  Q_PROPERTY(QString itemNoteField READ itemNoteField WRITE setItemNoteField NOTIFY itemNoteFieldChanged)
  Q_PROPERTY(QString badgerField READ badgerField WRITE setBadgerField NOTIFY badgerFieldChanged)
  Q_PROPERTY(vel::CartOffersPanelModel* offersPanel READ offersPanel CONSTANT)

 public:
  static constexpr qint64 kUndoMs = 5000;

  explicit OrderDetailsCubit(CartRepos repos, QObject* parent = nullptr);
  ~OrderDetailsCubit() override;

  // What the cart asks of the rest of the till.
  void setPorts(std::shared_ptr<CartPorts> ports);
  bool hasPorts() const { return portsInstalled_; }
  OffersRepo& offersRepo() const { return repos_.offers; }
  // The repositories the cart was made with, for its sheets.
  const CartRepos& repos() const { return repos_; }
  LiveCart& liveCart() { return live_; }
  CartLinesModel* linesModel() { return &lines_; }

  // The open cart; the cart's other operations read and write it directly.
  const SelectedOrderModel& cart() const { return cart_; }
  SelectedOrderModel& cart() { return cart_; }
  // The cart's own totals, read by the panel, the pricing and the payment.
  INVOICEController& invoice() { return invoice_; }
  const INVOICEController& invoice() const { return invoice_; }
  const std::optional<CartTable>& selectedTable() const { return selectedTable_; }
  const std::optional<QString>& tableLabel() const { return tableLabel_; }
  QString seats() const { return seats_; }
  bool orderOptionsSet = false;
  int navIndex = 0;
  const std::optional<Customer>& attachedCustomer() const { return attachedCustomer_; }
  const std::optional<QString>& pinnedNote() const { return pinnedNote_; }
  const std::optional<RemovedCartLine>& lastRemoved() const { return lastRemoved_; }

  // ---- Pricing ----
  // The cart's pricing; the root installs its approval prompt, the payment
  // start asks it before charging.
  CartPricing& pricing() { return pricing_; }
  const CartPricing& pricing() const { return pricing_; }
  CartOffersPanelModel* offersPanel() { return &offersPanel_; }
  // Nothing may start a payment while this is false.
  bool readyToCharge() const { return pricing_.readyToCharge(); }
  double couponValue() const { return pricing_.state().couponValue.toDouble(); }
  const std::optional<QString>& voucherCode() const { return pricing_.state().voucherCode; }
  const std::optional<QString>& voucherError() const { return pricing_.state().voucherError; }
  bool offersLoading() const { return pricing_.state().offersLoading; }
  bool offersOffline() const { return pricing_.state().offersOffline; }
  const std::optional<QDateTime>& offersOffUntil() const { return pricing_.state().offersOffUntil; }

  QCoro::Task<std::optional<QString>> applyVoucher(QString raw);
  void removeVoucher() { pricing_.removeVoucher(); }
  void applyCoupon(const QString& code, const Decimal& amount) { pricing_.applyCoupon(code, amount); }
  void applyCouponQuote(const CouponQuote& quote) { pricing_.applyCouponQuote(quote); }
  void setCoupon(const QString& code) { pricing_.setCoupon(code); }
  Q_INVOKABLE void removeCoupon()
  {
    if (!refusesEdits()) pricing_.removeCoupon();
  }
  QCoro::Task<std::optional<OfferEvaluateOutcome>> evaluateOffersNow();
  bool hasAppliedOffers() const { return pricing_.hasAppliedOffers(); }
  std::optional<QString> applyManualDiscount(const std::optional<ManagerDiscountApproval>& approval,
                                             const QString& mode, const QString& reason, const Decimal& value)
  {
    return pricing_.applyManualDiscount(approval, mode, reason, value);
  }
  Q_INVOKABLE void removeManualDiscount() { pricing_.removeManualDiscount(); }
  Decimal manualDiscountPreview(const QString& mode, const Decimal& value) const
  {
    return pricing_.manualDiscountPreview(mode, value);
  }
  Decimal projectedReductionPct(std::optional<int> editIndex = std::nullopt,
                                std::optional<Decimal> editUnit = std::nullopt,
                                std::optional<Decimal> orderDiscountPct = std::nullopt) const
  {
    return pricing_.projectedReductionPct(editIndex, editUnit, orderDiscountPct);
  }
  std::optional<QString> editLinePrice(int index, std::optional<Decimal> newUnitPrice,
                                       const std::optional<QString>& reason = std::nullopt,
                                       const std::optional<ManagerDiscountApproval>& approval = std::nullopt)
  {
    return pricing_.editLinePrice(index, newUnitPrice, reason, approval);
  }
  // The voucher and coupon dialogs of this cart, one per opened dialog
  // (owned by the caller; QML's when called from a view). A coupon the
  // dialog validates goes onto the cart.
  Q_INVOKABLE vel::VoucherDialogModel* newVoucherDialog();
  Q_INVOKABLE vel::CouponCubit* newCouponDialog();
  // The coupon dialog's apply: its typed code against this cart.
  Q_INVOKABLE void checkCoupon(vel::CouponCubit* dialog);

  // The three text fields.
  QString orderNoteField() const { return orderNoteField_; }
  void setOrderNoteField(const QString& text);
  QString itemNoteField() const { return itemNoteField_; }
  void setItemNoteField(const QString& text);
  QString badgerField() const { return badgerField_; }
  void setBadgerField(const QString& text);

  // Lines. Every index counts the cart's lines from 0; one outside them
  // changes nothing and emits nothing.
  void selectOrder(const SelectOrderProductModel& line);
  Q_INVOKABLE void plusCount(int index);
  Q_INVOKABLE void minesCount(int index);
  Q_INVOKABLE void removeOrder(int index);
  Q_INVOKABLE void undoRemove();
  Q_INVOKABLE void updateLine(int index, const QString& note, int quantity);
  void replaceLine(int index, const SelectOrderProductModel& line);
  void setCourse(int index, std::optional<int> course);
  // The void flow's success: the server line leaves, without undo or risk
  // event (the server recorded the void).
  void dropServerLine(const QString& serverItemId) override;

  double orderTotalDue() const;
  double vatStore() const;
  QString getTotalPrice() const;

  // Notes.
  Q_INVOKABLE void addNoteToOrder() override;
  Q_INVOKABLE void addNote(int index) override;

  // Customer.
  void attachCustomer(const Customer& customer) override;
  Q_INVOKABLE void removeAttachedCustomer();

  // Delivery drop-off.
  void setDeliveryDropoff(const QString& address, double lat, double lng) override;
  void setDeliveryDetails(const std::optional<QString>& contactName, const std::optional<QString>& feeText,
                          std::optional<bool> isCod, const std::optional<QString>& notes,
                          const std::optional<QString>& phone, const Decimal& feeAmount) override;
  DeliveryDraft deliveryDraft() const override;
  void clearDeliveryDropoff(bool emitState = true);
  bool hasValidDeliveryDropoff() const;
  bool isCodDelivery() const;

  // Table and seats.
  Q_INVOKABLE void selectNumUser(const QString& seats);
  void setTableDetails(const CartTable& table);

  // Loading and resets.
  void hydrateTableOrder(const std::optional<Orders>& order, const CartTable& table, bool mergeLocalItems = false);
  void clearTableOrderContext();
  // Leaving dine in: the draft's table code, the table and its label go,
  // without an announcement of their own.
  void leaveTable();
  // A cart just placed as a new pending order continues that order: its
  // lines become the order's server lines, so sending it again adds only
  // what is new instead of placing it twice.
  void linkPlacedOrder(const Orders& order);
  void dropServerOrderLines();
  bool restoreParkedCart(const SelectedOrderModel& parked, const std::optional<Customer>& customer,
                         double couponAmount);
  Q_INVOKABLE void deleteAllOrder();
  Q_INVOKABLE void resetAfterOrderCompleted();
  Q_INVOKABLE void resetForSession();
  void flushKitchenNotesForSubmit();

  // Cancels the undo timer (and so its emission), then closes the holder.
  Q_INVOKABLE void close();

  // Read properties.
  int lineCount() const override { return int(cart_.products.size()); }

  // What the sheets read and write.
  std::optional<QString> orderNotes() const override { return cart_.notes; }
  QString orderNoteText() const override { return orderNoteField_; }
  void setOrderNoteText(const QString& text) override { setOrderNoteField(text); }
  QString lineName(int index) const override;
  QString lineNote(int index) const override;
  QString itemNoteText() const override { return itemNoteField_; }
  void setItemNoteText(const QString& text) override { setItemNoteField(text); }

  // What the server void works on.
  std::optional<SelectOrderProductModel> lineByIdentity(quint64 identity) const override;
  QString serverOrderId() const override { return cart_.serverOrderId.value_or(QString()); }
  void removeLine(quint64 identity) override;
  // A line of its own (merged only into an equal local line), repriced,
  // with the totals and one emission.
  void addLocalLine(SelectOrderProductModel line) override;
  void showError(const QString& text) override;
  int itemCount() const;
  QString orderNote() const { return cart_.notes.value_or(QString()); }
  QString customerName() const { return cart_.customerName.value_or(QString()); }
  bool hasCustomer() const { return attachedCustomer_.has_value(); }
  QString pinnedNoteText() const { return pinnedNote_.value_or(QString()); }
  QString seatsText() const { return seats_; }
  QString tableLabelText() const { return tableLabel_.value_or(QString()); }
  bool hasUndo() const { return lastRemoved_.has_value(); }
  QString orderType() const { return cart_.orderType; }

  // The unit price of a line read as a number (unreadable: 0) and the line
  // total text the cart writes ("12.0", "7.5").
  static Decimal unitPriceOf(const SelectOrderProductModel& line);
  static QString priceText(const Decimal& value);
  static std::vector<SelectOrderProductModel> mergeCartProducts(std::vector<SelectOrderProductModel> base,
                                                                const std::vector<SelectOrderProductModel>& extra);

 signals:
  void lineCountChanged();
  void itemCountChanged();
  void subtotalTextChanged();
  void orderNoteChanged();
  void customerNameChanged();
  void hasCustomerChanged();
  void pinnedNoteTextChanged();
  void seatsTextChanged();
  void tableLabelTextChanged();
  void hasUndoChanged();
  void orderTypeChanged();
  void hasDeliveryDropoffChanged();
  void orderNoteFieldChanged();
  void itemNoteFieldChanged();
  void badgerFieldChanged();

 private:
  friend class OrderDetailsLiveCart;
  friend class OrderDetailsPricingHost;
  static QCoro::Task<void> loadPinnedNote(QPointer<OrderDetailsCubit> self, std::shared_ptr<CartPorts> ports,
                                          QString customerId, quint64 seq);

  void emitKind(OrderDetailsKind kind);
  // While the cart is being placed as an order the cashier's edits are
  // refused with a notice: the order placed is the cart the cashier sees.
  bool refusesEdits();
  bool validIndex(int index) const { return index >= 0 && index < int(cart_.products.size()); }
  // A server line the server can void: the cart continues a server order
  // and the line carries its item id.
  bool canVoid(const SelectOrderProductModel& line) const;
  // Adds `line` (already a cart line of its own) into its equal or at the end.
  void putLocalLine(SelectOrderProductModel line);
  void repriceLine(SelectOrderProductModel& line) const;
  void foldIntoTwin(int index);
  void recalculateCartTotal();
  // A reset's own pricing clean-up emits nothing: the reset ends with its
  // own state.
  void clearCouponQuietly();
  void reportRemovedAfterKitchen(const SelectOrderProductModel& line, qint64 count);
  void dropUndo();
  void onUndoExpired();

  CartRepos repos_;
  std::shared_ptr<CartPorts> ports_;
  bool portsInstalled_ = false;
  SelectedOrderModel cart_;
  INVOICEController invoice_;
  std::optional<CartTable> selectedTable_;
  std::optional<QString> tableLabel_;
  QString seats_ = QStringLiteral("0");
  std::optional<Customer> attachedCustomer_;
  std::optional<QString> pinnedNote_;
  quint64 pinnedSeq_ = 0;
  std::optional<RemovedCartLine> lastRemoved_;
  ClockTimer undoTimer_;
  QString orderNoteField_, itemNoteField_, badgerField_;
  quint64 serial_ = 0;
  CartLinesModel lines_;
  OrderDetailsLiveCart live_;
  PropertyChanges props_;
  bool quiet_ = false;
  OrderDetailsPricingHost pricingHost_;
  CartPricing pricing_;
  CartOffersPanelModel offersPanel_;
};

}  // namespace vel
