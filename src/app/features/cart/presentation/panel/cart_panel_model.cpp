/*
 * Feeds the cart side panel from the live cart and passes the panel's presses back to it. Changes
 * of cart, pricing, currency, locale or pending undo run refresh(), which rebuilds the line and
 * summary rows and then notifies the properties; most other texts are computed when read. Edits go
 * straight to the cart, whose next state brings the result back through refresh(). Only the fold
 * of the totals, the discount text and the running payment start are kept here between reads.
 */
#include "features/cart/presentation/panel/cart_panel_model.h"

#include <algorithm>
#include <cmath>

#include <QCoroTask>

#include "core/currency/app_currency.h"
#include "core/currency/currency_cubit.h"
#include "core/i18n/app_i18n.h"
#include "core/session/store_capabilities.h"
#include "core/vertical/vertical_gate.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/panel/cart_clear_undo.h"
#include "features/cart/presentation/panel/cart_compact.h"

namespace vel {

namespace {

// Missing, empty and whitespace-only values all count as blank.
bool cartPanelBlank(const std::optional<QString>& v) { return !v || v->trimmed().isEmpty(); }

}  // namespace

CartPanelModel::CartPanelModel(QObject* parent) : QObject(parent), rows_(this), summary_(this), props_(this)
{
  connect(&I18n::instance(), &I18n::localeChanged, this, &CartPanelModel::refresh);
}

void CartPanelModel::setClearUndo(CartClearUndo* undo)
{
  if (clearUndo_ == undo) return;
  disconnect(undoConn_);
  clearUndo_ = undo;
  if (clearUndo_) undoConn_ = connect(clearUndo_, &CartClearUndo::pendingChanged, this, &CartPanelModel::refresh);
  emit clearUndoChanged();
  refresh();
}

void CartPanelModel::setCapabilities(StoreCapabilities* caps)
{
  if (caps_ == caps) return;
  caps_ = caps;
  emit capabilitiesChanged();
  refresh();
}

void CartPanelModel::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
  refresh();
}

void CartPanelModel::setCart(OrderDetailsCubit* cart)
{
  if (cart_ == cart) return;
  // Both links belong to the old cart, so they are dropped together before cart_ changes;
  // otherwise the old cart or its pricing could still trigger refreshes.
  disconnect(cartConn_);
  disconnect(pricingConn_);
  cart_ = cart;
  if (cart_) {
    cartConn_ = connect(cart_, &CubitBase::stateChanged, this, &CartPanelModel::refresh);
    // The debounce and the coupon check change without a cart state.
    pricingConn_ = connect(&cart_->pricing(), &CartPricing::changed, this, &CartPanelModel::refresh);
  }
  refresh();
}

void CartPanelModel::setCurrency(CurrencyCubit* currency)
{
  if (currency_ == currency) return;
  disconnect(currencyConn_);
  currency_ = currency;
  if (currency_) currencyConn_ = connect(currency_, &CubitBase::stateChanged, this, &CartPanelModel::refresh);
  refresh();
}

void CartPanelModel::setOrderMode(int mode)
{
  if (orderMode_ == mode) return;
  orderMode_ = mode;
  refresh();
}

void CartPanelModel::setTableOrder(bool on)
{
  if (tableOrder_ == on) return;
  tableOrder_ = on;
  refresh();
}

void CartPanelModel::setPaymentScreenOpen(bool open)
{
  if (paymentScreenOpen_ == open) return;
  paymentScreenOpen_ = open;
  // Reaching or leaving the pay screen ends a payment start.
  paying_ = false;
  refresh();
}

QString CartPanelModel::code() const { return currency_ ? currency_->code() : QStringLiteral("SAR"); }

bool CartPanelModel::hasLines() const { return cart_ && cart_->lineCount() > 0; }

// An empty cart that still remembers its last removed line is not shown as empty, since
// undoRemove() can still bring that line back.
bool CartPanelModel::showEmptyState() const { return !cart_ || (cart_->lineCount() == 0 && !cart_->lastRemoved()); }

bool CartPanelModel::payIsCod() const { return cart_ && orderMode_ == 2 && cart_->isCodDelivery(); }

QString CartPanelModel::payLabel() const
{
  return translate(payIsCod() ? QStringLiteral("delivery.placeCodOrder") : QStringLiteral("sell.pay"));
}

QString CartPanelModel::payAmountText() const
{
  if (!cart_) return formatAmountByCode(0, code());
  return formatAmountByCode(cart_->invoice().getTotalPriceWithVetAndDiscount().toDouble(), code());
}

QString CartPanelModel::payLinesText() const
{
  const int n = cart_ ? cart_->lineCount() : 0;
  return n > 0 ? QStringLiteral("  ·  ") + linesLabel(n, isArabicUi()) : QString();
}

QString CartPanelModel::payHold() const
{
  if (!cart_ || cart_->lineCount() == 0) return QString();
  const CartPricing& pricing = cart_->pricing();
  // The order sets the priority. A lapsed approval comes first because it needs a manager, while
  // the other two end by waiting: with an approval lapsed and a coupon being checked, the answer
  // is "approval".
  if (pricing.state().approvalLapsed) return QStringLiteral("approval");
  if (pricing.offersPendingForCurrentCart()) return QStringLiteral("offers");
  if (pricing.state().couponChecking) return QStringLiteral("coupon");
  return QString();
}

QString CartPanelModel::payHoldText() const
{
  // These names must match the ones payHold() returns; an unknown one would hold the payment and
  // show no reason.
  const QString hold = payHold();
  if (hold == u"approval") return translate(QStringLiteral("cartPanel.approvalLapsed"));
  if (hold == u"offers") return translate(QStringLiteral("cartPanel.waitingForOffers"));
  if (hold == u"coupon") return translate(QStringLiteral("cartPanel.checkingCoupon"));
  return QString();
}

void CartPanelModel::askManagerAgain()
{
  // Checked again at the press, since the approval state may have changed after the bar was drawn.
  if (!cart_ || !cart_->pricing().state().approvalLapsed) return;
  cart_->pricing().reapprove();
}

QString CartPanelModel::orderNote() const { return cart_ ? cart_->cart().notes.value_or(QString()).trimmed() : QString(); }

QString CartPanelModel::couponCode() const
{
  // hasLines() goes first because it also proves that cart_ is set, which the second test relies
  // on.
  if (!hasLines() || cartPanelBlank(cart_->cart().couponCode)) return QString();
  return *cart_->cart().couponCode;
}

QString CartPanelModel::couponValueText() const
{
  return cart_ ? formatAmountByCode(cart_->couponValue(), code()) : QString();
}

QString CartPanelModel::couponNotice() const
{
  if (!cart_ || !cart_->pricing().state().droppedCoupon) return QString();
  return translateNamed(QStringLiteral("cartPanel.couponDropped"),
                        {{QStringLiteral("code"), *cart_->pricing().state().droppedCoupon},
                         {QStringLiteral("reason"), cart_->pricing().state().couponError.value_or(QString())}});
}

void CartPanelModel::dismissCouponNotice()
{
  if (cart_) cart_->pricing().dismissDroppedCoupon();
}

// Hidden while the cart has lines, because the cart would refuse the restore. The record itself
// stays until its time is up, so the offer can show again if the cart is emptied before then.
bool CartPanelModel::showClearUndo() const { return clearUndo_ && clearUndo_->hasPending() && !hasLines(); }

QString CartPanelModel::linesLabel(int count, bool arabic) { return cartLinesLabel(count, arabic); }

double CartPanelModel::totalsMaxHeight(bool expanded, double s, int n, double available)
{
  if (!expanded) return 56 * s + 24;
  const double top = 190 * s + 40;
  if (available < 0 || !std::isfinite(available)) return top;
  // Leaves room for up to two list lines of 100 each. At s = 1 with 3 lines and 300 available, 300
  // - 200 gives 100. With 500 available and 1 line, 400 is cut to the top of 230; with 120 and 2
  // lines, -80 is raised to 56.
  return std::clamp(available - 100 * s * std::min(n, 2), 56 * s, top);
}

void CartPanelModel::refresh()
{
  if (cart_) {
    // Each new cart starts with the totals folded.
    if (cart_->lineCount() == 0) totalsExpanded_.reset();
    // Nobody signed in (no store) runs a restaurant with the kitchen on.
    const bool courses = prefs_ ? VerticalGate::showCourses(*prefs_, caps_) : (!caps_ || caps_->kdsEnabled());
    rows_.replace(cartPanelRows(*cart_, code(), courses));
    CartSummary s = cartSummary(*cart_, code(), isArabicUi());
    // Taken from the same summary as the rows, so the folded card and the open one show figures of
    // one moment.
    discountText_ = s.discountText;
    summary_.replace(std::move(s.rows));
  } else {
    rows_.replace({});
    summary_.replace({});
    discountText_.clear();
  }
  // Comes last, so that a view reading in answer to a signal finds the new rows and discount text.
  props_.notify();
}

void CartPanelModel::toggleTotals()
{
  // An unset fold counts as closed, so the first press after a cart was emptied opens the totals.
  totalsExpanded_ = !totalsExpanded_.value_or(false);
  props_.notify();
}

void CartPanelModel::plus(int index)
{
  if (cart_) cart_->plusCount(index);
}

void CartPanelModel::minus(int index)
{
  if (cart_) cart_->minesCount(index);
}

void CartPanelModel::remove(int index)
{
  // A line on the server order goes to the void flow through the cart.
  if (cart_) cart_->removeOrder(index);
}

void CartPanelModel::undoRemove()
{
  if (cart_) cart_->undoRemove();
}

void CartPanelModel::removeCoupon()
{
  if (cart_) cart_->removeCoupon();
}

bool CartPanelModel::clearCart()
{
  if (!cart_ || cart_->lineCount() == 0) return false;
  const SelectedOrderModel& d = cart_->cart();
  const bool serverLine =
      std::any_of(d.products.begin(), d.products.end(), [](const auto& l) { return l.isServerLine; });
  // A server order, a table, a line already on the server or a table order means others may depend
  // on this cart, so nothing is cleared yet and the view has to ask. An empty cart returned false
  // above, as there is nothing to confirm.
  if (!cartPanelBlank(d.serverOrderId) || !cartPanelBlank(d.tableId) || serverLine || tableOrder_) return true;
  // The copy, customer and coupon value must be read before deleteAllOrder() empties the cart.
  if (clearUndo_) clearUndo_->offer(cart_->attachedCustomer(), d.copy(), cart_->couponValue());
  cart_->deleteAllOrder();
  return false;
}

void CartPanelModel::confirmClearCart()
{
  // This path makes no undo offer: the confirmation takes its place.
  if (cart_) cart_->deleteAllOrder();
}

void CartPanelModel::undoClear()
{
  // The answer is not needed here, as the record is gone whether or not the cart took it back.
  if (clearUndo_) clearUndo_->undo(cart_);
}

void CartPanelModel::pay()
{
  if (paying_) return;
  paying_ = true;
  // Set and announced before the request goes out: a handler that calls payFinished() at once then
  // finds paying_ true and clears it. With the signal first, the flag would be set afterwards and
  // block later presses. Only the properties are notified, since the rows have not changed.
  props_.notify();
  emit payRequested();
}

void CartPanelModel::payFinished()
{
  // Harmless when called late, for example after opening the payment screen has already ended the
  // start.
  if (!paying_) return;
  paying_ = false;
  props_.notify();
}

}  // namespace vel
