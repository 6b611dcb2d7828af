/*
 * Turns the live cart and the chosen currency into the short texts of the compact cart views. The
 * model stores no text: each getter works from the cart when it is read. A new state of the cart
 * or currency, a new locale or a swapped cubit leads to refresh(), which notifies the properties
 * so that the views read again.
 */
#include "features/cart/presentation/panel/cart_compact.h"

#include "core/currency/app_currency.h"
#include "core/currency/currency_cubit.h"
#include "core/i18n/app_i18n.h"
#include "features/cart/presentation/order_details_cubit.h"

namespace vel {

std::pair<int, double> cartTotals(const OrderDetailsCubit& cart)
{
  return {cart.lineCount(), cart.invoice().getTotalPriceWithVetAndDiscount().toDouble()};
}

QString cartLinesLabel(int count, bool arabic)
{
  // Arabic has a word of its own for one line and for two, without a digit; from there on the
  // number is written before the plural.
  if (arabic) {
    if (count == 1) return QStringLiteral("صنف واحد");
    if (count == 2) return QStringLiteral("صنفين");
    return QString::number(count) + QStringLiteral(" أصناف");
  }
  if (count == 1) return translateOnScreen(false, QStringLiteral("cartPanel.oneItem"));
  return translateOnScreen(false, QStringLiteral("cartPanel.items"), {QString::number(count)});
}

CartCompactModel::CartCompactModel(QObject* parent) : QObject(parent), props_(this)
{
  connect(&I18n::instance(), &I18n::localeChanged, this, &CartCompactModel::refresh);
}

void CartCompactModel::setCart(OrderDetailsCubit* cart)
{
  if (cart_ == cart) return;
  // Without this the previous cart, if still alive, would go on refreshing the model. On the first
  // call the handle is empty and disconnecting it does nothing.
  disconnect(cartConn_);
  cart_ = cart;
  if (cart_) cartConn_ = connect(cart_, &CubitBase::stateChanged, this, &CartCompactModel::refresh);
  emit cartChanged();
  refresh();
}

void CartCompactModel::setCurrency(CurrencyCubit* currency)
{
  if (currency_ == currency) return;
  disconnect(currencyConn_);
  currency_ = currency;
  if (currency_) currencyConn_ = connect(currency_, &CubitBase::stateChanged, this, &CartCompactModel::refresh);
  emit currencyChanged();
  refresh();
}

int CartCompactModel::lineCount() const { return cart_ ? cart_->lineCount() : 0; }

// Capped to keep the badge at three digits: 1200 lines show as 999. The other texts use the full
// count.
QString CartCompactModel::badgeText() const { return QString::number(std::min(lineCount(), 999)); }

QString CartCompactModel::totalText() const
{
  // Without a cart the total is 0, and without a currency the code is SAR, so the text is never
  // left without an amount.
  const double total = cart_ ? cartTotals(*cart_).second : 0;
  return formatAmountByCode(total, currency_ ? currency_->code() : QStringLiteral("SAR"));
}

QString CartCompactModel::linesText() const
{
  const bool ar = isArabicUi();
  const int n = lineCount();
  return n > 0 ? cartLinesLabel(n, ar) : translate(QStringLiteral("cartPanel.empty"));
}

// Both parts are needed: going from 2 lines to 3 at an unchanged total still gives a new key, as
// does a new price on the same lines.
QString CartCompactModel::popKey() const { return QString::number(lineCount()) + QStringLiteral("|") + totalText(); }

QString CartCompactModel::miniAccessibleName() const
{
  if (lineCount() == 0) return translate(QStringLiteral("cartPanel.cartEmptyTap"));
  const QString comma = isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", ");
  return translate(QStringLiteral("cartPanel.cart")) + QStringLiteral(": ") + linesText() + comma + totalText();
}

QString CartCompactModel::pillAccessibleName() const
{
  if (lineCount() == 0) return translate(QStringLiteral("cartPanel.cartEmptyTap"));
  const QString comma = isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", ");
  return translate(QStringLiteral("cartPanel.cart")) + QStringLiteral(": ") + linesText() + comma + totalText() +
         comma + translate(QStringLiteral("cartPanel.tapToOpen"));
}

}  // namespace vel
