/*
 * Decides which caller may finish a paid order and runs what follows a settled payment.
 * `afterSettle` claims the order, kicks the drawer for cash, starts one shared read of the order
 * and opens the success view from hints and local data without waiting for that read. Background
 * coroutines use the read's result to print the receipt and to update the view's ids through
 * `PaidSuccessLive`. `claimOrder` serves other flows and shares the list of completed orders, so
 * an order on it is refused by both routes.
 */
#include "features/checkout/domain/payment_completion.h"

#include <QCoroTask>

#include <QtCore/QStringList>

#include <algorithm>

#include "core/async/async.h"
#include "core/currency/app_currency.h"
#include "core/currency/minor_units.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"

namespace vel {

namespace {

using SettledRead = detail::SharedOutcome<std::optional<SettledOrder>>;

// The dash is what checkout shows for a missing order number, so it counts as blank.
bool completionUsable(const std::optional<QString>& text)
{
  if (!text) return false;
  const QString t = text->trimmed();
  return !t.isEmpty() && t != QStringLiteral("—");
}

// Up to `tries` reads of `kReadTimeoutMs` each; the first answer ends it.
QCoro::Task<std::optional<SettledOrder>> readSettledOrder(std::shared_ptr<CompletionPorts> ports, QString orderId,
                                                          int tries)
{
  for (int i = 0; i < tries && ports->contextMounted(); ++i) {
    try {
      std::optional<std::optional<SettledOrder>> got =
          co_await withTimeout(ports->readOrder(orderId), PaymentCompletion::kReadTimeoutMs);
      // An empty `got` is a timeout and an empty `*got` an answer without an order; both lead to
      // the next try, as an exception does.
      if (got && *got) co_return std::optional<SettledOrder>(**got);
    } catch (...) {
      reportCaught(u"payment completion: reading the paid order");
    }
  }
  co_return std::nullopt;
}

QCoro::Task<void> autoPrintWhenRead(std::shared_ptr<CompletionPorts> ports, std::shared_ptr<SettledRead> read,
                                    std::shared_ptr<PaidSuccessLive> live, QString key, QString label)
{
  co_await read->wait();
  if (!read->value || !*read->value || !ports->contextMounted()) co_return;
  // Set before printing starts, so a press of the view's print button from here on counts as a
  // reprint.
  live->setPrinting(true);
  try {
    co_await ports->printReceipt((*read->value)->record, key, label, false, true);
  } catch (...) {
    // The print service tells the cashier itself.
  }
}

QCoro::Task<void> followRead(std::shared_ptr<SettledRead> read, std::shared_ptr<PaidSuccessLive> live)
{
  co_await read->wait();
  if (!read->value || !*read->value) co_return;
  const SettledOrder& order = **read->value;
  // Starts from the ids now shown, so a field the read order leaves blank keeps its earlier value.
  PaidSuccessIds next = live->ids();
  if (!order.target.trimmed().isEmpty()) next.target = order.target.trimmed();
  if (!order.orderNumber.trimmed().isEmpty()) next.orderNumber = order.orderNumber.trimmed();
  live->set(next);
}

// The success view's print button: the shared read, else two reads more.
QCoro::Task<void> printFromView(std::shared_ptr<CompletionPorts> ports, std::shared_ptr<SettledRead> read,
                                std::shared_ptr<PaidSuccessLive> live, QString orderId, QString key, QString label)
{
  co_await read->wait();
  std::optional<SettledOrder> order = read->value ? *read->value : std::nullopt;
  if (!order) order = co_await readSettledOrder(ports, orderId, 2);
  if (!order || !ports->contextMounted()) co_return;
  // Read before the flag is set, so the first print is no reprint unless the automatic one came
  // before it.
  const bool reprint = live->printing();
  live->setPrinting(true);
  try {
    co_await ports->printReceipt(order->record, key, label, reprint, false);
  } catch (...) {
  }
}

}  // namespace

PaymentCompletion::PaymentCompletion(std::shared_ptr<CompletionPorts> ports) : ports_(std::move(ports)) {}

bool PaymentCompletion::claim(const QString& key)
{
  const qint64 now = Clock::nowMs();
  for (auto it = claims_.begin(); it != claims_.end();) {
    // Expired claims are dropped on every call; one exactly `kClaimMs` old still blocks. A refused
    // claim does not renew the stored time.
    if (now - it->second > kClaimMs) it = claims_.erase(it);
    else ++it;
  }
  if (claims_.count(key)) return false;
  claims_[key] = now;
  return true;
}

bool PaymentCompletion::wasCompleted(const QString& orderId) const
{
  return std::find(completed_.begin(), completed_.end(), orderId) != completed_.end();
}

void PaymentCompletion::noteCompleted(const QString& orderId)
{
  if (orderId.isEmpty() || wasCompleted(orderId)) return;
  // Only the latest `kCompletedOrders` ids are kept; the oldest leave first.
  completed_.push_back(orderId);
  while (completed_.size() > std::size_t(kCompletedOrders)) completed_.pop_front();
}

bool PaymentCompletion::claimOrder(const QString& orderId)
{
  if (wasCompleted(orderId)) return false;
  // The completed list is bounded by count and the claim by age, so an order pushed off the list
  // is still refused while its claim is fresh.
  if (!claim(QStringLiteral("order:") + orderId)) return false;
  noteCompleted(orderId);
  return true;
}

Decimal PaymentCompletion::settledTotal(const std::vector<TenderModel>& tenders, const Decimal& change,
                                       const std::optional<Decimal>& totalOverride)
{
  if (totalOverride) return *totalOverride > Decimal(0) ? *totalOverride : Decimal(0);
  Decimal paid;
  for (const auto& t : tenders)
    if (t.amount > Decimal(0) && t.status != TenderStatus::declined && t.status != TenderStatus::voided) paid += t.amount;
  // Tenders of 30 and 40 with change of 10 give 60; a declined 20 adds nothing.
  const Decimal total = paid - (change > Decimal(0) ? change : Decimal(0));
  return total > Decimal(0) ? total : Decimal(0);
}

QString PaymentCompletion::receiptPrintKey(const QString& orderId) { return orderId; }

std::optional<QString> PaymentCompletion::tenderLabel(const std::vector<TenderModel>& tenders, bool isArabic,
                                                      const QString& currencyCode)
{
  std::vector<std::pair<TenderMethod, Decimal>> sums;
  for (const auto& t : tenders) {
    if (t.amount <= Decimal(0) || t.status == TenderStatus::declined || t.status == TenderStatus::voided) continue;
    auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == t.method; });
    if (it == sums.end()) sums.emplace_back(t.method, t.amount);
    else it->second += t.amount;
  }
  const auto label = [isArabic](TenderMethod m) {
    return TenderModel::uiLabel(m, isArabic, [](const QString& key) { return translate(key); });
  };
  if (sums.empty()) return std::nullopt;
  // One method gives its name alone. Cash 20, card 30 and cash 5 give two parts, 25 and 30, in
  // order of first appearance.
  if (sums.size() == 1) return label(sums.front().first);
  QStringList parts;
  const int places = MinorUnits::exponentFor(currencyCode);
  for (const auto& [method, sum] : sums)
    parts << label(method) + QLatin1Char(' ') + sum.toFixed(places) + QLatin1Char(' ') + currencyLabel(currencyCode, isArabic);
  return parts.join(QStringLiteral(" + "));
}

QCoro::Task<void> PaymentCompletion::afterSettle(AfterSettleRequest request)
{
  const std::shared_ptr<CompletionPorts> ports = ports_;
  if (!ports->contextMounted()) co_return;
  const QString orderId = request.orderId.trimmed();
  if (wasCompleted(orderId)) co_return;
  // `noteCompleted` ignores a blank id, so for such a sale only this timed key, made with the
  // total, stops a repeat.
  if (!claim(QStringLiteral("settle:") + orderId + QLatin1Char(':') + request.total.toFixed(2))) co_return;
  // Noted before the first await, so another route to the same order is refused while this one is
  // suspended.
  noteCompleted(orderId);

  if (request.hasCash) {
    try {
      ports->kickDrawer();
    } catch (...) {
      reportCaught(u"payment completion: the drawer");
    }
  }
  auto read = std::make_shared<SettledRead>();
  // Started but not awaited: the view need not wait for it, and the automatic print, the id update
  // and the print button share its one result.
  detail::settleInto(readSettledOrder(ports, orderId, 2), read);

  // Hints win over local ids, and a target still blank later falls back to the order type.
  // `followRead` may then replace either with the order's own values.
  PaidSuccessIds ids;
  if (completionUsable(request.orderNoHint)) ids.orderNumber = request.orderNoHint->trimmed();
  if (completionUsable(request.targetHint)) ids.target = request.targetHint->trimmed();
  if (ids.orderNumber.isEmpty() || ids.target.isEmpty()) {
    try {
      const PaidSuccessIds local = ports->localIds(orderId);
      if (ids.orderNumber.isEmpty() && completionUsable(local.orderNumber)) ids.orderNumber = local.orderNumber.trimmed();
      if (ids.target.isEmpty() && completionUsable(local.target)) ids.target = local.target.trimmed();
    } catch (...) {
    }
  }

  const bool arabic = ports->isArabic();
  QString cartOrderType;
  try {
    // Without a cart answer for this order, neither the table nor the order context is touched.
    if (const auto cart = ports->cartContinues(orderId)) {
      cartOrderType = cart->first;
      ports->freeTable(arabic, orderId, cart->second);
      ports->resetOrderContext();
    }
  } catch (...) {
    reportCaught(u"payment completion: the cart and table");
  }

  const QString currency = ports->currencyCode();
  const QString label =
      tenderLabel(request.tenders, arabic, currency).value_or(translate(QStringLiteral("splitPay.methodLabel")));
  bool automatic = false;
  try {
    automatic = co_await ports->autoPrints();
  } catch (...) {
    // Failing to learn the setting counts as no automatic print; the view can still be shown.
    automatic = false;
  }
  if (!ports->contextMounted()) co_return;

  if (ids.target.isEmpty() && !cartOrderType.isEmpty()) ids.target = ports->translateOrderType(cartOrderType);
  auto live = std::make_shared<PaidSuccessLive>(ids);
  const QString key = receiptPrintKey(orderId);
  if (automatic) autoPrintWhenRead(ports, read, live, key, label);
  followRead(read, live);

  PaidSuccessRequest view;
  // Less than a hundredth is no change to hand back.
  const Decimal tiny = Decimal::parse("0.009").value_or(Decimal(0));
  if (request.change > tiny) {
    view.change = request.change;
    // A total of 45 with change of 5 gives 50 paid.
    view.paidAmount = request.total + request.change;
  }
  view.total = request.total;
  view.currencyCode = currency;
  view.payMethodLabel = label;
  view.target = ids.target;
  view.orderNumber = ids.orderNumber;
  view.liveIds = live;
  view.reprint = [ports, read, live, orderId, key, label] { printFromView(ports, read, live, orderId, key, label); };
  co_await ports->showPaidSuccess(std::move(view));
}

}  // namespace vel
