/*
 * Completes an add to the cart with a prescription and a batch, or takes the add back.
 * checkBatchAfterAdd() hands over to runCheck(), which lets one check run per product and lot, and
 * afterAddSteps() does the asking: prescription first, then batch. CartAddMark holds the cart from
 * before the add, and comparing it by position with the present cart tells which lines the add
 * made or enlarged. The mark must therefore be taken before the add, and lines must keep their
 * places until the check ends.
 */
#include "features/pharmacy/presentation/batch_after_add.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include <algorithm>

#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/pharmacy/data/batch_cache.h"
#include "features/pharmacy/data/pharmacy_repo.h"
#include "features/pharmacy/pharmacy_strings.h"
#include "features/pharmacy/presentation/rx_gate.h"

namespace vel {
namespace {

using AfterAddJson = nlohmann::ordered_json;

// A check started without a screen goes on without one; only a screen that was there at the start
// and has since been destroyed ends it.
bool afterAddViewGone(const QPointer<QQuickItem>& context, bool hadContext) { return hadContext && !context; }

// The steps of one check; the caller keeps the single-flight key and
// swallows what fails.
QCoro::Task<void> afterAddSteps(QPointer<BatchAfterAdd> self, PharmacyCart* cart, RxGate* gate,
                                PharmacyBatchCache* cache, PharmacyDialogs* dialogs, QPointer<QQuickItem> context,
                                QString productName, bool controlled, CartAddMark mark, QString productId,
                                bool requiresPrescription, QString lot)
{
  // Has to be read before the first wait, since afterwards a null context could also mean that the
  // screen was closed.
  const bool hadContext = !context.isNull();
  if (controlled || requiresPrescription) {
    std::optional<AfterAddJson> rx = co_await gate->run(context, productName, controlled, requiresPrescription);
    if (!self || afterAddViewGone(context, hadContext)) co_return;
    // None means cancelled, and the add is undone. An empty object means go on with nothing to
    // attach.
    if (!rx) {
      mark.undo(*cart, productId);
      co_return;
    }
    if (!rx->empty()) mark.attachRx(*cart, productId, *rx);
  }
  const PharmacyBatchCache::SharedBatches batches = co_await cache->batchesFor(productId);
  // A product without batches stays in the cart with no batch id; the picker is not opened for an
  // empty list.
  if (!self || afterAddViewGone(context, hadContext) || !batches || batches->empty()) co_return;
  QString batchId;
  const QString wanted = lot.trimmed();
  // Counted because a lot number need not be unique. With batches L1, L2, L2 a scanned L1 gives
  // one match and is taken silently, while L2 gives two and a lot not listed gives none, so both
  // of those open the picker.
  int matches = 0;
  if (!wanted.isEmpty())
    for (const AfterAddJson& b : *batches)
      if (pharmacyBatchText(b, "batch_number").trimmed() == wanted) {
        ++matches;
        batchId = pharmacyBatchText(b, "id");
      }
  if (matches != 1) {
    std::optional<AfterAddJson> picked = co_await dialogs->pickBatch(context, *batches, productName);
    if (!self || afterAddViewGone(context, hadContext)) co_return;
    if (!picked) {
      mark.undo(*cart, productId);
      co_return;
    }
    batchId = pharmacyBatchText(*picked, "id");
  }
  if (!batchId.isEmpty()) mark.attachBatch(*cart, productId, batchId);
}

}  // namespace

CartAddMark CartAddMark::of(const std::vector<SelectOrderProductModel>& lines)
{
  CartAddMark m;
  for (const SelectOrderProductModel& l : lines) {
    m.productIds << l.productId;
    m.quantities.push_back(l.quantity);
  }
  return m;
}

CartAddMark CartAddMark::of(const std::vector<std::pair<QString, qint64>>& lines)
{
  CartAddMark m;
  for (const auto& [id, quantity] : lines) {
    m.productIds << id;
    m.quantities.push_back(quantity);
  }
  return m;
}

bool CartAddMark::added(const PharmacyCart& cart, const QString& productId) const
{
  // Compares by position. With A×2, B×1 before, a cart of A×3, B×1 counts as added for A because 3
  // exceeds 2, and so does A×2, B×1, A×1 because index 2 is past the mark.
  const std::vector<SelectOrderProductModel> now = cart.lines();
  for (int i = 0; i < int(now.size()); ++i) {
    if (now[size_t(i)].productId != productId) continue;
    if (i >= productIds.size() || productIds[i] != productId || quantities[size_t(i)] < now[size_t(i)].quantity)
      return true;
  }
  return false;
}

std::vector<CartAddMark::Touched> CartAddMark::touched(const PharmacyCart& cart, const QString& productId) const
{
  std::vector<Touched> out;
  const std::vector<SelectOrderProductModel> now = cart.lines();
  for (int i = 0; i < int(now.size()); ++i) {
    const SelectOrderProductModel& l = now[size_t(i)];
    // Server lines are passed over, so neither a batch nor a prescription is written to them.
    if (l.productId != productId || l.isServerLine) continue;
    if (i < productIds.size() && productIds[i] == productId) {
      if (l.quantity > quantities[size_t(i)]) out.push_back({i, true});
    } else {
      out.push_back({i, false});
    }
  }
  return out;
}

void CartAddMark::attachBatch(PharmacyCart& cart, const QString& productId, const QString& batchId) const
{
  std::vector<Touched> lines = touched(cart, productId);
  // From the last: a replaced line may fold into an earlier twin.
  std::reverse(lines.begin(), lines.end());
  for (const Touched& t : lines) {
    if (t.merged) continue;
    // The cart is read again for each line because the previous replaceLine() may have shortened
    // it; an index past the end is skipped.
    const std::vector<SelectOrderProductModel> now = cart.lines();
    if (t.index >= int(now.size())) continue;
    SelectOrderProductModel line = now[size_t(t.index)];
    line.productBatchId = batchId;
    cart.replaceLine(t.index, line);
  }
}

void CartAddMark::attachRx(PharmacyCart& cart, const QString& productId, const nlohmann::ordered_json& rx) const
{
  std::vector<Touched> lines = touched(cart, productId);
  std::reverse(lines.begin(), lines.end());
  for (const Touched& t : lines) {
    const std::vector<SelectOrderProductModel> now = cart.lines();
    if (t.index >= int(now.size())) continue;
    SelectOrderProductModel line = now[size_t(t.index)];
    // A line that only grew may have a prescription from an earlier add, and that one is kept.
    if (t.merged && line.rx) continue;
    line.rx = rx;
    cart.replaceLine(t.index, line);
  }
}

void CartAddMark::undo(PharmacyCart& cart, const QString& productId) const
{
  const int n = int(productIds.size());
  std::vector<SelectOrderProductModel> now = cart.lines();
  // Goes from the end down to the mark's size, so removing a line does not shift the ones still to
  // be visited.
  for (int i = int(now.size()) - 1; i >= n; --i)
    if (now[size_t(i)].productId == productId && !now[size_t(i)].isServerLine) cart.removeLine(i);
  now = cart.lines();
  for (int i = 0; i < std::min(n, int(now.size())); ++i) {
    if (now[size_t(i)].productId != productId || productIds[i] != productId || now[size_t(i)].isServerLine) continue;
    // From 2 before to 5 now gives 3 single decreases. A line that did not grow gives zero or less
    // and is left alone. The cart is read again after each step, in case the line has gone.
    qint64 extra = now[size_t(i)].quantity - quantities[size_t(i)];
    while (extra-- > 0) {
      cart.decreaseLine(i);
      now = cart.lines();
      if (i >= int(now.size())) break;
    }
    now = cart.lines();
  }
  // The total is rebuilt from the prices of the lines that remain; a price that cannot be parsed
  // adds a default Decimal instead of stopping the sum.
  Decimal total;
  for (const SelectOrderProductModel& l : cart.lines()) total += Decimal::parse(l.price).value_or(Decimal());
  cart.setRunningTotal(total);
}

BatchAfterAdd::BatchAfterAdd(PharmacyCart& cart, RxGate& gate, PharmacyBatchCache& batches, PharmacyDialogs& dialogs,
                             RxLineMarks& marks, QObject* parent)
    : QObject(parent), cart_(cart), gate_(gate), batches_(batches), dialogs_(dialogs), marks_(marks)
{
}

bool BatchAfterAdd::running(const QString& productId, const QString& lot) const
{
  return inFlight_.contains(productId + QLatin1Char('|') + lot.trimmed());
}

bool BatchAfterAdd::isExpiringSoon(const nlohmann::ordered_json& batch, const QDateTime& now)
{
  const std::optional<QDateTime> at = PharmacyStrings::parseDateTime(pharmacyBatchText(batch, "expiry_date"));
  if (!at) return false;
  // 30 days and 23 hours give 30, which is soon; exactly 31 days are not. A date already past
  // gives zero or less and so counts as soon too.
  const qint64 days = now.secsTo(*at) / 86400;  // whole days, fractions dropped
  return days < kExpiringSoonDays;
}

QCoro::Task<void> BatchAfterAdd::checkBatchAfterAdd(QPointer<QQuickItem> context, QString productName, bool controlled,
                                                    CartAddMark mark, QString productId, bool requiresPrescription,
                                                    QString lot)
{
  // The work runs in a static coroutine that holds this weak pointer, because the object may be
  // destroyed while a dialog is open.
  QPointer<BatchAfterAdd> self(this);
  co_await runCheck(self, context, productName, controlled, std::move(mark), productId, requiresPrescription, lot);
}

QCoro::Task<void> BatchAfterAdd::runCheck(QPointer<BatchAfterAdd> self, QPointer<QQuickItem> context,
                                          QString productName, bool controlled, CartAddMark mark, QString productId,
                                          bool requiresPrescription, QString lot)
{
  if (!self) co_return;
  // Done ahead of the single-flight test, so the product is marked even when a check for it is
  // already running. Controlled products are not marked here.
  if (requiresPrescription && !controlled) self->marks_.mark(productId);
  // Must be built exactly as in running(), with the lot trimmed, or a running check would not be
  // found.
  const QString key = productId + QLatin1Char('|') + lot.trimmed();
  if (self->inFlight_.contains(key)) co_return;
  self->inFlight_.insert(key);
  try {
    co_await afterAddSteps(self, &self->cart_, &self->gate_, &self->batches_, &self->dialogs_, context, productName,
                           controlled, std::move(mark), productId, requiresPrescription, lot);
  } catch (...) {
    reportCaught(u"pharmacy after-add check");
  }
  // Placed after the handler so that success, cancel and failure all release the key; a key left
  // behind would block later checks of this product and lot.
  if (self) self->inFlight_.remove(key);
}

}  // namespace vel
