/*
 * Turns one order into the rows, action bar and texts of a details dialog, and runs the actions
 * picked there. shown() picks the order to display: the working copy in own_ when there is one,
 * otherwise the copy held by the state. rebuild() derives the bar and the row models from it and
 * then signals the change; finished actions come back to it through adopt(). The actions are
 * coroutines, so they hold a QPointer to the dialog and test it after a wait before using its
 * members, while acting_, busyCourse_ and kitchenCopyBusy_ turn away a second start. The host at
 * the end keeps one current dialog and watches the embedded ones.
 */
#include "features/orders/presentation/details/order_details_dialog.h"

#include <QtCore/QDateTime>

#include "core/scale/weight_unit_label.h"
#include "core/i18n/app_i18n.h"
#include "core/models/model_fields.h"
#include "core/currency/app_currency.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/uuid_v4.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/data/order_course_repo.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/orders/presentation/accept/accept_order_sheet.h"
#include "features/orders/presentation/accept/accept_order_sheet_host.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/presentation/order_details_entry.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

// The bar's two rows (shown and under More) read alike.
QString detailsBarKey(const DetailsBarRow& r) { return r.key + QLatin1Char('#') + QString::number(r.index); }

// Shared by the tools_ and more_ models, so both rows offer the same roles. The enabled flag goes
// out under the role name "usable", and a view has to ask for that name.
std::vector<ListModel<DetailsBarRow>::Role> detailsBarRoles() {
  return {{"key", [](const DetailsBarRow& r) { return QVariant(r.key); }},
          {"label", [](const DetailsBarRow& r) { return QVariant(r.label); }},
          {"icon", [](const DetailsBarRow& r) { return QVariant(r.icon); }},
          {"chef", [](const DetailsBarRow& r) { return QVariant(r.chef); }},
          {"usable", [](const DetailsBarRow& r) { return QVariant(r.enabled); }},
          {"danger", [](const DetailsBarRow& r) { return QVariant(r.danger); }},
          {"index", [](const DetailsBarRow& r) { return QVariant(r.index); }}};
}

// For wording kept in the code in both languages instead of going through translate(). The
// language is read at the call, so a text already placed in a row keeps its old language until the
// next rebuild().
QString detailsWords(const char* arabic, const char* english) {
  return I18n::instance().isArabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

// An absent value and one of blanks both become the empty string, so callers need a single
// isEmpty() test.
QString detailsTrimmed(const std::optional<QString>& s) { return s.value_or(QString()).trimmed(); }

QString detailsLocale() { return I18n::instance().isArabic() ? QStringLiteral("ar") : QStringLiteral("en"); }

QString detailsTime(const std::optional<QString>& t) { return formatOrderTimestamp(t.value_or(QString()), detailsLocale()); }

// The match is exact, including case, so both spellings, "canceled" and "cancelled", must be
// listed where both count. An absent value matches nothing: an order without a status therefore
// passes checks that exclude certain statuses.
bool detailsStatusIn(const std::optional<QString>& s, std::initializer_list<const char*> values) {
  if (!s) return false;
  for (const char* v : values)
    if (*s == QLatin1String(v)) return true;
  return false;
}

// Takes n by reference and counts it up, giving keys such as "order.0" and "order.1". The caller
// sets n back to 0 when a new card begins. An optional row shifts the keys after it in its own
// card, but not those of other cards.
DetailsInfoRow detailsRow(const QString& card, int& n, const char* kind, QString label, QString value = {}) {
  return DetailsInfoRow{card + QLatin1Char('.') + QString::number(n++), QString::fromLatin1(kind), std::move(label),
                        std::move(value)};
}

// The estimate of when a take-away or delivery order is ready: 15 minutes
// after it came in, never a time already past.
std::optional<QDateTime> saneReadyEstimate(const Orders& o) {
  if (!detailsStatusIn(o.orderType, {"take_away", "delivery"})) return std::nullopt;
  // A cart, an order still in review and a cancelled one are not being prepared, so they get no
  // estimate.
  if (detailsStatusIn(o.status, {"cart", "pos_review", "canceled", "cancelled"})) return std::nullopt;
  const QDateTime now = Clock::now().toLocalTime();
  // A missing or unreadable creation time counts as now, which puts the estimate 15 minutes ahead.
  QDateTime created = QDateTime::fromString(o.createdAt.value_or(QString()).trimmed(), Qt::ISODateWithMs);
  created = created.isValid() ? created.toLocalTime() : now;
  const QDateTime ready = created.addSecs(15 * 60);
  // An order from 12:00 gives 12:15 when looked at 12:10, but 12:40 when looked at 12:40.
  return ready < now ? now : ready;
}

// Decides whether the Pickup row is shown; infoRowsOf() turns to the estimate when this is false.
// A pickup time before the order's creation is refused, but a creation time that cannot be read
// does not block it.
bool hasMeaningfulPickupTime(const Orders& o) {
  if (o.orderType != u"time") return false;
  const QDateTime pickup = QDateTime::fromString(o.pickupTime.value_or(QString()).trimmed(), Qt::ISODateWithMs);
  if (!pickup.isValid()) return false;
  const QDateTime created = QDateTime::fromString(o.createdAt.value_or(QString()).trimmed(), Qt::ISODateWithMs);
  return !created.isValid() || pickup >= created;
}

// Tries the name in the current language, then the neutral name, then the other language. A
// product with no name at all gives an empty string, which itemRowsOf() replaces with a dash; a
// line without a product gives the dash right here.
QString detailsItemName(const orders::Items& item) {
  if (!item.product) return QStringLiteral("—");
  const Products& p = *item.product;
  QString name = (I18n::instance().isArabic() ? p.nameAr : p.nameEn).value_or(QString()).trimmed();
  if (name.isEmpty()) name = p.name.value_or(QString()).trimmed();
  if (name.isEmpty()) name = (I18n::instance().isArabic() ? p.nameEn : p.nameAr).value_or(QString()).trimmed();
  return name;
}

// What the line was sold as beyond its product: the variant's size and
// colour, and a weighed line's weight in its price unit ("0.500 kg").
QString detailsSoldAs(const orders::Items& item, bool arabic) {
  QStringList parts;
  if (item.variant.is_object())
    for (const char* key : {"size", "color"})
      if (const std::optional<QString> v = modeljson::trimmedText(item.variant, key); v && !v->isEmpty()) parts << *v;
  // A weight of zero or less counts as no weight, so the row does not show "0.000".
  if (item.weight && *item.weight > Decimal(0)) {
    QString unit;
    // The unit is trimmed and lower-cased before it is looked up. Without a product it stays
    // empty, and the weight is still shown.
    if (item.product) unit = item.product->weighing.get().priceUnit.value_or(QString()).trimmed().toLower();
    parts << item.weight->toFixed(3) + QLatin1Char(' ') + weightUnitLabel(unit, arabic);
  }
  // A large red item of half a kilo reads "L · Red · 0.500 kg". With no part at all the result is
  // empty and the caller adds no separator.
  return parts.join(QStringLiteral(" · "));
}

}  // namespace

// ---- Kitchen copy ----

QString KitchenCopyRuns::keyOf(const Orders& order) {
  // An order without an id is known by its order number. The key should be taken once and used for
  // both begin() and end(), since a fuller copy of the same order could yield another one.
  const QString id = order.id.value_or(QString());
  return id.isEmpty() ? order.orderNo() : id;
}

// Claims the key, or returns false when a copy for it is already running. Whoever gets true must
// call end() with the same key, or later copies of that order would be refused.
bool KitchenCopyRuns::begin(const QString& key) {
  if (running_.contains(key)) return false;
  running_.insert(key);
  return true;
}

// The language and the time come in as arguments, so the same order at the same moment gives the
// same job key. The function only reads the order; printing and notices are left to
// printKitchenCopy().
KitchenCopyTicket kitchenCopyTicketOf(const Orders& order, bool arabic, qint64 nowMs) {
  const auto words = [arabic](const char* key) { return translateArabicOrEnglish(arabic, QString::fromLatin1(key)); };
  KitchenCopyTicket t;
  t.arabic = arabic;
  t.orderNo = order.orderNo();
  t.notes = order.notes.value_or(QString());
  const QString id = order.id.value_or(QString());
  // Id "ab12" at 1700000000000 gives "copy:ab12:1700000000000". The time sets two copies of one
  // order apart, so a later copy does not carry the key of an earlier one. An order without an id
  // gets no key here.
  if (!id.isEmpty()) t.jobKey = QStringLiteral("copy:%1:%2").arg(id).arg(nowMs);
  t.orderTypeLabel = translateOrderType(order.orderType);
  t.header = words("kitchenCopy.header");
  if (const QString table = detailsTrimmed(order.tableQrCode); !table.isEmpty())
    t.infoLines << words("kitchenCopy.table") + QStringLiteral(": ") + table;
  if (const QString pickup = detailsTrimmed(order.pickupTime); !pickup.isEmpty())
    t.infoLines << words("kitchenCopy.pickup") + QStringLiteral(": ") +
                       formatOrderTimestamp(pickup, arabic ? QStringLiteral("ar") : QStringLiteral("en"));
  // At most one packing hint is added, and a type in none of these groups gets none.
  if (order.orderType == u"delivery") t.infoLines << words("kitchenCopy.packDelivery");
  else if (detailsStatusIn(order.orderType, {"take_away", "retail", "pickup"})) t.infoLines << words("kitchenCopy.packTakeaway");
  else if (detailsStatusIn(order.orderType, {"table", "dine_in", "qr_code"})) t.infoLines << words("kitchenCopy.serveTable");
  // A hint whose translation is blank would print as an empty line, so it is dropped. The table
  // and pickup lines cannot be blank, as they carry a value already checked.
  t.infoLines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
  if (!order.items) return t;
  for (const auto& item : *order.items) {
    // The kitchen should not cook these lines from the copy. When they are the only ones, the
    // ticket ends up with no lines, and printKitchenCopy() reports that there is nothing to print.
    if (detailsStatusIn(item.itemStatus, {"canceled", "rejected"}) || item.kitchenState == u"held") continue;
    KitchenCopyLine line;
    // A line without a quantity counts as one piece.
    line.quantity = item.quantity.value_or(1);
    QStringList name;
    if (item.product) {
      const Products& p = *item.product;
      // Same order of names as in detailsItemName(), but the language comes from the argument and
      // not from the current setting.
      QString n = (arabic ? p.nameAr : p.nameEn).value_or(QString()).trimmed();
      if (n.isEmpty()) n = p.name.value_or(QString()).trimmed();
      if (n.isEmpty()) n = (arabic ? p.nameEn : p.nameAr).value_or(QString()).trimmed();
      if (!n.isEmpty()) name << n;
      line.allergens = p.lists.get().allergens;
    }
    // The weight joins the name without a unit, as in "Rice · 0.750". If no name was found, the
    // weight stands alone.
    if (item.weight) name << item.weight->toFixed(3);
    line.name = name.join(QStringLiteral(" · "));
    line.options = item.optionsLabel(arabic).trimmed();
    line.note = item.note.value_or(QString());
    line.productId = item.productId;
    t.lines.push_back(std::move(line));
  }
  return t;
}

// ---- Amounts and texts ----

Decimal orderDetailsTaxAmount(const Orders& o) {
  // An amount stored on the order is used as it is; the two calculations below serve only orders
  // without one.
  if (o.taxAmount) return *o.taxAmount;
  const Decimal zero(0);
  if (!o.taxRate) {
    // With no rate to apply, the tax is what the other figures leave over. As total = subtotal -
    // discount + tax, a total of 104, a subtotal of 100 and a discount of 10 give 104 - 100 + 10 =
    // 14. A negative remainder becomes zero.
    const Decimal d = o.totalPrice.value_or(zero) - o.subTotal.value_or(zero) + o.discount.value_or(zero);
    return d > zero ? d : zero;
  }
  // The rate is a percentage of the whole subtotal: 14 on 50 gives 7. The discount plays no part
  // in this branch.
  const Decimal d = o.subTotal.value_or(zero) * *o.taxRate / Decimal(100);
  return d > zero ? d : zero;
}

// Takes the first amount that is present, from the line's own total down to the product's price. A
// zero that is present counts and ends the search. The product's price is text, and one that does
// not parse gives zero.
Decimal orderItemLineTotal(const orders::Items& item) {
  if (item.totalPrice) return *item.totalPrice;
  if (item.subTotal) return *item.subTotal;
  if (item.price) return *item.price;
  const QString text = item.product ? item.product->price.value_or(QStringLiteral("0")) : QStringLiteral("0");
  return Decimal::parse(text).value_or(Decimal(0));
}

QString orderDetailsTitle(const Orders& order) {
  // U+2066 and U+2069 open and close a left-to-right isolate. They keep the "#" in front of the
  // number when the title is laid out right to left in Arabic.
  return translate(QStringLiteral("Order Details")) + QStringLiteral(" \u2066#") + order.orderNo() + QStringLiteral("\u2069");
}

// ---- The dialog ----

OrderDetailsDialog::OrderDetailsDialog(OrderDetailsDialogParts parts, Orders order, bool embedded, QObject* parent)
    : QObject(parent),
      parts_(parts),
      state_(std::make_unique<OrderDetailsDialogState>(QPointer<OrdersListCubit>(&parts.list), parts.entry, parts.stamps)),
      embedded_(embedded),
      info_([](const DetailsInfoRow& r) { return r.key; },
            {{"kind", [](const DetailsInfoRow& r) { return QVariant(r.kind); }},
             {"label", [](const DetailsInfoRow& r) { return QVariant(r.label); }},
             {"value", [](const DetailsInfoRow& r) { return QVariant(r.value); }}}),
      items_([](const DetailsItemRow& r) { return r.key; },
             {{"name", [](const DetailsItemRow& r) { return QVariant(r.name); }},
              {"subtitle", [](const DetailsItemRow& r) { return QVariant(r.subtitle); }},
              {"total", [](const DetailsItemRow& r) { return QVariant(r.total); }},
              {"photo", [](const DetailsItemRow& r) { return QVariant(r.photo); }}}),
      courses_([](const DetailsCourseRow& r) { return QString::number(r.course); },
               {{"course", [](const DetailsCourseRow& r) { return QVariant(r.course); }},
                {"label", [](const DetailsCourseRow& r) { return QVariant(r.label); }},
                {"held", [](const DetailsCourseRow& r) { return QVariant(r.held); }}}),
      tools_(detailsBarKey, detailsBarRoles()),
      more_(detailsBarKey, detailsBarRoles()) {
  // The sheets exist before signals are connected, because the list handler below asks editSheets_
  // whether a sheet is open.
  refundSheets_ = new RefundSheets(this);
  editSheets_ = new EditItemsSheets(this);
  splitSheets_ = new SplitSheets(parts_.http, this);
  // Connected before start(), so a change the state reports while starting already reaches
  // rebuild().
  connect(state_.get(), &OrderDetailsDialogState::changed, this, &OrderDetailsDialog::rebuild);
  // A newer copy of the order in the list (which the change feed keeps)
  // reaches the dialog, also after an action of its own gave it a copy:
  // another till may have paid or changed the order since. Only while the
  // cashier edits the lines is the working copy kept.
  connect(&parts_.list, &OrdersListCubit::stateChanged, this, [this] {
    const Orders* listed = parts_.list.state().orderById(orderId());
    // An order that is not in the list leaves the dialog with the copy it has.
    if (!listed) return;
    if (own_) {
      // With a working copy, a list change counts only if its row is newer by the stamps. Other
      // list changes, such as those caused by the dialog's own patch, leave the copy in place.
      if (editSheets_->sheet() || !newerThanOwn(*listed)) return;
      // Dropped before receive(), because shown() prefers own_: a rebuild set off by the new copy
      // would otherwise still draw the old one.
      own_.reset();
    }
    state_->receive(*listed);
  });
  state_->start(std::move(order));
  // Fills the models and the bar once even when start() reports no change.
  rebuild();
}

OrderDetailsDialog::~OrderDetailsDialog() = default;

// The reference points into own_ or into the state, and either can be replaced. Code that waits
// takes a copy of the order first instead of holding this reference across the wait.
const Orders& OrderDetailsDialog::shown() const { return own_ ? *own_ : state_->shown(); }

// The special cases come before the plain status: a failed payment or a pending approval says more
// than the status label would, and the failed payment wins if both hold.
QString OrderDetailsDialog::statusText() const {
  const Orders& o = shown();
  if (o.canceledForFailedPayment()) return detailsWords("اتلغى — الدفع ما تمش", "Cancelled — payment failed");
  if (o.needsApproval()) return translate(QStringLiteral("Awaiting approval"));
  return orderStatusLabel(o.status.value_or(QString()));
}

// Follows the raw status alone. The special cases in statusText() change the wording, not the
// variant.
QString OrderDetailsDialog::statusVariant() const {
  return appBadgeVariantName(orderStatusBadgeVariant(shown().status.value_or(QString())));
}

QString OrderDetailsDialog::typeIcon() const { return orderTypeIcon(shown().orderType); }

QString OrderDetailsDialog::itemsTitle() const {
  const Orders& o = shown();
  // Counts lines, not pieces: two lines of three pieces each give "Items (2)". With no lines the
  // brackets are left out.
  const std::size_t n = o.items ? o.items->size() : 0;
  const QString items = translate(QStringLiteral("Items"));
  return n == 0 ? items : items + QStringLiteral(" (") + QString::number(n) + QStringLiteral(")");
}

bool OrderDetailsDialog::coursesShown() const {
  const Orders& o = shown();
  // A finished or cancelled order has no course left to hold or fire. A missing status is not in
  // this list, so such an order can still show its courses.
  if (detailsStatusIn(o.status, {"completed", "served", "delivered", "canceled", "cancelled", "voided", "refunded", "rejected"}))
    return false;
  return courses_.rowCount() > 0 && parts_.ports.coursesShown();
}

// Words the note chosen by orderActionsBar() in the last rebuild(). An empty text means there is
// nothing to tell.
QString OrderDetailsDialog::barNote() const {
  switch (bar_.note) {
    case OrderBar::Note::loading: return detailsWords("بنحمّل الطلب…", "Loading the order…");
    case OrderBar::Note::loadFailed: return detailsWords("مش قادر أحمّل الطلب — حاول تاني", "Couldn't load the order — try again");
    case OrderBar::Note::printOnly:
      return detailsWords("مفيش نت — الطباعة بس لحد ما الطلب يتحمّل", "Offline — printing only until the order loads");
    case OrderBar::Note::none: break;
  }
  return QString();
}

QString OrderDetailsDialog::money(const Decimal& amount) const {
  const QString code = parts_.ports.currencyCode();
  const int decimals = AppCurrency::decimalsForCode(code);
  // Rounds to the currency's own number of decimals before formatting, with halves going away from
  // zero: at two decimals 2.345 becomes 2.35 and -2.345 becomes -2.35.
  return amount.roundHalfAwayFromZero(decimals).toFixed(decimals) + QLatin1Char(' ') + currencyLabel(code, I18n::instance().isArabic());
}

// Puts all cards into one flat list: a row of kind "card" starts a card, and the rows up to the
// next such row belong to it. The running number restarts with each card, so a row added to
// "order" leaves the "payment" keys as they were.
std::vector<DetailsInfoRow> OrderDetailsDialog::infoRowsOf(const Orders& o) const {
  const bool arabic = I18n::instance().isArabic();
  const QString dash = QStringLiteral("—");
  std::vector<DetailsInfoRow> rows;
  int n = 0;
  QString card = QStringLiteral("order");
  rows.push_back(detailsRow(card, n, "card", translate(QStringLiteral("Order information"))));
  rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Type")), translateOrderType(o.orderType)));
  if (o.needsApproval()) rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Awaiting approval")), dash));
  if (const QString a = detailsTrimmed(o.deliveryAddress); !a.isEmpty())
    rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Delivery address")), a));
  // Both values are needed to name a place. Five decimals put it within about a metre.
  if (o.deliveryLat && o.deliveryLng)
    rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Coordinates")),
                              QString::number(*o.deliveryLat, 'f', 5) + QStringLiteral(", ") + QString::number(*o.deliveryLng, 'f', 5)));
  rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Created")), detailsTime(o.saleAt())));
  rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Updated")), detailsTime(o.updatedAt)));
  // A usable pickup time wins over the estimate, so at most one of the two rows appears.
  if (hasMeaningfulPickupTime(o)) {
    rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Pickup")), detailsTime(o.pickupTime)));
  } else if (const auto ready = saneReadyEstimate(o)) {
    // The formatter takes text, so the estimate goes through UTC: its ISO form then ends in Z and
    // still names the same instant. Qt writes a local time in that form without an offset.
    rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Ready around (estimate)")),
                              formatOrderTimestamp(ready->toUTC().toString(Qt::ISODate), detailsLocale())));
  }

  card = QStringLiteral("customer");
  n = 0;
  rows.push_back(detailsRow(card, n, "card", translate(QStringLiteral("Customer information"))));
  // Takes the field as a pointer to member, so the three rows below share one rule: no customer,
  // no value and a blank value all show the dash.
  const auto customerText = [&](const std::optional<QString> orders::Customer::*field) {
    const QString v = o.customer ? detailsTrimmed((*o.customer).*field) : QString();
    return v.isEmpty() ? dash : v;
  };
  rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Name")), customerText(&orders::Customer::name)));
  rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Phone")), customerText(&orders::Customer::phone)));
  rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Email")), customerText(&orders::Customer::email)));

  card = QStringLiteral("payment");
  n = 0;
  const Decimal zero(0);
  rows.push_back(detailsRow(card, n, "card", translate(QStringLiteral("Payment information"))));
  rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Method")),
                            o.payment ? paymentMethodLabel(arabic, *o.payment) : dash));
  rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Payment status")),
                            paymentBadgeLabel(o.paymentStatus.value_or(QString()))));
  if (o.awaitingPaymentConfirmation())
    rows.push_back(detailsRow(card, n, "warning",
                              detailsWords("الطلب لسه ما اتدفعش — مش هينفع يتقبل أو يطلع مع سواق قبل ما الدفع يتأكد. لو الدفع "
                                           "الأونلاين فشل، الطلب هيتلغى لوحده.",
                                           "This order is not paid yet — it cannot be accepted or sent with a driver until the "
                                           "payment is confirmed. A failed online payment cancels it on its own.")));
  if (o.refundedTotal > zero)
    rows.push_back(detailsRow(card, n, "row", detailsWords("اترجّع للعميل", "Refunded to customer"),
                              QStringLiteral("- ") + money(o.refundedTotal)));
  // These two reason codes have wording here; a cancel for another reason gets no row.
  if (o.status == u"canceled" && (o.cancelReasonCode == u"payment_failed" || o.cancelReasonCode == u"refund_due"))
    rows.push_back(detailsRow(card, n, "row", detailsWords("سبب الإلغاء", "Cancel reason"),
                              o.cancelReasonCode == u"payment_failed"
                                  ? detailsWords("الدفع الأونلاين ما تمش (فشل أو خلص وقته) — الطلب اتلغى لوحده",
                                                 "The online payment failed or expired — the order was cancelled automatically")
                                  : detailsWords("فلوس مستحقة للعميل", "Money owed to the customer")));
  rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Subtotal (Before Tax)")), money(o.subTotal.value_or(zero))));
  if (o.discount && *o.discount != zero)
    rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Discount")), QStringLiteral("- ") + money(*o.discount)));
  const Decimal tax = orderDetailsTaxAmount(o);
  // Either the separate tax lines or the single amount is listed, not both, so the same tax does
  // not appear twice.
  if (TaxLine::shouldSplit(o.taxLines, tax)) {
    for (const TaxLine& line : o.taxLines)
      rows.push_back(detailsRow(card, n, "row", line.labelWithRate(arabic), QStringLiteral("+ ") + money(line.amount)));
  } else {
    if (o.taxRate && *o.taxRate != zero)
      rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Tax Rate")),
                                o.taxRate->roundHalfAwayFromZero(2).toFixed(2) + QStringLiteral(" %")));
    rows.push_back(detailsRow(card, n, "row", translate(QStringLiteral("Tax Amount")), QStringLiteral("+ ") + money(tax)));
  }
  rows.push_back(detailsRow(card, n, "divider", QString()));
  // The order's own total, not a sum of the rows above.
  rows.push_back(detailsRow(card, n, "total", translate(QStringLiteral("Grand Total")), money(o.totalPrice.value_or(zero))));

  // Blank notes leave out the whole card, heading included.
  if (const QString notes = detailsTrimmed(o.notes); !notes.isEmpty()) {
    card = QStringLiteral("notes");
    n = 0;
    rows.push_back(detailsRow(card, n, "card", translate(QStringLiteral("Order notes"))));
    rows.push_back(detailsRow(card, n, "note", notes));
  }
  card = QStringLiteral("timeline");
  n = 0;
  rows.push_back(detailsRow(card, n, "card", translate(QStringLiteral("Order timeline"))));
  rows.push_back(detailsRow(card, n, "event", translate(QStringLiteral("orderDetails.placed")), detailsTime(o.saleAt())));
  // Pairs the current status with the time of the last update. A later update that leaves the
  // status alone still moves this time.
  rows.push_back(detailsRow(card, n, "event", orderStatusLabel(o.status.value_or(QString())), detailsTime(o.updatedAt)));
  return rows;
}

std::vector<DetailsItemRow> OrderDetailsDialog::itemRowsOf(const Orders& o) const {
  std::vector<DetailsItemRow> rows;
  if (!o.items) return rows;
  int position = 0;
  for (const auto& item : *o.items) {
    DetailsItemRow row;
    // The position keeps keys unique when ids are missing or repeated: two lines without an id
    // become "#0" and "#1".
    row.key = item.id.value_or(QString()) + QLatin1Char('#') + QString::number(position++);
    row.name = detailsItemName(item);
    if (row.name.isEmpty()) row.name = QStringLiteral("—");
    const QString note = item.note.value_or(QString()).trimmed();
    QString rest;
    if (item.itemStatus == u"rejected")
      rest = QStringLiteral("⚠ ") + translate(QStringLiteral("Kitchen cannot make this line"));
    else if (detailsStatusIn(item.itemStatus, {"preparing", "ready"}))
      rest = translate(QStringLiteral("In kitchen"));
    // Joined piece by piece, so that an absent part leaves no stray separator.
    if (!note.isEmpty()) rest = rest.isEmpty() ? note : rest + QStringLiteral(" · ") + note;
    // The size and weight say which line this is, so they come before the
    // kitchen's word and the note.
    const QString soldAs = detailsSoldAs(item, I18n::instance().isArabic());
    if (!soldAs.isEmpty()) rest = rest.isEmpty() ? soldAs : soldAs + QStringLiteral(" · ") + rest;
    const QString label = item.lineLabelAr.value_or(QString()).trimmed();
    // The label goes in front of everything else. A full subtitle runs label, size and weight, the
    // kitchen's word, note; without a label it could read "L · In kitchen · no salt".
    row.subtitle = label.isEmpty() ? rest : (rest.isEmpty() ? label : label + QStringLiteral(" · ") + rest);
    row.total = money(orderItemLineTotal(item));
    if (item.product) row.photo = item.product->photo.value_or(QString());
    rows.push_back(std::move(row));
  }
  return rows;
}

// Recomputes everything from shown(), and does nothing once the dialog is closed. changed() comes
// last, so whoever reads the bar and the models on that signal sees them all from the same order.
void OrderDetailsDialog::rebuild() {
  if (!open_) return;
  const Orders& o = shown();
  OrderBarInputs in;
  in.order = o;
  in.loadFailed = state_->fullCopyFailed();
  in.printOnly = state_->olderCopy();
  in.kitchenOrTablesModule = parts_.ports.kitchenOrTablesModule();
  in.kitchenCopyButtonOn = state_->kitchenCopyButton();
  in.kitchen = parts_.ports.kitchenScreens();
  in.kitchenCopyBusy = kitchenCopyBusy_;
  in.mayCreateOrders = parts_.ports.userHolds(QStringLiteral("order_create"));
  in.mayRefund = parts_.ports.userHolds(QStringLiteral("payment_create"));
  in.hasLastRefund = lastRefund_.has_value();
  // The list may know another payment status than the copy shown here, so the bar receives both.
  // cancel() does the same for its decision.
  if (const Orders* listed = parts_.list.state().orderById(orderId())) in.listedPaymentStatus = listed->paymentStatus;
  bar_ = orderActionsBar(in);
  info_.replace(infoRowsOf(o));
  items_.replace(itemRowsOf(o));
  std::vector<std::optional<qint64>> lineCourses;
  if (o.items)
    for (const auto& item : *o.items) lineCourses.push_back(item.course);
  std::vector<DetailsCourseRow> courseRows;
  // A course is marked as held when the order's heldCourses contains it; toggleCourse() replaces
  // that list after a change.
  for (const int c : OrderCourseRepo::coursesOf(lineCourses))
    courseRows.push_back({c, translateNamed(QStringLiteral("courses.label"), {{QStringLiteral("n"), QString::number(c)}}),
                          std::find(o.heldCourses.begin(), o.heldCourses.end(), c) != o.heldCourses.end()});
  courses_.replace(std::move(courseRows));
  // The index counts within its own row and starts at 0 for both. toolFromView() and
  // moreFromView() use it to find the entry in bar_ again.
  const auto barRows = [](const std::vector<OrderBarEntry>& entries) {
    std::vector<DetailsBarRow> rows;
    int i = 0;
    for (const auto& e : entries) rows.push_back({e.key, e.label, e.icon, e.chef, e.enabled, e.danger, i++});
    return rows;
  };
  tools_.replace(barRows(bar_.tools));
  more_.replace(barRows(bar_.more));
  emit changed();
}

// Without a working copy, without stamps or for another order the answer is false, and the copy in
// use stays.
bool OrderDetailsDialog::newerThanOwn(const Orders& listed) const {
  return own_ && listed.id == own_->id && parts_.stamps && parts_.stamps->isNewer(listed.updatedAt, own_->updatedAt);
}

void OrderDetailsDialog::adopt(Orders order) {
  // Keep the sale time of an order captured offline when the back end's copy lacks it.
  const Orders& was = shown();
  // The ids are compared so that the sale time of one order is not carried over to another.
  if ((!order.capturedAt || order.capturedAt->isEmpty()) && order.id == was.id) order.capturedAt = was.capturedAt;
  // Only now, because was may refer to own_ itself and has to be read before it is overwritten.
  own_ = std::move(order);
  rebuild();
}

void OrderDetailsDialog::retry() {
  if (!open_) return;
  state_->retryFullCopy();
  // Called at once, so the bar reflects the new attempt without waiting for its end.
  rebuild();
}

void OrderDetailsDialog::close() {
  if (!open_) return;
  // Cleared first: a rebuild() set off by the dismissals below then returns at once, and a second
  // close() does not emit closed() again. An action still waiting finds the flag down and leaves
  // out its notice.
  open_ = false;
  state_->dismiss();
  refundSheets_->dismissAll();
  editSheets_->dismissAll();
  splitSheets_->dismissAll();
  emit closed();
}

// ---- Actions ----

void OrderDetailsDialog::primaryFromView() {
  // The flag is read from the bar as it is now, since a rebuild may have turned the action off
  // after the view was drawn.
  if (!bar_.primary.enabled) return;
  // The task is not awaited. QCoro starts a task at once, so the action runs up to its first wait
  // here and goes on by itself afterwards.
  run(bar_.primary.action);
}

void OrderDetailsDialog::toolFromView(int index) {
  // The index comes from the view and may belong to an earlier bar. The range tests stand first,
  // so the vector is read only at a valid position.
  if (index < 0 || index >= int(bar_.tools.size()) || !bar_.tools[std::size_t(index)].enabled) return;
  run(bar_.tools[std::size_t(index)].action);
}

void OrderDetailsDialog::moreFromView(int index) {
  if (index < 0 || index >= int(bar_.more.size()) || !bar_.more[std::size_t(index)].enabled) return;
  run(bar_.more[std::size_t(index)].action);
}

void OrderDetailsDialog::courseFromView(int course, bool hold) { toggleCourse(course, hold); }

// The callers in the view drop the task, so an exception leaving it would reach nobody; the
// catch-all below reports it instead.
QCoro::Task<void> OrderDetailsDialog::run(OrderBarAction action) {
  QPointer<OrderDetailsDialog> self(this);
  try {
    switch (action) {
      case OrderBarAction::approve: co_await approve(); break;
      case OrderBarAction::complete: co_await complete(); break;
      case OrderBarAction::cancel: co_await cancel(); break;
      case OrderBarAction::print:
      case OrderBarAction::printReceipt: {
        OrderDetailsDialogPorts& ports = parts_.ports;
        co_await ports.reprintReceipt(shown());
        break;
      }
      case OrderBarAction::kitchenCopy: co_await printKitchenCopy(); break;
      case OrderBarAction::refund: co_await refund(); break;
      case OrderBarAction::reprintRefund:
        if (lastRefund_) {
          OrderDetailsDialogPorts& ports = parts_.ports;
          // Copied into the coroutine, as lastRefund_ goes away with the dialog while the print
          // may still be running.
          const RefundReceipt again = *lastRefund_;
          co_await ports.printRefundReceipt(again);
        }
        break;
      case OrderBarAction::edit: co_await editItems(); break;
      case OrderBarAction::splitByItems: co_await splitByItems(); break;
      case OrderBarAction::collect: co_await collect(); break;
    }
  } catch (...) {
    reportCaught(u"an action of the order details dialog");
  }
}

QCoro::Task<void> OrderDetailsDialog::approve() {
  QPointer<OrderDetailsDialog> self(this);
  AcceptOrderSheetHost& sheet = parts_.acceptSheet;
  const bool decided = co_await sheet.show(shown());
  // A sheet dismissed without a decision leaves the dialog open. After a decision there is nothing
  // more to do here, provided the dialog still exists.
  if (decided && self) self->close();
}

QCoro::Task<void> OrderDetailsDialog::complete() {
  // cancel() uses the same flag, so an order cannot be completed and cancelled from this dialog at
  // the same time.
  if (acting_) co_return;
  acting_ = true;
  QPointer<OrderDetailsDialog> self(this);
  // A copy, because the list may replace the order on show while the call is running.
  const Orders o = shown();
  QPointer<OrderActionCubit> actions(&parts_.ports.orderActions());
  const bool ok = co_await actions->completeOrder(o.id.value_or(QString()), o.status.value_or(QString()),
                                                  o.orderType.value_or(QString()), o.paymentStatus);
  if (!self) co_return;
  acting_ = false;
  // If the dialog was closed in the meantime, the result is not patched into the list from here
  // and no notice appears.
  if (self->open_) self->applyActionResult(ok, OrderActionType::complete);
}

// There are two ways through: the cashier gives a reason and the order is cancelled directly, or a
// manager approves. The first passes into the second when the direct attempt comes back asking for
// a supervisor, and the reason already given is kept.
QCoro::Task<void> OrderDetailsDialog::cancel() {
  if (acting_) co_return;
  acting_ = true;
  QPointer<OrderDetailsDialog> self(this);
  const Orders o = shown();
  const QString id = o.id.value_or(QString());
  std::optional<QString> listed;
  if (const Orders* row = parts_.list.state().orderById(id)) listed = row->paymentStatus;
  QPointer<OrderActionCubit> actions(&parts_.ports.orderActions());
  bool withManager = cancelNeedsManager(o, listed);
  // The reason the cashier gives goes to the audit trail; one asked of a
  // manager later is taken from their approval instead.
  std::optional<QString> reason;
  if (!withManager) {
    ReasonRequest ask;
    ask.title = translate(QStringLiteral("Cancel Order"));
    ask.message = translate(QStringLiteral("voDialog.cancelOrderMessage"));
    ask.confirmLabel = translate(QStringLiteral("Cancel Order"));
    ask.icon = QStringLiteral("cancel");
    ask.tone = VoTone::danger;
    ask.confirmKey = QStringLiteral("order.cancelConfirm");
    // Held by a shared pointer of its own, so the presenter lives until the question is answered.
    const std::shared_ptr<VoDialogPresenter> dialogs = parts_.ports.dialogs();
    std::optional<VoReasonResult> given;
    if (dialogs) given = co_await dialogs->askReason(std::move(ask));
    if (!self) co_return;
    // A dismissed question, a missing presenter, a closed dialog or a vanished cubit ends the
    // cancel. acting_ has to be released on the way out, or no further complete or cancel could
    // start.
    if (!given || !open_ || !actions) {
      acting_ = false;
      co_return;
    }
    reason = given->auditText();
    const bool ok = co_await actions->cancelOrder(id, *reason);
    if (!self) co_return;
    if (!open_) {
      acting_ = false;
      co_return;
    }
    // Only a failure that asks for a supervisor goes on to the approval. Success and other
    // failures are settled here.
    if (ok || !actions || !actions->state().needsSupervisor) {
      acting_ = false;
      applyActionResult(ok, OrderActionType::cancel);
      co_return;
    }
    // Clears the refused attempt, so that its supervisor flag and message do not mix with the next
    // one.
    actions->reset();
    withManager = true;
  }
  ManagerApprovalRequest request;
  request.title = translate(QStringLiteral("Cancel Order"));
  request.message = translate(QStringLiteral("approval.cancelMessage"));
  request.permission = QStringLiteral("order_void");
  // A reason the cashier gave already is the one sent; the manager is asked
  // for one only when there is none.
  request.requireReason = !reason;
  request.showRestock = true;
  // Run by the approval prompt with what the manager entered: no text means the cancel went
  // through, a text says why it did not. It uses its captures again after the wait, and as a local
  // of cancel() it stays alive while ask() is awaited.
  const auto verify = [actions, id, reason](ManagerApprovalResult approval) -> QCoro::Task<std::optional<QString>> {
    if (!actions) co_return translate(QStringLiteral("Something went wrong"));
    // Chosen before the await: a conditional's temporary inside the awaited
    // call is one the compiler's coroutines mishandle.
    QString why = reason ? *reason : approval.auditReason();
    const bool ok = co_await actions->cancelOrder(id, std::move(why), approval.pin, approval.approverId,
                                                  approval.restock);
    if (ok) co_return std::nullopt;
    if (!actions) co_return translate(QStringLiteral("Something went wrong"));
    // Read before reset(), which clears the state it comes from.
    const QString message = actions->state().message;
    actions->reset();
    co_return message.isEmpty() ? translate(QStringLiteral("Something went wrong")) : message;
  };
  ManagerApprovalPrompt& approvals = parts_.approvals;
  const bool approved = co_await approvals.ask(std::move(request), verify);
  if (!self) co_return;
  acting_ = false;
  // The cancel itself already happened inside verify, so success is passed straight on. On success
  // verify leaves the cubit's state alone, because applyActionResult() still reads the new status
  // and message from it.
  if (approved && open_) applyActionResult(true, OrderActionType::cancel);
}

// Must run while the cubit still holds the result of the action just finished. A failure gives a
// notice and changes nothing in the order; a success is written to the list and to the working
// copy, so both show it without a reload.
void OrderDetailsDialog::applyActionResult(bool ok, OrderActionType type, const QString& doneText) {
  OrderActionCubit& actions = parts_.ports.orderActions();
  // A copy, as both paths reset the cubit and the message is still needed.
  const OrderActionState st = actions.state();
  if (!ok) {
    const QString message = st.message.isEmpty() ? translate(QStringLiteral("Something went wrong")) : st.message;
    parts_.ports.notice(message, int(NoticeKind::error));
    actions.reset();
    return;
  }
  const Orders& o = shown();
  const QString id = o.id.value_or(QString());
  const std::optional<QString> approvedAt =
      type == OrderActionType::approve ? std::optional<QString>(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))
                                       : o.approvedAt;
  // The status from the action wins, then the one on show, and "placed" stands in if there is
  // neither.
  const QString status = st.newStatus.value_or(o.status.value_or(QStringLiteral("placed")));
  const std::optional<QString> cancelOutcome =
      type == OrderActionType::cancel ? actions.lastCancelPaymentStatus() : std::nullopt;
  std::optional<QString> paymentStatus = o.paymentStatus;
  // A refund or a completion sets the payment status by its type. For a cancel the reported
  // outcome is used, and without one the old status stays.
  if (type == OrderActionType::refund) paymentStatus = QStringLiteral("refunded");
  else if (type == OrderActionType::complete) paymentStatus = completedPaymentStatus(o.paymentStatus);
  else if (cancelOutcome) paymentStatus = cancelOutcome;
  OrderLocalPatch patch;
  patch.paymentStatus = paymentStatus;
  patch.approvedAt = approvedAt;
  parts_.list.patchOrderLocally(id, status, patch);
  Orders::Changes changes;
  changes.status = status;
  changes.paymentStatus = paymentStatus;
  changes.approvedAt = approvedAt;
  // newerThanOwn() compares list rows with this time. With an older stamp, a row from before the
  // action could count as newer and undo the change on screen.
  changes.updatedAt = parts_.stamps ? parts_.stamps->freshest(id, o.updatedAt) : o.updatedAt;
  if (type == OrderActionType::complete) changes.awaitingPayment = false;
  const QString message = st.message;
  actions.reset();
  adopt(o.copyWith(changes));
  const QString done = doneText.isEmpty() ? translate(QStringLiteral("orderDetails.done")) : doneText;
  // The cancel worked, but money is still owed to the customer, so the notice is a warning. A
  // message from the action goes before the general text in both cases.
  if (cancelOutcome == u"refund_due") parts_.ports.notice(message.isEmpty() ? done : message, int(NoticeKind::warning));
  else parts_.ports.notice(message.isEmpty() ? done : message, int(NoticeKind::success));
}

QCoro::Task<void> OrderDetailsDialog::toggleCourse(int course, bool hold) {
  const QString id = orderId();
  // Zero means that no course is busy, so one change runs at a time whichever course it concerns.
  // An order without an id cannot be addressed.
  if (id.isEmpty() || busyCourse_ != 0) co_return;
  QPointer<OrderDetailsDialog> self(this);
  busyCourse_ = course;
  // Only the busy mark has changed, so the signal is enough and the models need no rebuild.
  emit changed();
  const Result<std::vector<int>> r = co_await OrderCourseRepo::apply(parts_.http, id, course, hold);
  if (!self) co_return;
  busyCourse_ = 0;
  if (!open_) co_return;
  if (r.ok()) {
    Orders copy = shown();
    // The answer is the full list of held courses and replaces the old one, instead of adding or
    // removing a single course.
    copy.heldCourses = r.value();
    adopt(std::move(copy));
    parts_.ports.notice(translateNamed(hold ? QStringLiteral("courses.heldDone") : QStringLiteral("courses.firedDone"),
                                       {{QStringLiteral("n"), QString::number(course)}}),
                        int(NoticeKind::success));
  } else {
    parts_.ports.notice(AppNotice::messageFor(r.failure()), int(NoticeKind::error));
    // adopt() signals the change on success; here the cleared busy mark has to be announced
    // separately.
    emit changed();
  }
}

// Two guards work together: kitchenCopyBusy_ belongs to this dialog, while the shared runs are
// keyed by order and also stop a copy started elsewhere through them.
QCoro::Task<void> OrderDetailsDialog::printKitchenCopy() {
  if (kitchenCopyBusy_) co_return;
  QPointer<OrderDetailsDialog> self(this);
  kitchenCopyBusy_ = true;
  rebuild();
  Orders order = shown();
  // Taken before the first wait, so the code after the print does not go through the dialog, which
  // may be gone by then.
  KitchenCopyRuns& runs = parts_.kitchenRuns;
  OrderDetailsDialogPorts& ports = parts_.ports;
  // A slim order is first exchanged for a full copy through completeOrder(), which has nothing to
  // do with completing the sale. If the result is still slim, the load failed and nothing is
  // printed.
  if (order.isSlim) {
    QPointer<OrdersListCubit> list(&parts_.list);
    order = co_await completeOrder(list, parts_.entry, std::move(order));
    if (!self) co_return;
    if (order.isSlim) {
      ports.notice(detailsWords("مش قادر أحمّل الطلب — حاول تاني", "Couldn't load the order — try again"), int(NoticeKind::warning));
      kitchenCopyBusy_ = false;
      rebuild();
      co_return;
    }
  }
  const QString key = KitchenCopyRuns::keyOf(order);
  const bool arabic = I18n::instance().isArabic();
  KitchenCopyTicket ticket = kitchenCopyTicketOf(order, arabic, Clock::now().toMSecsSinceEpoch());
  // The empty ticket is reported only when no copy of this order is running. If one is, both
  // branches are passed over without a notice.
  if (!runs.running(key) && ticket.lines.empty()) {
    ports.notice(detailsWords("مفيش أصناف تتطبع للمطبخ", "Nothing to print for the kitchen"), int(NoticeKind::info));
  } else if (runs.begin(key)) {
    ports.notice(detailsWords("بنطبع تذكرة المطبخ…", "Printing the kitchen ticket…"), int(NoticeKind::info));
    // Starts as failed, so a print that throws is reported like one that did not work.
    KitchenCopyOutcome outcome = KitchenCopyOutcome::failed;
    try {
      outcome = co_await ports.printKitchenCopy(std::move(ticket));
    } catch (...) {
      reportCaught(u"a kitchen copy of an order");
    }
    // Stands after the catch and before the dialog is tested, so the key is released after an
    // exception and also when the dialog is gone.
    runs.end(key);
    // The paper exists whether or not the dialog is still open, so the mark does not depend on it.
    if (outcome == KitchenCopyOutcome::printed && !order.id.value_or(QString()).isEmpty())
      ports.markPaperPrinted(*order.id);
    if (self && self->open_) {
      if (outcome == KitchenCopyOutcome::printed)
        ports.notice(translate(QStringLiteral("kitchenCopy.printed")), int(NoticeKind::success));
      else if (outcome == KitchenCopyOutcome::queued)
        ports.showQueuedNotice();
      else
        ports.notice(translate(QStringLiteral("kitchenPrint.failed")), int(NoticeKind::error));
    }
  }
  if (!self) co_return;
  kitchenCopyBusy_ = false;
  rebuild();
}

// ---- The host ----

OrderDetailsDialog* OrderDetailsDialogHost::show(Orders order) {
  // The earlier dialog is deleted without close(), so it emits no closed() here. deleteLater()
  // waits for the event loop, which lets a handler of that dialog finish first.
  if (current_) current_->deleteLater();
  auto* dialog = new OrderDetailsDialog(parts_, std::move(order), false, this);
  connect(dialog, &OrderDetailsDialog::closed, this, [this, dialog] {
    // A dialog that has been replaced can still close before it is deleted, and must not clear the
    // newer one.
    if (current_ != dialog) return;
    current_ = nullptr;
    emit currentChanged();
    // The signal is sent from inside the dialog's own close(), so deleting it directly would pull
    // the object away under a running method.
    dialog->deleteLater();
  });
  current_ = dialog;
  emit currentChanged();
  return dialog;
}

OrderDetailsDialog* OrderDetailsDialogHost::embed(Orders order, QObject* parent) {
  auto* dialog = new OrderDetailsDialog(parts_, std::move(order), true, parent);
  // The parent given by the caller owns an embedded dialog, and the host only watches it. Pointers
  // to destroyed dialogs are dropped here, so the list does not grow with each one ever embedded.
  std::erase_if(embedded_, [](const QPointer<OrderDetailsDialog>& d) { return d.isNull(); });
  embedded_.emplace_back(dialog);
  return dialog;
}

void OrderDetailsDialogHost::closeCurrent() {
  // current_ is cleared by the handler set up in show(), once close() emits closed().
  if (current_) current_->close();
}

void OrderDetailsDialogHost::kitchenPresenceChanged() {
  if (current_) current_->kitchenPresenceChanged();
  // Dialogs destroyed since the last embed() are still listed as null pointers, hence the test.
  for (const QPointer<OrderDetailsDialog>& d : embedded_)
    if (d) d->kitchenPresenceChanged();
}

}  // namespace vel
