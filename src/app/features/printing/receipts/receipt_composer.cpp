/*
 * Builds the ReceiptData of a receipt from one of three sources: an order list row, a placed
 * order's details or a cart sold offline. Each path awaits the store header first, because the
 * effective QR mode depends on its country and VAT number. Lines and money follow, and then the QR
 * text, which needs the total and the VAT. The e-invoice step runs after that, since it may
 * replace or drop the code. The static helpers at the end hold the rules for discounts, tax,
 * buyer, phone and order number.
 */
#include "features/printing/receipts/receipt_composer.h"

#include <QtCore/QDateTime>
#include <QCoroTask>

#include <utility>

#include "core/scale/weight_unit_label.h"
#include "core/models/model_fields.h"
#include "core/utils/json_readers.h"
#include "features/sale/invoice_controller.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/data/models/place_order.h"
#include "features/printing/models/receipt_legal_policy.h"
#include "features/printing/models/zatca_qr.h"

namespace vel {

namespace {

using ComposerJson = nlohmann::ordered_json;

// The part of a receipt that depends on the store, branch and user, not on the order. phase2 and
// arabicStoreName are not printed from here: they steer the e-invoice note and the seller name in
// the ZATCA code.
struct ComposerStoreHeader {
  bool phase2 = false;
  std::optional<QString> storeName;
  std::optional<QString> arabicStoreName;
  std::optional<QString> branchName;
  std::optional<QString> address;
  std::optional<QString> phone;
  std::optional<QString> vatNumber;
  std::optional<QString> crNumber;
  std::optional<QString> countryCode;
  std::optional<QString> cashierName;
  std::optional<QByteArray> logoBytes;
  QString productSite;
};

// The first present value; a present but empty one is kept.
std::optional<QString> composerFirst(std::initializer_list<const std::optional<QString>*> values) {
  for (const std::optional<QString>* v : values)
    if (*v) return v->value();
  return std::nullopt;
}

// Keeps a blank value as a present empty string, where composerNonBlank turns it into nullopt.
std::optional<QString> composerTrimmed(const std::optional<QString>& v) {
  if (!v) return std::nullopt;
  return v->trimmed();
}

std::optional<QString> composerNonBlank(const std::optional<QString>& v) {
  if (!v || v->trimmed().isEmpty()) return std::nullopt;
  return v->trimmed();
}

// The table a dine-in order was served at, by the name the guests read on
// it; its code only when the order names no table.
std::optional<QString> composerTableLabel(const std::optional<QString>& name, const std::optional<QString>& code) {
  if (const std::optional<QString> n = composerNonBlank(name)) return n;
  return composerNonBlank(code);
}

// Catches the word "null" sent as text, in any case and with spaces around it, so that it does not
// print as a phone or registration number.
bool composerIsNullWord(const QString& t) { return t.trimmed().compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0; }

std::optional<QString> composerJsonText(const ComposerJson& j, std::string_view key) {
  return coerceString(jsonField(j, key));
}

std::optional<QString> composerPickName(bool arabic, const std::optional<QString>& ar, const std::optional<QString>& plain,
                                        const std::optional<QString>& en) {
  // The plain name stands between the two languages, so it is preferred to a name in the language
  // that was not asked for.
  return arabic ? composerFirst({&ar, &plain, &en}) : composerFirst({&en, &plain, &ar});
}

// The branch the till works in: the preferred id, else the user's; the only
// branch when none matches.
std::optional<ComposerJson> composerActiveBranch(const std::optional<LoginModel>& session,
                                                 const std::optional<QString>& preferredId) {
  if (!session || !session->branches || session->branches->empty()) return std::nullopt;
  // A preferred id shuts out the user's own branch even when it matches nothing. With preferred
  // "7" and branches "3" and "5" the result is nullopt, whatever the user's branch is.
  std::optional<QString> wanted = preferredId;
  if (!wanted && session->user) wanted = session->user->branchId;
  for (const ComposerJson& b : *session->branches) {
    const std::optional<QString> id = composerJsonText(b, "id");
    if (wanted && id && *id == *wanted) return b;
  }
  if (session->branches->size() == 1) return session->branches->front();
  return std::nullopt;
}

// Gathers the header without letting a lookup stop the receipt: a session or logo that throws
// costs only the fields it would have filled. The sources come in as a shared_ptr by value, so the
// coroutine keeps them alive while it is suspended.
QCoro::Task<ComposerStoreHeader> composerHeader(std::shared_ptr<ReceiptComposerSources> sources, bool arabic) {
  ComposerStoreHeader h;
  h.productSite = sources->publicSiteAddress().trimmed();
  std::optional<LoginModel> session;
  try {
    session = sources->session();
  } catch (...) {
    session.reset();
  }
  // Points into the local session, so session must not be reset or assigned again while store is
  // in use.
  const Store* store = session && session->user && session->user->store ? &*session->user->store : nullptr;
  if (store) {
    h.storeName = composerTrimmed(composerPickName(arabic, store->nameAr, store->name, store->nameEn));
    // Takes the Arabic name first whatever the receipt's language, because the ZATCA code is built
    // from this one.
    h.arabicStoreName = composerTrimmed(composerFirst({&store->nameAr, &store->name, &store->nameEn}));
    h.vatNumber = store->taxRegistrationNumber;
    h.address = composerTrimmed(store->address);
    h.countryCode = composerTrimmed(store->country);
    // Both the store's flag and the country are needed; " sa " counts as SA after trimming and
    // upper-casing.
    h.phase2 = store->zatcaPhase2Enabled && store->country &&
               store->country->trimmed().toUpper() == QStringLiteral("SA");
  }
  if (session && session->user) {
    const User& u = *session->user;
    h.cashierName = composerTrimmed(arabic ? composerFirst({&u.nameAr, &u.nameEn}) : composerFirst({&u.nameEn, &u.nameAr}));
  }
  const std::optional<ComposerJson> branch = composerActiveBranch(session, sources->preferredBranchId());
  if (branch) {
    h.branchName = composerNonBlank(composerPickName(arabic, composerJsonText(*branch, "name_ar"),
                                                     composerJsonText(*branch, "name"),
                                                     composerJsonText(*branch, "name_en")));
    const std::optional<QString> cr = composerNonBlank(composerJsonText(*branch, "commercial_registration_number"));
    // A registration number of "0" or "null" counts as none.
    if (cr && *cr != QStringLiteral("0") && !composerIsNullWord(*cr)) h.crNumber = cr;
  }
  // Without a branch a null JSON value is passed, which leaves the store's phone as the candidate.
  h.phone = ReceiptComposer::resolveHeaderPhone(branch ? jsonField(*branch, "phone") : ComposerJson(),
                                                store ? store->phone : std::nullopt);
  try {
    h.logoBytes = co_await sources->loadLogo();
  } catch (...) {
    h.logoBytes.reset();
  }
  co_return h;
}

void composerFillHeader(ReceiptData& r, const ComposerStoreHeader& h) {
  r.storeName = h.storeName;
  r.branchName = h.branchName;
  r.address = h.address;
  r.phone = h.phone;
  r.vatNumber = h.vatNumber;
  r.crNumber = h.crNumber;
  r.logoBytes = h.logoBytes;
  r.countryCode = h.countryCode;
  r.cashierName = h.cashierName;
  r.productSite = h.productSite;
}

// The order's lines in the one item form both order sources share.
std::vector<ReceiptLine> composerOrderLines(const std::vector<placed::Items>& items, bool arabic) {
  std::vector<ReceiptLine> out;
  for (const placed::Items& it : items) {
    ReceiptLine l;
    const std::optional<QString> ar = it.product ? it.product->nameAr : std::nullopt;
    const std::optional<QString> en = it.product ? it.product->nameEn : std::nullopt;
    const std::optional<QString> plain = it.product ? it.product->name : std::nullopt;
    // Here the other language comes before the plain name, unlike composerPickName. A line with no
    // name in any form prints a dash.
    const std::optional<QString> name = arabic ? composerFirst({&ar, &en, &plain}) : composerFirst({&en, &ar, &plain});
    l.name = name ? name->trimmed() : QStringLiteral("—");
    // The second name is kept only when it differs from the first. With just a plain name "Tea",
    // both picks give "Tea" and altName stays unset.
    const std::optional<QString> alt = arabic ? composerFirst({&en, &plain}) : composerFirst({&ar, &plain});
    if (alt && !alt->trimmed().isEmpty() && alt->trimmed() != l.name) l.altName = alt->trimmed();
    l.quantity = int(it.quantity.value_or(1));
    l.lineTotal = it.totalPrice ? *it.totalPrice : it.subTotal ? *it.subTotal : it.price ? *it.price : Decimal();
    // Without a sent price the line total is shared over the quantity: 30 over 4 gives 7.5. A
    // quantity below 1 cannot be a divisor, so the line total then serves as the unit price.
    if (it.price)
      l.unitPrice = *it.price;
    else
      l.unitPrice = l.quantity < 1 ? l.lineTotal : l.lineTotal / Decimal(l.quantity);
    // The weight goes in first, so it leads the options; a missing or zero weight adds nothing.
    if (it.weight && *it.weight > Decimal()) l.options << ReceiptComposer::weightText(it.weightUnit, arabic, *it.weight);
    // The size and colour the line was sold in, then its options and
    // add-ons, as the cashier chose them; the page prints them only when the
    // store asks for options under items.
    if (it.variant.is_object())
      for (const char* key : {"size", "color"})
        if (const std::optional<QString> v = modeljson::trimmedText(it.variant, key); v && !v->isEmpty()) l.options << *v;
    for (const orders::ChosenOption& o : it.options)
      if (const QString label = o.label(arabic); !label.isEmpty()) l.options << label;
    out.push_back(std::move(l));
  }
  return out;
}

// Builds the lines of an unsent cart, whose prices are text. price is read as the total of the
// whole line; when it does not parse, initialPrice times the quantity is used, so "4.50" with
// quantity 2 gives 9.00. If neither parses the line total is zero.
std::vector<ReceiptLine> composerCartLines(const std::vector<SelectOrderProductModel>& lines, bool arabic) {
  std::vector<ReceiptLine> out;
  for (const SelectOrderProductModel& c : lines) {
    ReceiptLine l;
    if (const std::optional<Decimal> total = Decimal::parse(c.price.trimmed()))
      l.lineTotal = *total;
    else
      l.lineTotal = Decimal::parse(c.initialPrice.trimmed()).value_or(Decimal()) * Decimal(c.quantity);
    l.quantity = int(c.quantity);
    // The cart line's unit price is derived from its total, with the same guard against a quantity
    // below 1 as in composerOrderLines.
    l.unitPrice = l.quantity < 1 ? l.lineTotal : l.lineTotal / Decimal(l.quantity);
    l.name = c.name;
    if (c.weight && *c.weight > Decimal()) l.options << ReceiptComposer::weightText(c.weightUnit, arabic, *c.weight);
    const QString note = c.wireNote();
    if (!note.isEmpty()) l.note = note;
    out.push_back(std::move(l));
  }
  return out;
}

// What the code needs to know of the sale. total and vat must be the figures already set on the
// receipt, so that the code and the print agree.
struct ComposerQrInput {
  ReceiptQrMode mode = ReceiptQrMode::landing;
  std::optional<QString> orderId;
  std::optional<QDateTime> time;
  Decimal total;
  Decimal vat;
};

// Makes the text for the QR code, or nullopt when there is none to print; landing mode falls
// through to that last return. The parameters are taken by value because a reference could dangle
// while the coroutine is suspended.
QCoro::Task<std::optional<QString>> composerQrText(std::shared_ptr<ReceiptComposerSources> sources,
                                                   ComposerStoreHeader h, ComposerQrInput in) {
  if (in.mode == ReceiptQrMode::order) {
    const QString id = in.orderId ? in.orderId->trimmed() : QString();
    // An offline sale has no server id, so order mode ends here for it.
    if (id.isEmpty()) co_return std::nullopt;
    std::optional<QString> link;
    try {
      link = co_await sources->receiptLink(id);
    } catch (...) {
      link.reset();
    }
    if (link && !link->trimmed().isEmpty()) co_return link->trimmed();
    // When the link lookup throws or gives blank text, the address is put together here: id "42"
    // yields the public site address followed by /o/42.
    co_return sources->publicSiteAddress() + QStringLiteral("/o/") + id;
  }
  if (in.mode == ReceiptQrMode::zatca) {
    const std::optional<QString> seller = h.arabicStoreName ? h.arabicStoreName : h.storeName;
    // This test has to come before the build below, which dereferences vatNumber and so depends on
    // isEligible turning down a missing one.
    if (!seller || seller->trimmed().isEmpty() || !ZatcaQr::isEligible(h.countryCode, h.vatNumber))
      co_return std::nullopt;
    // Uses the receipt's own time, and the present time only when the order gave none that could
    // be read.
    co_return ZatcaQr::build(in.total, *seller, in.time ? *in.time : sources->now(), h.vatNumber->trimmed(), in.vat);
  }
  co_return std::nullopt;
}

// The server's e-invoice state of an order: its code replaces ours, and a
// note says while the invoice is still on its way.
void composerApplyOrderPhase2(ReceiptData& r, const ComposerStoreHeader& h, ReceiptQrMode mode, bool arabic,
                              const std::optional<ComposerJson>& phase2) {
  if (!h.phase2) return;
  // A missing or malformed state becomes an empty object. It then reads as "no server code yet",
  // and the note below is set.
  const ComposerJson obj = phase2 && phase2->is_object() ? *phase2 : ComposerJson::object();
  const QString serverQr = composerJsonText(obj, "qr").value_or(QString()).trimmed();
  // Only the presence of the server's pending note matters; the receipt prints its own wording in
  // its own language.
  const bool pending = !composerJsonText(obj, "pending_note_ar").value_or(QString()).trimmed().isEmpty();
  // The server's code is used in ZATCA mode alone, while the note appears in every mode. A code
  // together with a pending note gives both.
  if (mode == ReceiptQrMode::zatca && !serverQr.isEmpty()) r.qrPayload = serverQr;
  if (serverQr.isEmpty() || pending)
    r.eInvoiceNote = arabic ? QStringLiteral("هتتبعت لـ ZATCA") : QStringLiteral("Being sent to ZATCA");
}

// Drops the zeros a fixed number of places leaves behind: 15.000 becomes "15" and 7.500 becomes
// "7.5". The test for a point keeps a whole number such as "100" from being cut to "1".
QString composerRateText(const Decimal& rate, int places) {
  QString t = rate.toFixed(places);
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  return t;
}

// Converts the list row's items by writing them to JSON and reading them back as placed items, so
// that composerOrderLines serves both sources. A field that either side leaves out of its JSON
// does not reach the receipt.
std::vector<placed::Items> composerPlacedItemsOf(const Orders& order) {
  std::vector<placed::Items> out;
  if (!order.items) return out;
  for (const orders::Items& it : *order.items) out.push_back(placed::Items::fromJson(it.toJson()));
  return out;
}

// A server order's money as the receipt shows it. The order list's row and
// the placed order's details carry these fields under the same names.
template <typename ServerOrder>
void composerFillOrderTotals(ReceiptData& r, const ServerOrder& order, bool arabic) {
  // Amounts the server did not send count as zero.
  r.subtotal = order.subTotal.value_or(Decimal());
  r.discount = order.discount.value_or(Decimal());
  // The order's discount goes along as the figure the single lines must add up to.
  r.discountLines = ReceiptComposer::discountLinesFor(order.discountLines, arabic, order.discount);
  r.vatRate = order.taxRate.value_or(Decimal());
  // Has to be set before the tax lines, which are checked against this amount.
  r.vatAmount = ReceiptComposer::computeTaxAmount(order.discount, order.subTotal, order.taxAmount, order.taxRate,
                                                  order.totalPrice);
  r.taxLines = ReceiptComposer::taxLinesFor(order.taxLines, r.vatAmount, arabic);
  r.grandTotal = order.totalPrice.value_or(Decimal());
}

// The e-invoice state, buyer and card slips of a server order; its code is
// made first (the e-invoice state may replace it).
template <typename ServerOrder>
void composerFillOrderExtras(ReceiptData& r, ReceiptComposerSources& sources, const ComposerStoreHeader& h,
                             ReceiptQrMode mode, bool arabic, const ServerOrder& order) {
  // Must run after qrPayload has been set, because it overwrites it; the other way round our own
  // code would replace the server's.
  composerApplyOrderPhase2(r, h, mode, arabic, order.zatcaPhase2);
  r.buyerLines = ReceiptComposer::buyerLinesFrom(order.buyer, arabic);
  r.cardLines = sources.cardLines(order.id.value_or(QString()), arabic, order.cardPayments);
}

}  // namespace

// The three from... coroutines read sources_ again after an await, so the composer must outlive
// every call in progress.
ReceiptComposer::ReceiptComposer(std::shared_ptr<ReceiptComposerSources> sources) : sources_(std::move(sources)) {}

QCoro::Task<ReceiptData> ReceiptComposer::fromOrdersListRow(QString currency, bool arabic, bool isReprint, Orders order,
                                                            QString orderTypeLabel, std::optional<QString> paymentMethod,
                                                            std::optional<QString> paymentStatusLabel,
                                                            ReceiptQrMode qrMode) {
  const ComposerStoreHeader h = co_await composerHeader(sources_, arabic);
  // The requested mode is only a wish: the policy may change it for the store's country and VAT
  // number. From here on mode is used, not qrMode.
  const ReceiptQrMode mode = ReceiptLegalPolicy::effectiveQrMode(qrMode, h.countryCode, h.vatNumber);
  ReceiptData r;
  composerFillHeader(r, h);
  r.orderNo = order.orderNo();
  r.offlineSlipNo = order.offlineSlipNo;
  r.orderTypeLabel = orderTypeLabel;
  if (const std::optional<QString> at = order.saleAt()) {
    // The sale time is wrapped as a JSON string to go through the shared date reader. Text that
    // cannot be read leaves dateTime unset.
    if (const std::optional<QDateTime> t = coerceDateTime(ComposerJson(at->toStdString()))) r.dateTime = t->toLocalTime();
  }
  r.tableLabel = composerTableLabel(order.tableName, order.tableQrCode);
  r.badgerNumber = order.badgerNumber;
  if (order.customer) {
    r.customerName = order.customer->name;
    r.customerPhone = order.customer->phone;
  }
  r.deliveryAddress = order.deliveryAddress;
  r.deliveryInstructions = formatDeliveryInstructions(order.deliveryInstructions, arabic);
  r.pickupCode = order.pickupCode;
  r.paymentNotes = order.paymentNotes;
  r.lines = composerOrderLines(composerPlacedItemsOf(order), arabic);
  r.currency = currency;
  composerFillOrderTotals(r, order, arabic);
  r.paymentMethod = paymentMethod;
  r.paymentStatusLabel = paymentStatusLabel;
  // Built only now because grandTotal and vatAmount come from composerFillOrderTotals above.
  ComposerQrInput qr{mode, order.id, r.dateTime, r.grandTotal, r.vatAmount};
  r.qrPayload = co_await composerQrText(sources_, h, qr);
  composerFillOrderExtras(r, *sources_, h, mode, arabic, order);
  r.isReprint = isReprint;
  co_return r;
}

QCoro::Task<ReceiptData> ReceiptComposer::fromOrderDetails(QString currency, bool arabic, Data order,
                                                           QString orderTypeLabel, std::optional<QString> paymentMethod,
                                                           ReceiptQrMode qrMode, PlacedReceiptExtras extras) {
  const ComposerStoreHeader h = co_await composerHeader(sources_, arabic);
  const ReceiptQrMode mode = ReceiptLegalPolicy::effectiveQrMode(qrMode, h.countryCode, h.vatNumber);
  ReceiptData r;
  composerFillHeader(r, h);
  r.orderNo = order.orderNo();
  r.offlineSlipNo = order.offlineSlipNo;
  r.orderTypeLabel = orderTypeLabel;
  // The time of composing, unlike the list row, which shows the order's own sale time. The ZATCA
  // code below carries this same time.
  r.dateTime = sources_->now().toLocalTime();
  r.tableLabel = composerTableLabel(order.tableName, order.tableQrCode);
  r.badgerNumber = order.badgerNumber;
  r.customerName = order.customerName;
  r.paymentNotes = order.paymentNotes;
  r.lines = composerOrderLines(order.items.value_or(std::vector<placed::Items>()), arabic);
  r.currency = currency;
  composerFillOrderTotals(r, order, arabic);
  r.paymentMethod = paymentMethod;
  // What only the caller knows about the payment. The list row path sets no paid amount or change.
  r.paymentStatusLabel = extras.paymentStatusLabel;
  r.paidAmount = extras.paidAmount;
  r.changeDue = extras.changeDue;
  ComposerQrInput qr{mode, order.id, r.dateTime, r.grandTotal, r.vatAmount};
  r.qrPayload = co_await composerQrText(sources_, h, qr);
  composerFillOrderExtras(r, *sources_, h, mode, arabic, order);
  r.isReprint = extras.isReprint;
  co_return r;
}

// Composes a slip for a sale the server has not seen: the order number comes from the client's id
// and the money from the till's own totals. The QR step gets no order id, and the e-invoice note
// is worded for a till without a connection.
QCoro::Task<ReceiptData> ReceiptComposer::fromOfflineCart(OfflineCartReceipt cart) {
  const bool arabic = cart.arabic;
  const ComposerStoreHeader h = co_await composerHeader(sources_, arabic);
  const ReceiptQrMode mode = ReceiptLegalPolicy::effectiveQrMode(cart.qrMode, h.countryCode, h.vatNumber);
  ReceiptData r;
  composerFillHeader(r, h);
  r.orderNo = offlineOrderNo(cart.clientOrderId);
  r.orderTypeLabel = cart.orderTypeLabel;
  r.dateTime = sources_->now().toLocalTime();
  r.badgerNumber = cart.callNumber;
  r.paymentNotes = cart.paymentNotes;
  r.lines = composerCartLines(cart.lines, arabic);
  r.currency = cart.currency;
  r.discountLines = cart.discountLines;
  r.deliveryFeeLabel = arabic ? QStringLiteral("رسوم التوصيل") : QStringLiteral("Delivery fee");
  if (cart.totals) {
    const OfflineSlipTotals& t = *cart.totals;
    r.subtotal = t.subtotal;
    r.discount = t.discount;
    r.serviceCharge = t.serviceCharge;
    r.vatRate = t.vatRate;
    r.vatAmount = t.vatAmount;
    r.grandTotal = t.total;
    // A negative fee is shown as zero.
    r.deliveryFee = t.deliveryFee > Decimal() ? t.deliveryFee : Decimal();
    r.taxLines = taxLinesFor(t.taxLines, t.vatAmount, arabic);
    // When the tax is not split but the prices already contain it, one line says so. A rate of 15
    // gives "VAT included (15%)"; a zero rate leaves the bracket out.
    if (r.taxLines.empty() && t.vatInclusive && t.vatAmount > Decimal()) {
      QString label = arabic ? QStringLiteral("شامل ضريبة القيمة المضافة") : QStringLiteral("VAT included");
      if (t.vatRate > Decimal()) label += QStringLiteral(" (") + composerRateText(t.vatRate, 3) + QStringLiteral("%)");
      r.taxLines.push_back({label, t.vatAmount});
    }
  } else {
    // Without totals the sum of the lines is the best figure there is. Discount and VAT have not
    // been assigned on this path and still hold their initial values.
    for (const ReceiptLine& l : r.lines) r.subtotal += l.lineTotal;
    r.grandTotal = r.subtotal - r.discount + r.vatAmount;
  }
  r.paymentMethod = cart.paymentMethod;
  r.paidAmount = cart.paidAmount;
  r.changeDue = cart.changeDue;
  ComposerQrInput qr{mode, std::nullopt, r.dateTime, r.grandTotal, r.vatAmount};
  r.qrPayload = co_await composerQrText(sources_, h, qr);
  if (h.phase2) {
    r.eInvoiceNote = arabic ? QStringLiteral("هتتبعت لـ ZATCA أول ما النت يرجع")
                            : QStringLiteral("Will be sent to ZATCA once back online");
    // A phase 2 store takes its code from the server, so offline the one built above is dropped
    // and the note stands in its place. A code of another mode is left alone.
    if (mode == ReceiptQrMode::zatca) r.qrPayload.reset();
  }
  r.buyerLines = cart.buyerLines;
  // Card slips are looked up by the client's order id, with no card payments from a server to pass
  // along.
  r.cardLines = sources_->cardLines(cart.clientOrderId, arabic, {});
  r.isOffline = true;
  co_return r;
}

// Splits the order's discount into named lines, or gives an empty list when the lines do not
// explain the discount. All or nothing: a mismatch drops the delivery lines as well.
std::vector<ReceiptDiscountLine> ReceiptComposer::discountLinesFor(const std::vector<OfferReceiptLine>& lines,
                                                                   bool arabic,
                                                                   const std::optional<Decimal>& orderDiscount) {
  if (lines.empty()) return {};
  std::vector<const OfferReceiptLine*> money, delivery;
  Decimal moneySum;
  for (const OfferReceiptLine& l : lines) {
    // Free items and amounts of zero or less get no line and do not count towards the sum.
    if (!(l.amount > Decimal()) || l.kind == QStringLiteral("free_item")) continue;
    // Free delivery is kept out of moneySum, so it is not compared with the order's discount.
    if (l.kind == QStringLiteral("delivery")) {
      delivery.push_back(&l);
    } else {
      money.push_back(&l);
      moneySum += l.amount;
    }
  }
  // Allows for one cent of rounding. Lines of 5.00 and 3.33 make 8.33: against a discount of 8.34
  // the gap of 0.01 passes, against 8.35 the gap of 0.02 does not. abs() lets the discount arrive
  // with either sign. With delivery lines alone there is nothing to compare.
  if (!money.empty() && (moneySum - orderDiscount.value_or(Decimal()).abs()).abs() >= *Decimal::parse("0.011"))
    return {};
  const auto prefix = [arabic](const QString& kind) {
    if (kind == QStringLiteral("voucher")) return arabic ? QStringLiteral("خصم المكافأة") : QStringLiteral("Reward discount");
    if (kind == QStringLiteral("coupon")) return arabic ? QStringLiteral("خصم الكوبون") : QStringLiteral("Coupon discount");
    if (kind == QStringLiteral("points")) return arabic ? QStringLiteral("خصم النقاط") : QStringLiteral("Points discount");
    if (kind == QStringLiteral("delivery")) return arabic ? QStringLiteral("توصيل مجاني") : QStringLiteral("Free delivery");
    return arabic ? QStringLiteral("خصم العرض") : QStringLiteral("Offer discount");
  };
  std::vector<ReceiptDiscountLine> out;
  // Delivery lines come last, whatever their place in the input; within a group the order is kept.
  for (const auto* group : {&money, &delivery}) {
    for (const OfferReceiptLine* l : *group) {
      const QString p = prefix(l->kind);
      const QString own = l->label(arabic).trimmed();
      // The offer's own label follows the kind, as in "Coupon discount · Summer", unless it is
      // blank or only repeats the kind.
      out.push_back({own.isEmpty() || own == p ? p : p + QStringLiteral(" · ") + own, l->amount});
    }
  }
  return out;
}

std::vector<ReceiptTaxLine> ReceiptComposer::taxLinesFor(const QList<TaxLine>& lines, const Decimal& vatAmount,
                                                         bool arabic) {
  std::vector<ReceiptTaxLine> out;
  // An empty result tells the caller there is no split, which fromOfflineCart uses to add its
  // single VAT line.
  if (!TaxLine::shouldSplit(lines, vatAmount)) return out;
  for (const TaxLine& l : lines) out.push_back({l.labelWithRate(arabic), l.amount});
  return out;
}

QStringList ReceiptComposer::buyerLinesFrom(const std::optional<nlohmann::ordered_json>& buyer, bool arabic) {
  if (!buyer || !buyer->is_object()) return {};
  const QString vat = composerJsonText(*buyer, "vat_number").value_or(QString()).trimmed();
  // The VAT number decides: a buyer with a name and address but no number gives no lines at all.
  if (vat.isEmpty()) return {};
  QStringList address;
  // The order of the keys is the order on the printed address line; blank parts are skipped, so no
  // stray commas appear.
  for (const char* key : {"building_number", "street", "district", "city", "postal_code"}) {
    const QString part = composerJsonText(*buyer, key).value_or(QString()).trimmed();
    if (!part.isEmpty()) address << part;
  }
  QStringList out;
  const QString name = composerJsonText(*buyer, "name").value_or(QString()).trimmed();
  if (!name.isEmpty()) out << name;
  // + binds tighter than <<, so label and number form one list entry.
  out << (arabic ? QStringLiteral("الرقم الضريبي") : QStringLiteral("VAT")) + QStringLiteral(": ") + vat;
  if (!address.isEmpty()) out << address.join(arabic ? QStringLiteral("، ") : QStringLiteral(", "));
  return out;
}

QString ReceiptComposer::weightText(const std::optional<QString>& unit, bool arabic, const Decimal& weight) {
  // Three decimals in every case: 1.25 prints as 1.250 before the unit. Trimming removes the space
  // left when the unit has no label.
  return (weight.toFixed(3) + QLatin1Char(' ') + weightUnitLabel(unit.value_or(QString()), arabic)).trimmed();
}

std::optional<QString> ReceiptComposer::formatDeliveryInstructions(
    const std::optional<nlohmann::ordered_json>& instructions, bool arabic) {
  if (!instructions || !instructions->is_object()) return std::nullopt;
  QStringList parts;
  const ComposerJson& chips = jsonField(*instructions, "chips");
  if (chips.is_array()) {
    for (const ComposerJson& c : chips) {
      // An entry that is not text becomes an empty key. Like an unknown key, it matches no case
      // below and is left out.
      const QString key = c.is_string() ? QString::fromStdString(c.get<std::string>()) : QString();
      if (key == QStringLiteral("leave_at_door")) parts << (arabic ? QStringLiteral("سيبه عند الباب") : QStringLiteral("Leave it at the door"));
      else if (key == QStringLiteral("dont_ring")) parts << (arabic ? QStringLiteral("ما ترنّش الجرس") : QStringLiteral("Don't ring the bell"));
      else if (key == QStringLiteral("call_on_arrival")) parts << (arabic ? QStringLiteral("كلّمني لما توصل") : QStringLiteral("Call on arrival"));
      else if (key == QStringLiteral("leave_with_security")) parts << (arabic ? QStringLiteral("سيبه مع الأمن") : QStringLiteral("Leave it with security"));
    }
  }
  const QString note = composerJsonText(*instructions, "note").value_or(QString()).trimmed();
  // The customer's free text follows the chips, unchanged apart from trimming.
  if (!note.isEmpty()) parts << note;
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" · "));
}

// Finds the VAT from what the server sent: its own amount first, then the rate on the subtotal,
// and with neither the difference between the totals. For subtotal 100, discount 10 and total
// 103.5 that difference is 103.5 - 100 + 10 = 13.5.
Decimal ReceiptComposer::computeTaxAmount(const std::optional<Decimal>& discount, const std::optional<Decimal>& subtotal,
                                          const std::optional<Decimal>& taxAmount,
                                          const std::optional<Decimal>& taxRate, const std::optional<Decimal>& total) {
  Decimal tax;
  if (taxAmount) {
    tax = *taxAmount;
  } else {
    const Decimal sub = subtotal.value_or(Decimal());
    if (!taxRate)
      tax = total.value_or(Decimal()) - sub + discount.value_or(Decimal());
    else
      tax = sub * *taxRate / Decimal(100);
  }
  // The difference can fall below zero, for example when the total is missing and counts as 0; the
  // receipt then shows no tax.
  return tax < Decimal() ? Decimal() : tax;
}

std::optional<QString> ReceiptComposer::resolveHeaderPhone(const nlohmann::ordered_json& branchPhone,
                                                           const std::optional<QString>& storePhone) {
  // The branch's phone wins over the store's; blank text and the word "null" are passed over.
  for (const std::optional<QString>& p : {coerceString(branchPhone), storePhone}) {
    if (!p) continue;
    const QString t = p->trimmed();
    if (!t.isEmpty() && !composerIsNullWord(t)) return t;
  }
  return std::nullopt;
}

// Shortens the client's id to something a person can read out: "3fa85f64-5717" becomes "3FA85F".
// An id that is empty or only dashes gives "OFFLINE".
QString ReceiptComposer::offlineOrderNo(const QString& clientOrderId) {
  QString t = clientOrderId;
  t.remove(QLatin1Char('-'));
  t = t.toUpper().left(6);
  return t.isEmpty() ? QStringLiteral("OFFLINE") : t;
}

OfflineSlipTotals OfflineSlipTotals::fromInvoice(const INVOICEController& invoice) {
  OfflineSlipTotals t;
  const std::optional<AppliedOffers>& applied = invoice.appliedOffers;
  // The offers' subtotal counts only when it is above zero; otherwise the invoice's own is used.
  t.subtotal = applied && applied->subtotal > Decimal() ? applied->subtotal : invoice.subtotal;
  // The offers' total takes the place of the coupon discount, so the two are never added together.
  // The manual discount is added in both cases.
  t.discount = (applied ? applied->discountTotal : invoice.couponDiscount) + invoice.manualDiscount;
  t.serviceCharge = invoice.serviceChargeAmount();
  t.vatRate = invoice.vet();
  t.vatAmount = invoice.calcTotalVat();
  t.taxLines = invoice.cartTaxLines();
  t.vatInclusive = invoice.vatInclusive();
  // An applied offers answer carries no delivery fee of its own.
  t.deliveryFee = invoice.deliveryFee;
  // Taken from the invoice's own calculation and not summed from the fields above, so the slip
  // shows the total the invoice reports.
  t.total = invoice.getTotalPriceWithVetAndDiscount();
  return t;
}

}  // namespace vel
