/*
 * Decides whether queued sales may be discarded or assigned, by picking out the paid ones and
 * choosing who has to agree. Both approve methods ask one question for the whole list, and with
 * paid sales in it they run askManager and then recordEach before they answer true. The caller
 * changes the queue itself, only after that answer. The approver's id is read after askManager has
 * relocked, so a ManagerUnlock has to keep lastApproverId across relock().
 */
#include "features/offline_sync/presentation/offline_queue_manager_gate.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/offline_sync/data/risk_event_queue.h"

namespace vel {
namespace {

using GateJson = nlohmann::ordered_json;

// Keeps the order of the list, so the audit events follow it too.
std::vector<QueuedOrder> gatePaidOf(const std::vector<QueuedOrder>& orders)
{
  std::vector<QueuedOrder> paid;
  for (const QueuedOrder& o : orders)
    if (OfflineQueueManagerGate::isPaid(o)) paid.push_back(o);
  return paid;
}

QString queueGateText(bool arabic, const char* key, const QStringList& args = {})
{
  return translateArabicOrEnglish(arabic, QString::fromLatin1(key), args);
}

struct GateAsk {
  QString titleAr, titleEn, detailAr, detailEn;
};

// The PIN prompt's texts in both languages; the prompt picks one.
GateAsk gateAskFor(const char* title, const char* detail, int paid)
{
  // The count fills only the titles; the detail texts take no argument.
  const QStringList k{QString::number(paid)};
  return {queueGateText(true, title, k), queueGateText(false, title, k), queueGateText(true, detail), queueGateText(false, detail)};
}

ConfirmRequest gateDiscardConfirm(bool arabic, int count)
{
  ConfirmRequest ask;
  ask.title = queueGateText(arabic, "offlineQueue.discardTitle");
  ask.message = queueGateText(arabic, "offlineQueue.discardMessage", {QString::number(count)});
  ask.confirmLabel = queueGateText(arabic, "offlineQueue.discardConfirm");
  ask.cancelLabel = queueGateText(arabic, "offlineSync.back");
  ask.icon = QStringLiteral("warning");
  ask.tone = VoTone::danger;
  ask.confirmKey = QStringLiteral("offline-discard-confirm");
  return ask;
}

QString gateDiscardedAction() { return QStringLiteral("offline_order_discarded"); }
QString gateAssignedAction() { return QStringLiteral("offline_orders_assigned"); }
// Discards and assignments share this one event type; the "action" detail tells them apart.
QString gateEventType() { return QStringLiteral("item_removed_after_print"); }

}  // namespace

OfflineQueueManagerGate::OfflineQueueManagerGate(VoDialogPresenter& dialogs, ManagerUnlock& manager,
                                                 RiskEventQueue& risk)
    : dialogs_(&dialogs), manager_(manager), risk_(&risk)
{
}

bool OfflineQueueManagerGate::isPaid(const QueuedOrder& order)
{
  const GateJson& payload = order.payload.json();
  // Starting from "paid" means a missing or null status, or a payload that is no object, leads to
  // the manager's PIN and not to the lighter question.
  QString status = QStringLiteral("paid");
  if (payload.is_object() && payload.contains("paymentStatus")) {
    const GateJson& v = payload["paymentStatus"];
    if (v.is_string()) status = QString::fromStdString(v.get<std::string>());
    else if (!v.is_null()) status = QString::fromStdString(v.dump());
  }
  status = status.toLower();
  return status != QLatin1String("pending") && status != QLatin1String("unpaid");
}

GateJson OfflineQueueManagerGate::auditMetadata(const QueuedOrder& order, const QString& action)
{
  GateJson meta = GateJson::object();
  meta["action"] = action.toStdString();
  meta["client_order_id"] = order.clientOrderId.toStdString();
  // Written in UTC whatever zone the till is in: a sale taken at 14:05 at +03:00 is recorded as
  // 11:05:00Z.
  meta["captured_at"] = order.createdAt.toUTC().toString(Qt::ISODate).toStdString();
  const GateJson& payload = order.payload.json();
  if (payload.is_object()) {
    // A detail that is absent or null is left out of the event, not written as null.
    for (const char* key : {"method", "order_type"})
      if (payload.contains(key) && !payload[key].is_null()) meta[key] = payload[key];
    // Counts lines, not pieces: two lines of quantity 3 give 2 here, while queueItemCount gives 6.
    if (payload.contains("products") && payload["products"].is_array()) meta["line_count"] = payload["products"].size();
  }
  if (order.error) meta["sync_error"] = order.error->toStdString();
  return meta;
}

QCoro::Task<bool> OfflineQueueManagerGate::askManager(QString titleAr, QString titleEn, QString detailAr,
                                                      QString detailEn)
{
  // An earlier unlock never stands in for this one, and this one unlocks
  // nothing after it.
  manager_.relock();
  // Stays false when the prompt throws, so a failed prompt counts as a refusal.
  bool approved = false;
  try {
    approved = co_await manager_.require(titleAr, titleEn, detailAr, detailEn);
  } catch (...) {
    reportCaught(u"the manager PIN of the offline queue");
  }
  // Placed after the catch so that it runs on approval, refusal and failure alike.
  manager_.relock();
  co_return approved;
}

QCoro::Task<void> OfflineQueueManagerGate::recordEach(std::vector<QueuedOrder> paid, QString action)
{
  // Read once before the first await, so every event of the batch names the same manager even if
  // another unlock happens meanwhile.
  const std::optional<QString> approver = manager_.lastApproverId();
  const QString type = gateEventType();
  const std::optional<double> noAmount;
  for (const QueuedOrder& order : paid) {
    // Checked again for each sale, because the risk queue can be destroyed while the previous
    // record is awaited.
    QPointer<RiskEventQueue> risk = risk_;
    if (!risk) co_return;
    GateJson meta = auditMetadata(order, action);
    co_await risk->record(type, std::move(meta), noAmount, approver);
  }
}

QCoro::Task<bool> OfflineQueueManagerGate::approveDiscard(std::vector<QueuedOrder> orders)
{
  if (orders.empty()) co_return false;
  // One paid sale is enough to send the whole list to the manager: five unpaid and one paid ask
  // for the PIN, with 1 as the count in the title.
  const std::vector<QueuedOrder> paid = gatePaidOf(orders);
  if (paid.empty()) {
    QPointer<VoDialogPresenter> dialogs = dialogs_;
    if (!dialogs) co_return false;
    // No sale here is paid, so the count shown is that of the full list.
    ConfirmRequest ask = gateDiscardConfirm(isArabicUi(), int(orders.size()));
    const bool yes = co_await dialogs->confirm(std::move(ask));
    co_return yes;
  }
  GateAsk ask = gateAskFor("offlineQueue.discardPaidTitle", "offlineQueue.discardPaidDetail", int(paid.size()));
  const bool approved = co_await askManager(ask.titleAr, ask.titleEn, ask.detailAr, ask.detailEn);
  if (!approved) co_return false;
  const QString action = gateDiscardedAction();
  // The events come before the answer, so no paid sale is dropped ahead of its audit record; if
  // recording throws, the caller gets no approval at all.
  co_await recordEach(paid, action);
  co_return true;
}

QCoro::Task<bool> OfflineQueueManagerGate::approveAssign(std::vector<QueuedOrder> orders)
{
  const std::vector<QueuedOrder> paid = gatePaidOf(orders);
  // An empty list ends here as well and is approved, unlike in approveDiscard.
  if (paid.empty()) co_return true;
  GateAsk ask = gateAskFor("offlineQueue.assignPaidTitle", "offlineQueue.assignPaidDetail", int(paid.size()));
  const bool approved = co_await askManager(ask.titleAr, ask.titleEn, ask.detailAr, ask.detailEn);
  if (!approved) co_return false;
  const QString action = gateAssignedAction();
  co_await recordEach(paid, action);
  co_return true;
}

}  // namespace vel
