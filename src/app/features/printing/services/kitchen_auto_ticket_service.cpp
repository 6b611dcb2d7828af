/*
 * Decides whether a placed order prints its own kitchen ticket, builds that ticket and reports how
 * the print went. afterPlaced() runs the whole path: it drops orders with nothing to print, asks
 * applies(), claims the client id, builds the ticket with ticketFor() and hands it to the ports.
 * The claimed ids are the only state; they are read from the preferences on first use and then
 * kept in guard_. Failures end inside afterPlaced(), as a log report or a warning on screen.
 */
#include "features/printing/services/kitchen_auto_ticket_service.h"

#include <QtCore/QHash>

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/api_language.h"
#include "core/observability/report_caught.h"
#include "core/utils/allergens.h"
#include "features/printing/models/pending_print_job.h"

namespace vel {

KitchenAutoTicketService::KitchenAutoTicketService(CacheHelper& prefs, std::shared_ptr<KitchenAutoTicketPorts> parts)
    : prefs_(prefs), parts_(std::move(parts)) {}

// The plain checks come first, so the printer lookup is awaited only when all three switches allow
// a ticket.
QCoro::Task<bool> KitchenAutoTicketService::applies() {
  try {
    if (!parts_->restaurantMode()) co_return false;
    if (!parts_->branchHasNoKds()) co_return false;
    if (!parts_->autoWithoutKds()) co_return false;
    const bool configured = co_await parts_->hasConfiguredPrinter();
    co_return configured;
  } catch (...) {
  }
  co_return false;
}

void KitchenAutoTicketService::loadGuard() {
  if (guard_) return;
  QStringList ids;
  try {
    ids = prefs_.getDataStringList(kGuardKey).value_or(QStringList());
  } catch (...) {
    ids.clear();
  }
  guard_ = ids;
}

const QStringList& KitchenAutoTicketService::claimed() {
  loadGuard();
  return *guard_;
}

bool KitchenAutoTicketService::claim(const QString& clientId) {
  loadGuard();
  if (guard_->contains(clientId)) return false;
  // The oldest ids go first: with 300 held, a new one makes 301 and the first is dropped. A
  // dropped id would count as new again.
  guard_->append(clientId);
  while (guard_->size() > kMaxClaims) guard_->removeFirst();
  try {
    prefs_.putStringList(kGuardKey, *guard_);
  } catch (...) {
  }
  return true;
}

std::optional<KitchenTicketOrder> KitchenAutoTicketService::ticketFor(const KitchenAutoOrder& order, bool arabic) {
  const QString clientId = order.clientOrderId.trimmed();
  QHash<QString, QStringList> allergensOf;
  if (order.items) {
    for (const KitchenAutoItem& item : *order.items) {
      QString id = item.productId.value_or(QString());
      if (id.isEmpty()) id = item.productOwnId.value_or(QString());
      if (id.isEmpty() || item.allergens.isEmpty()) continue;
      // Only the fixed list's codes print (in its order).
      QStringList known;
      for (const QString& code : Allergens::codes())
        if (item.allergens.contains(code)) known.append(code);
      if (!known.isEmpty()) allergensOf.insert(id, known);
    }
  }
  KitchenTicketOrder t;
  t.arabic = arabic;
  for (const KitchenAutoLine& l : order.lines) {
    // Lines carried over from the continued order are left out, so an add-on ticket lists only
    // what was added. If nothing remains, there is no ticket.
    if (l.onServer) continue;
    KitchenTicketLine line;
    line.quantity = l.quantity;
    line.name = l.name;
    line.note = l.wireNote;
    if (!l.productId.isEmpty()) line.productId = l.productId;
    line.allergens = allergensOf.value(l.productId);
    line.weight = l.weight;
    line.unit = l.weightUnit;
    t.lines.push_back(std::move(line));
  }
  if (t.lines.empty() || clientId.isEmpty()) return std::nullopt;

  const QString badge = order.badge.value_or(QString()).trimmed();
  // The label is the order number, else the badge, else the first 8 characters of the client id:
  // number "57" with badge "12" gives "57", and a blank number gives "12".
  t.label = !badge.isEmpty() ? badge : clientId.left(8);
  const QString number = order.orderNo.value_or(QString()).trimmed();
  if (!number.isEmpty()) t.label = number;
  t.note = order.notes;
  t.key = QStringLiteral("auto:") + clientId;
  t.orderType = order.orderTypeLabel;
  t.deliveryNote = order.deliveryNotes;
  // Offline wins when the order is also a continuation. With neither, the header stays unset and
  // the ticket page chooses its own.
  if (order.offline)
    t.header = arabic ? QString::fromUtf8("تذكرة المطبخ · من غير نت") : QStringLiteral("Kitchen ticket · offline");
  else if (order.continuing)
    t.header = arabic ? QString::fromUtf8("تذكرة المطبخ · إضافة") : QStringLiteral("Kitchen ticket · add-on");
  const QString inLanguage = (arabic ? order.tableNameAr : order.tableNameEn).value_or(QString()).trimmed();
  const QString inOther = (arabic ? order.tableNameEn : order.tableNameAr).value_or(QString()).trimmed();
  const QString table = !inLanguage.isEmpty() ? inLanguage
                        : !inOther.isEmpty()  ? inOther
                                              : order.table.value_or(QString()).trimmed();
  if (!table.isEmpty())
    t.infoLines.append(translateArabicOrEnglish(arabic, QStringLiteral("kitchenCopy.table")) + QStringLiteral(": ") + table);
  return t;
}

QCoro::Task<void> KitchenAutoTicketService::afterPlaced(KitchenAutoOrder order) {
  std::optional<KitchenTicketOrder> ticket;
  try {
    if (order.heldForApproval || order.status == u"canceled") co_return;
    // Lines and the client id first: nothing to ask when nothing would print.
    if (!ticketFor(order, false)) co_return;
    const bool on = co_await applies();
    if (!on) co_return;
    // Claimed only after applies() agreed, so an order placed while automatic tickets are off uses
    // up no claim, and before printing, so a failed print is not tried again from here.
    if (!claim(order.clientOrderId.trimmed())) co_return;
    ticket = ticketFor(order, Keys::apiAcceptLanguage() == u"ar");
  } catch (...) {
    reportCaught(u"preparing the automatic kitchen ticket");
    co_return;
  }
  if (!ticket) co_return;
  bool printed = false;
  bool queued = false;
  try {
    co_await parts_->print(*ticket);
    printed = true;
  } catch (const PrintQueuedException&) {
    queued = true;
  } catch (...) {
  }
  try {
    // A queued ticket is neither marked as printed nor warned about, since it is still waiting to
    // print.
    if (printed) {
      const QString id = order.orderId.value_or(QString()).trimmed();
      if (!id.isEmpty()) parts_->markPaperPrinted(id);
    } else if (!queued) {
      parts_->showWarning(translate(QStringLiteral("kitchenPrint.failed")));
    }
  } catch (...) {
    reportCaught(u"reporting the automatic kitchen ticket");
  }
}

}  // namespace vel
