#pragma once
// The back end's order vocabulary (order status, payment status, order type,
// payment method) turned into what screens show: labels, badge colours and
// a few yes/no answers; plus the short friendly text of a failure and two
// clocks of an order (its age and its day chip). Pure functions: the orders
// screen, tables, receipts, checkout and delivery all call them.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"
#include "core/widgets/display/app_badge_variant.h"
#include "features/orders/data/models/order_records.h"

namespace vel {

enum class FailureKind;

QString translateOrderStatus(const std::optional<QString>& status);
// As translateOrderStatus, but a "placed" order reads as accepted.
QString orderStatusLabel(const QString& status);
AppBadgeVariant orderStatusBadgeVariant(const QString& status);

QString translatePaymentStatus(const std::optional<QString>& paymentStatus);
// As translatePaymentStatus, but "pending" reads as unpaid.
QString paymentBadgeLabel(const QString& paymentStatus);

QString translateOrderType(const std::optional<QString>& orderType);
// Exact match: "Cash" is another method than "cash".
QString translateTenderMethod(const QString& method);

// The gateway's name in the view's language, else the method's label; none
// when neither gives a text. `arabic` is the view's language.
std::optional<QString> paymentMethodLabelOrNull(bool arabic, const std::optional<orders::Payment>& payment);
QString paymentMethodLabel(bool arabic, const orders::Payment& payment);
// Case and spaces around the method are ignored.
std::optional<QString> shortPaymentMethodLabel(const std::optional<orders::Payment>& payment, bool arabic);

bool orderNeedsPayment(const std::optional<QString>& paymentStatus);
// The payment status a completed order is left with: "paid" for one that
// still needed paying, else the one it has ("partially_refunded" stays so).
QString completedPaymentStatus(const std::optional<QString>& paymentStatus);
bool canCompleteOrderFromPos(const QString& orderType, const QString& status);
// A positive amount as it is; absent, zero and negative give 0.
inline Decimal orderRemainingDue(const std::optional<Decimal>& amount) {
  return amount && *amount > Decimal(0) ? *amount : Decimal(0);
}

// "yyyy/MM/dd • hh:mm a" in local time with ASCII digits; "—" for a blank
// text; a text that is not a date comes back trimmed.
QString formatOrderTimestamp(const QString& dateTime, const QString& localeName);

// The short text a local failure shows, chosen by what kind of failure it
// was (and its status, when the back end answered), never by words in an
// error text.
QString friendlyFailureMessage(FailureKind kind, std::optional<int> statusCode = std::nullopt);

// "now", "12 min", "2 h 5 min", "3 d" (Arabic forms when `arabic`).
QString orderAgeLabel(const QString& dateTime, bool arabic, std::optional<QDateTime> now = std::nullopt);
// None for today or a future date; "Yesterday"; else "dd/MM" with "/yyyy"
// when the year is not this year.
std::optional<QString> orderDayChipLabel(const QString& dateTime, bool arabic,
                                         std::optional<QDateTime> now = std::nullopt);

}  // namespace vel
