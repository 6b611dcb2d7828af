/*
 * Turns an order record into the texts, tones and flags of one card, with no state kept between
 * calls. OrderCardRow::of works from the record and the context, using the status bucket for the
 * pill and the item helpers for the kitchen line. Tones travel as names and become colours only in
 * orderToneInk and orderToneFill. The order of the branches in of() is the card's priority, and
 * orderLineIsKitchenOverride repeats the conditions of the first four, so the two have to change
 * together.
 */
#include "features/orders/presentation/screen/order_card_row.h"

#include <QtGui/QColor>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {
namespace {

struct ToneColours {
  const char* name;
  const char* ink;
  const char* fill;
};
constexpr ToneColours kOrderTones[] = {
    {"red", "#B42318", "#FDECEC"},   {"orange", "#C2410C", "#FFF1E6"}, {"slate", "#4A5578", "#EEF1F6"},
    {"green", "#0E7A4F", "#E6F6EE"}, {"blue", "#1D4ED8", "#EAF0FF"},   {"amber", "#92400E", "#FEF3C7"},
};

const ToneColours& toneNamed(const QString& tone)
{
  for (const ToneColours& t : kOrderTones)
    if (tone == QLatin1String(t.name)) return t;
  // An unknown tone falls back to slate by its position, so reordering the table means changing
  // this index.
  return kOrderTones[2];
}

// An item with no status counts as live, since only the two named states exclude it.
bool isLive(const orders::Items& item)
{
  const QString s = item.itemStatus.value_or(QString());
  return s != u"rejected" && s != u"canceled";
}

// An item with no kitchen state, or one other than held or sent, is left out of the kitchen's
// counts.
bool kitchenBound(const orders::Items& item)
{
  const QString k = item.kitchenState.value_or(QString());
  return isLive(item) && (k == u"held" || k == u"sent");
}

bool readyOrServed(const orders::Items& item)
{
  const QString s = item.itemStatus.value_or(QString());
  return s == u"ready" || s == u"served";
}

bool openBucket(const Orders& order)
{
  const auto bucket = bucketOfStatus(order.status);
  // A status that maps to no bucket counts as not open, so such an order shows no kitchen
  // progress.
  return bucket && *bucket != OrderBucket::done && *bucket != OrderBucket::cancelled;
}

QString tr(const char* key, const QStringList& args = {}) { return translate(QString::fromLatin1(key), args); }

}  // namespace

QString orderToneOfBucket(std::optional<OrderBucket> bucket)
{
  if (!bucket) return QStringLiteral("slate");
  switch (*bucket) {
    case OrderBucket::fresh: return QStringLiteral("blue");
    case OrderBucket::preparing: return QStringLiteral("amber");
    case OrderBucket::ready: return QStringLiteral("green");
    case OrderBucket::awaitingPayment: return QStringLiteral("orange");
    case OrderBucket::cancelled: return QStringLiteral("red");
    // Both share the neutral tone returned after the switch, as does an order with no bucket.
    case OrderBucket::open:
    case OrderBucket::done: break;
  }
  return QStringLiteral("slate");
}

QString orderToneInk(const QString& tone, bool dark)
{
  QColor ink(QString::fromLatin1(toneNamed(tone).ink));
  if (!dark) return ink.name();
  // Moves a channel 55 % of its distance to 255, rounded to nearest: 100 becomes 100 + int(85.25 +
  // 0.5) = 185.
  const auto towardsWhite = [](int c) { return c + int((255 - c) * 0.55 + 0.5); };
  return QColor(towardsWhite(ink.red()), towardsWhite(ink.green()), towardsWhite(ink.blue())).name();
}

QString orderToneFill(const QString& tone, bool dark)
{
  const ToneColours& t = toneNamed(tone);
  if (!dark) return QString::fromLatin1(t.fill);
  QColor ink(QString::fromLatin1(t.ink));
  ink.setAlphaF(0.24f);
  // HexArgb puts the alpha first. At 0.24 it is 61 of 255, or 3d, so the red tone gives #3db42318.
  return ink.name(QColor::HexArgb);
}

QString orderBucketLabel(OrderBucket bucket)
{
  switch (bucket) {
    case OrderBucket::open: return tr("ordersScreen.bucket.open");
    case OrderBucket::fresh: return tr("ordersScreen.bucket.fresh");
    case OrderBucket::preparing: return tr("ordersScreen.bucket.preparing");
    case OrderBucket::ready: return tr("ordersScreen.bucket.ready");
    case OrderBucket::awaitingPayment: return tr("ordersScreen.bucket.awaitingPayment");
    case OrderBucket::done: return tr("ordersScreen.bucket.done");
    case OrderBucket::cancelled: return tr("ordersScreen.bucket.cancelled");
  }
  return QString();
}

std::optional<OrderKitchenLine> orderKitchenLine(const Orders& order, bool, bool kitchenScreens)
{
  if (!kitchenScreens || !openBucket(order)) return std::nullopt;
  int total = 0, held = 0;
  bool allDone = true, anyCooking = false;
  if (order.items) {
    for (const orders::Items& item : *order.items) {
      if (!kitchenBound(item)) continue;
      ++total;
      if (item.kitchenState.value_or(QString()) == u"held") {
        ++held;
        // Held lines skip the progress flags. Those flags are read only when nothing is held, so
        // they describe sent lines alone.
        continue;
      }
      const QString s = item.itemStatus.value_or(QString());
      if (!readyOrServed(item)) allDone = false;
      // A ready line counts as cooking while others lag: one ready and one untouched reads as
      // preparing, but one served and one untouched reads as waiting.
      if (s == u"preparing" || s == u"ready") anyCooking = true;
    }
  }
  if (total == 0) {
    // With no line bound for the kitchen, held courses are the only thing left to report.
    if (order.heldCourses.empty()) return std::nullopt;
    return OrderKitchenLine{tr("ordersScreen.kitchen.heldCourses"), QStringLiteral("amber")};
  }
  if (held == total) return OrderKitchenLine{tr("ordersScreen.kitchen.notSent"), QStringLiteral("amber")};
  // Names the sent lines out of all bound ones: 3 bound with 1 held passes 2 and 3. The all-held
  // case has to be tested first, or it would read as 0 of the total.
  if (held > 0)
    return OrderKitchenLine{tr("ordersScreen.kitchen.partly", {QString::number(total - held), QString::number(total)}),
                            QStringLiteral("blue")};
  if (allDone) return OrderKitchenLine{tr("ordersScreen.kitchen.done"), QStringLiteral("green")};
  if (anyCooking) return OrderKitchenLine{tr("ordersScreen.kitchen.preparing"), QStringLiteral("amber")};
  return OrderKitchenLine{tr("ordersScreen.kitchen.waiting"), QStringLiteral("amber")};
}

// Uses the same gate and the same item test as orderKitchenLine, so both judge the same set of
// lines.
bool orderKitchenOwesWork(const Orders& order, bool kitchenScreens)
{
  if (!kitchenScreens || !openBucket(order)) return false;
  int bound = 0;
  bool anyHeld = false, allDone = true;
  if (order.items) {
    for (const orders::Items& item : *order.items) {
      if (!kitchenBound(item)) continue;
      ++bound;
      if (item.kitchenState.value_or(QString()) == u"held") anyHeld = true;
      if (!readyOrServed(item)) allDone = false;
    }
  }
  // Needed on its own because allDone is still true when no item was bound, which would hide a
  // held course.
  if (bound == 0) return !order.heldCourses.empty();
  // A held line owes work whatever its item status says.
  return anyHeld || !allDone;
}

bool orderLineIsKitchenOverride(const Orders& order)
{
  return order.customerArrived() || order.needsApproval() || order.awaitingPaymentConfirmation() ||
         order.status.value_or(QString()) == u"delivery_failed";
}

OrderCardRow OrderCardRow::of(const Orders& o, const OrderCardContext& c)
{
  OrderCardRow r;
  r.orderId = o.id.value_or(QString());
  r.orderNo = o.orderNo();
  r.selected = c.selected;
  r.demo = o.isDemo;
  const QString saleAt = o.saleAt().value_or(QString());
  // Without a sale time, the day tag and the age both stay empty.
  if (!saleAt.isEmpty()) {
    r.dayTag = orderDayChipLabel(saleAt, c.arabic, c.now).value_or(QString());
    r.age = orderAgeLabel(saleAt, c.arabic, c.now);
  }

  const std::optional<OrderBucket> bucket = bucketOfStatus(o.status);
  r.cancelled = bucket == OrderBucket::cancelled;
  // Tested before the bucket so that a failed payment gets its own words; the tone below is then
  // that of a cancelled order. A status without a bucket shows its own label in slate.
  if (o.canceledForFailedPayment())
    r.pillText = tr("ordersScreen.pill.paymentFailed");
  else if (bucket)
    r.pillText = orderBucketLabel(*bucket);
  else
    r.pillText = orderStatusLabel(o.status.value_or(QString()));
  r.pillTone = orderToneOfBucket(o.canceledForFailedPayment() ? std::optional(OrderBucket::cancelled) : bucket);

  const QString type = o.orderType.value_or(QString());
  // Any type other than table, dine-in or delivery gets the bag, including a missing one.
  r.typeIcon = (type == u"table" || type == u"dine_in" || type == u"dine-in") ? QStringLiteral("table")
               : type == u"delivery"                                           ? QStringLiteral("delivery")
                                                                               : QStringLiteral("bag");
  QStringList meta{translateOrderType(o.orderType)};
  if (o.tableName && !o.tableName->trimmed().isEmpty()) meta << o.tableName->trimmed();
  r.meta = meta.join(QStringLiteral(" · "));
  if (o.offlineSlipNo) r.slip = tr("ordersScreen.slip", {*o.offlineSlipNo});

  QStringList first;
  int live = 0;
  if (o.items) {
    for (const orders::Items& item : *o.items) {
      if (!isLive(item)) continue;
      // The counter runs over all live items while only the first two are spelled out: 5 live
      // items give two names and "+3". Rejected and cancelled ones enter neither.
      if (++live <= 2) {
        const QString name = item.product ? localizedOrderProductName(&*item.product) : QString();
        first << QString::number(item.quantity.value_or(1)) + QStringLiteral("× ") + name;
      }
    }
  }
  r.itemsText = first.join(QStringLiteral(" · "));
  if (live > 2) r.moreTag = QStringLiteral("+") + QString::number(live - 2);

  // The one context line: the most urgent fact first.
  if (o.customerArrived()) {
    r.contextText = tr("Customer arrived");
    const QString car = o.carDescription.value_or(QString()).trimmed();
    if (!car.isEmpty()) r.contextText += QStringLiteral(" · ") + car;
    r.contextTone = QStringLiteral("green");
    r.contextIcon = QStringLiteral("walk");
  } else if (o.needsApproval()) {
    r.contextText = tr("ordersScreen.context.approval");
    r.contextTone = QStringLiteral("orange");
    r.contextIcon = QStringLiteral("warning");
  } else if (o.awaitingPaymentConfirmation()) {
    r.contextText = tr("ordersScreen.context.notPaid");
    r.contextTone = QStringLiteral("red");
    r.contextIcon = QStringLiteral("error");
  } else if (o.status.value_or(QString()) == u"delivery_failed") {
    r.contextText = tr("ordersScreen.context.deliveryFailed");
    r.contextTone = QStringLiteral("red");
    r.contextIcon = QStringLiteral("error");
  } else if (c.kitchenUnreachable && orderKitchenOwesWork(o, c.kitchenScreens)) {
    // Reached only while the kitchen still owes work. An order it has finished falls through to
    // the normal kitchen line, even with the screens offline. This is the one branch that offers
    // the paper ticket.
    r.contextText = tr("ordersScreen.kitchen.unreachable");
    r.contextTone = QStringLiteral("red");
    r.contextIcon = QStringLiteral("chef");
    r.printKitchen = true;
  } else if (const auto kitchen = orderKitchenLine(o, c.arabic, c.kitchenScreens)) {
    r.contextText = kitchen->text;
    r.contextTone = kitchen->tone;
    r.contextIcon = QStringLiteral("chef");
  } else if (!o.pickupCode.value_or(QString()).trimmed().isEmpty() && !r.cancelled) {
    // The condition above found a non-blank code, so the optional holds a value here.
    r.contextText = tr("Store pickup code") + QStringLiteral(": ") + o.pickupCode->trimmed();
    r.contextTone = QStringLiteral("blue");
    r.contextIcon = QStringLiteral("key");
  }

  const int decimals = AppCurrency::decimalsForCode(c.currencyCode);
  // A missing total is shown as zero, with the number of decimals of the currency.
  r.total = o.totalPrice.value_or(Decimal()).roundHalfAwayFromZero(decimals).toFixed(decimals) + QLatin1Char(' ') +
            currencyLabel(c.currencyCode, c.arabic);

  // Drives both the payment tag and the quick action, so the two cannot disagree. Demo and
  // cancelled orders never ask for money; a cancelled one that is unpaid shows its plain payment
  // status instead.
  const bool needsPayment = !o.isDemo && !r.cancelled && orderNeedsPayment(o.paymentStatus);
  if (o.isDemo) {
    r.payText = tr("ordersScreen.pay.demo");
    r.payTone = QStringLiteral("slate");
  } else if (needsPayment) {
    r.payText = tr("ordersScreen.pay.unpaid");
    r.payTone = QStringLiteral("red");
  } else if (o.paymentStatus.value_or(QString()) == u"paid") {
    const auto method = shortPaymentMethodLabel(o.payment, c.arabic);
    r.payText = method ? tr("ordersScreen.pay.paidBy", {*method}) : tr("ordersScreen.pay.paid");
    r.payTone = QStringLiteral("green");
    r.payCheck = true;
  } else {
    r.payText = translatePaymentStatus(o.paymentStatus);
    r.payTone = QStringLiteral("slate");
  }

  // Approval comes before collecting: an unpaid order that needs approval offers only "approve"
  // until that is settled.
  if (o.needsApproval())
    r.quick = QStringLiteral("approve");
  else if (needsPayment)
    r.quick = QStringLiteral("collect");
  r.arrived = o.customerArrived();
  return r;
}

}  // namespace vel
