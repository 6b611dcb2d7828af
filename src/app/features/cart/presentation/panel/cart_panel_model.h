#pragma once
// The cart side panel as the view sees it: the line rows, the pay bar's
// texts, the totals card's fold and figures, the coupon line, the clear with
// its undo, and the single-flight pay press. Reads the live cart on every
// state it emits and on every change of currency or UI language.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/currency/currency_cubit.h"
#include "core/helpers/cache_helper.h"
#include "core/session/store_capabilities.h"
#include "core/state/property_changes.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/panel/cart_clear_undo.h"
#include "features/cart/presentation/panel/cart_panel_rows.h"
#include "features/cart/presentation/panel/cart_summary.h"

namespace vel {

class CartPanelModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::OrderDetailsCubit* cart READ cart WRITE setCart NOTIFY cartChanged)
  Q_PROPERTY(vel::CurrencyCubit* currency READ currency WRITE setCurrency NOTIFY currencyChanged)
  // The till's quick-clear undo (the root's CartClearUndo); without one a
  // quick clear clears and offers no undo.
  Q_PROPERTY(vel::CartClearUndo* clearUndo READ clearUndo WRITE setClearUndo NOTIFY clearUndoChanged)
  // The store capabilities whose "kds" switch decides whether lines show
  // their course (none: on, as they start).
  Q_PROPERTY(vel::StoreCapabilities* capabilities READ capabilities WRITE setCapabilities NOTIFY capabilitiesChanged)
  // The till's preference store (the view gives Prefs), whose signed-in
  // user's modules and vertical decide it too; without one the lines show
  // it as for nobody signed in.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)
  // The layout's order mode (0 table, 1 take-away, 2 delivery).
  Q_PROPERTY(int orderMode READ orderMode WRITE setOrderMode NOTIFY orderModeChanged)
  // The till serves a table order.
  Q_PROPERTY(bool tableOrder READ tableOrder WRITE setTableOrder NOTIFY tableOrderChanged)
  Q_PROPERTY(bool paymentScreenOpen READ paymentScreenOpen WRITE setPaymentScreenOpen NOTIFY paymentScreenOpenChanged)
  Q_PROPERTY(vel::RowListModel* rows READ rows CONSTANT)
  Q_PROPERTY(vel::RowListModel* summaryRows READ summaryRows CONSTANT)
  Q_PROPERTY(bool hasLines READ hasLines NOTIFY hasLinesChanged)
  Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY showEmptyStateChanged)
  Q_PROPERTY(bool isDelivery READ isDelivery NOTIFY isDeliveryChanged)
  Q_PROPERTY(bool totalsExpanded READ totalsExpanded NOTIFY totalsExpandedChanged)
  Q_PROPERTY(QString discountText READ discountText NOTIFY discountTextChanged)
  Q_PROPERTY(bool payIsCod READ payIsCod NOTIFY payIsCodChanged)
  Q_PROPERTY(QString payLabel READ payLabel NOTIFY payLabelChanged)
  Q_PROPERTY(QString payAmountText READ payAmountText NOTIFY payAmountTextChanged)
  Q_PROPERTY(QString payLinesText READ payLinesText NOTIFY payLinesTextChanged)
  Q_PROPERTY(bool paying READ paying NOTIFY payingChanged)
  // Why pay cannot start now: "" (it can), "offers" or "coupon" (the prices
  // are still being checked: wait), "approval" (an approval lapsed: the pay
  // bar asks the manager again).
  Q_PROPERTY(QString payHold READ payHold NOTIFY payHoldChanged)
  Q_PROPERTY(QString payHoldText READ payHoldText NOTIFY payHoldTextChanged)
  Q_PROPERTY(QString orderNote READ orderNote NOTIFY orderNoteChanged)
  Q_PROPERTY(QString couponCode READ couponCode NOTIFY couponCodeChanged)
  Q_PROPERTY(QString couponValueText READ couponValueText NOTIFY couponValueTextChanged)
  // A coupon the server dropped on its re-check, named with its reason.
  Q_PROPERTY(QString couponNotice READ couponNotice NOTIFY couponNoticeChanged)
  Q_PROPERTY(bool showClearUndo READ showClearUndo NOTIFY showClearUndoChanged)

 public:
  explicit CartPanelModel(QObject* parent = nullptr);

  OrderDetailsCubit* cart() const { return cart_; }
  void setCart(OrderDetailsCubit* cart);
  CurrencyCubit* currency() const { return currency_; }
  void setCurrency(CurrencyCubit* currency);
  CartClearUndo* clearUndo() const { return clearUndo_; }
  void setClearUndo(CartClearUndo* undo);
  StoreCapabilities* capabilities() const { return caps_; }
  void setCapabilities(StoreCapabilities* caps);
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);
  int orderMode() const { return orderMode_; }
  void setOrderMode(int mode);
  bool tableOrder() const { return tableOrder_; }
  void setTableOrder(bool on);
  bool paymentScreenOpen() const { return paymentScreenOpen_; }
  void setPaymentScreenOpen(bool open);

  RowListModel* rows() { return &rows_; }
  RowListModel* summaryRows() { return &summary_; }
  const CartPanelRowsModel& rowList() const { return rows_; }
  const CartSummaryRowsModel& summaryList() const { return summary_; }

  bool hasLines() const;
  bool showEmptyState() const;
  bool isDelivery() const { return orderMode_ == 2; }
  bool totalsExpanded() const { return totalsExpanded_.value_or(false); }
  QString discountText() const { return discountText_; }
  bool payIsCod() const;
  QString payLabel() const;
  QString payAmountText() const;
  QString payLinesText() const;
  bool paying() const { return paying_; }
  QString payHold() const;
  QString payHoldText() const;
  QString orderNote() const;
  QString couponCode() const;
  QString couponValueText() const;
  QString couponNotice() const;
  bool showClearUndo() const;

  // "صنف واحد" / "1 item", …: the pay bar's count of lines.
  static QString linesLabel(int count, bool arabic);
  // The totals box's highest height at text scale `s` for `n` lines, with
  // `available` the height the list and card have together (negative: no
  // bound).
  Q_INVOKABLE static double totalsMaxHeight(bool expanded, double s, int n, double available);

  Q_INVOKABLE void toggleTotals();
  Q_INVOKABLE void plus(int index);
  Q_INVOKABLE void minus(int index);
  Q_INVOKABLE void remove(int index);
  Q_INVOKABLE void undoRemove();
  Q_INVOKABLE void removeCoupon();
  Q_INVOKABLE void dismissCouponNotice();
  // Clears at once with an undo when nothing of the cart is on the server,
  // and answers false; else answers true: the view asks first and calls
  // confirmClearCart on yes.
  Q_INVOKABLE bool clearCart();
  Q_INVOKABLE void confirmClearCart();
  Q_INVOKABLE void undoClear();
  // One payment start at a time: a press while one is starting does nothing.
  Q_INVOKABLE void pay();
  // The payment start has ended (opened the pay screen, refused, failed).
  Q_INVOKABLE void payFinished();
  // The pay bar's press while an approval lapsed: the manager approval again.
  Q_INVOKABLE void askManagerAgain();

 signals:
  void cartChanged();
  void currencyChanged();
  void clearUndoChanged();
  void capabilitiesChanged();
  void prefsChanged();
  void orderModeChanged();
  void tableOrderChanged();
  void paymentScreenOpenChanged();
  void hasLinesChanged();
  void showEmptyStateChanged();
  void isDeliveryChanged();
  void totalsExpandedChanged();
  void discountTextChanged();
  void payIsCodChanged();
  void payLabelChanged();
  void payAmountTextChanged();
  void payLinesTextChanged();
  void payingChanged();
  void payHoldChanged();
  void payHoldTextChanged();
  void orderNoteChanged();
  void couponCodeChanged();
  void couponValueTextChanged();
  void couponNoticeChanged();
  void showClearUndoChanged();
  // The pay bar was pressed (and no start is running).
  void payRequested();

 private:
  void refresh();
  QString code() const;

  QPointer<OrderDetailsCubit> cart_;
  QPointer<CurrencyCubit> currency_;
  QPointer<CartClearUndo> clearUndo_;
  QPointer<StoreCapabilities> caps_;
  QPointer<CacheHelper> prefs_;
  QMetaObject::Connection cartConn_, pricingConn_, currencyConn_, undoConn_;
  int orderMode_ = 1;
  bool tableOrder_ = false;
  bool paymentScreenOpen_ = false;
  std::optional<bool> totalsExpanded_;
  QString discountText_;
  bool paying_ = false;
  CartPanelRowsModel rows_;
  CartSummaryRowsModel summary_;
  PropertyChanges props_;
};

}  // namespace vel
