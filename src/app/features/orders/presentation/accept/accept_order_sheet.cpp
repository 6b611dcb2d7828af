/*
 * Drives the accept-or-reject sheet for one order. The constructor picks the starting prep time
 * and builds the line summary; the setters then copy the state, change it and emit it, and do
 * nothing while a request runs or once the sheet is closed. accept and reject mark the sheet busy,
 * wait for the back end, update the local list and end in finish, which closes the sheet once. The
 * sheet can be closed or destroyed during any wait, so both coroutines check it again before they
 * go on with it.
 */
#include "features/orders/presentation/accept/accept_order_sheet.h"

#include <QtCore/QDateTime>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

QString acceptSheetTrimmed(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

// Falls back from the name in the chosen language to the plain name, then to "—"; it does not try
// the other language.
QString acceptSheetProductName(const orders::Items& item, bool arabic) {
  if (!item.product) return QStringLiteral("—");
  const Products& p = *item.product;
  QString name = acceptSheetTrimmed(arabic ? p.nameAr : p.nameEn);
  if (name.isEmpty()) name = acceptSheetTrimmed(p.name);
  return name.isEmpty() ? QStringLiteral("—") : name;
}

std::vector<GlanceLine> acceptSheetLines(const Orders& order, bool arabic) {
  std::vector<GlanceLine> lines;
  if (!order.items) return lines;
  int position = 0;
  for (const auto& item : *order.items) {
    GlanceLine line;
    // The position keeps keys distinct when ids repeat or are absent: two items with id "a" give
    // "a#0" and "a#1", and a third without an id gives "#2".
    line.key = item.id.value_or(QString()) + QLatin1Char('#') + QString::number(position++);
    line.quantity = QString::number(item.quantity.value_or(1)) + QStringLiteral("×");
    line.name = acceptSheetProductName(item, arabic);
    line.options = item.optionsLabel(arabic).trimmed();
    const QString note = acceptSheetTrimmed(item.note);
    if (!note.isEmpty()) line.note = translate(QStringLiteral("Item note")) + QStringLiteral(": ") + note;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Strings are taken out directly because dump() would put quotes around them. Other values keep
// their JSON form, so the number 5 reads "5".
QString acceptSheetJsonText(const nlohmann::ordered_json& v) {
  if (v.is_string()) return QString::fromStdString(v.get<std::string>()).trimmed();
  if (v.is_null()) return QString();
  return QString::fromStdString(v.dump()).trimmed();
}

}  // namespace

QString orderTypeIcon(const std::optional<QString>& orderType) {
  const QString t = orderType.value_or(QString());
  if (t == u"table" || t == u"dine_in" || t == u"dine-in") return QStringLiteral("restaurant");
  if (t == u"delivery") return QStringLiteral("delivery");
  return QStringLiteral("bag");
}

QStringList AcceptOrderSheet::rejectReasons() {
  return {QStringLiteral("We are too busy right now"), QStringLiteral("An item is unavailable"),
          QStringLiteral("Address out of delivery range"), QStringLiteral("Pricing issue"),
          QStringLiteral("Other reason")};
}

AcceptOrderSheet::AcceptOrderSheet(AcceptOrderParts parts, Orders order, QObject* parent)
    : Cubit(AcceptOrderSheetState{}, parent),
      parts_(parts),
      order_(std::move(order)),
      lines_([](const GlanceLine& l) { return l.key; },
             {{"quantity", [](const GlanceLine& l) { return QVariant(l.quantity); }},
              {"name", [](const GlanceLine& l) { return QVariant(l.name); }},
              {"options", [](const GlanceLine& l) { return QVariant(l.options); }},
              {"note", [](const GlanceLine& l) { return QVariant(l.note); }}}) {
  AcceptOrderSheetState start;
  std::optional<qint64> minutes;
  // A failing port must not keep the sheet from opening: the error is reported and the time stays
  // unset, which selects 15 below.
  try {
    minutes = parts_.ports.defaultPrepMinutes();
  } catch (...) {
    reportCaught(u"reading the store's preparation minutes");
  }
  if (!minutes) {
    start.preset = 15;
  } else if (*minutes == 15 || *minutes == 30 || *minutes == 45) {
    // A store default of 30 selects that preset. A default of 20 matches none, so it goes into the
    // custom field as "20" with preset 0.
    start.preset = int(*minutes);
  } else {
    start.preset = 0;
    start.customMinutes = QString::number(*minutes);
  }
  emitState(start);
  // Reads the member order_, since the constructor's parameter has been moved from. The language
  // is read once, so the lines keep the one in use at opening.
  lines_.replace(acceptSheetLines(order_, I18n::instance().isArabic()));
}

std::optional<int> AcceptOrderSheet::chosenMinutes() const {
  if (state().preset) return state().preset;
  bool ok = false;
  // " 20 " gives 20, while "0", "481", "2.5" and an empty text give none.
  const int n = state().customMinutes.trimmed().toInt(&ok);
  if (!ok || n < 1 || n > 480) return std::nullopt;
  return n;
}

QString AcceptOrderSheet::typeLabel() const { return translateOrderType(order_.orderType); }
QString AcceptOrderSheet::typeIcon() const { return orderTypeIcon(order_.orderType); }
QString AcceptOrderSheet::total() const {
  const int decimals = parts_.ports.currencyDecimals();
  // With 2 decimals, 12.345 shows as "12.35" and an absent total as "0.00".
  return order_.totalPrice.value_or(Decimal(0)).roundHalfAwayFromZero(decimals).toFixed(decimals);
}

QString AcceptOrderSheet::arrived() const {
  if (!order_.customerArrived()) return QString();
  const QString car = acceptSheetTrimmed(order_.carDescription);
  const QString text = translate(QStringLiteral("Customer arrived"));
  return car.isEmpty() ? text : text + QStringLiteral(" · ") + car;
}

QString AcceptOrderSheet::address() const { return acceptSheetTrimmed(order_.deliveryAddress); }

// Joins the chips and then the note, leaving out blanks: chips ["Ring the bell", ""] with note
// "Gate 2" give "Ring the bell · Gate 2" after the translated label. With nothing to show, the
// label is left out too.
QString AcceptOrderSheet::instructions() const {
  if (!order_.deliveryInstructions || !order_.deliveryInstructions->is_object()) return QString();
  const auto& j = *order_.deliveryInstructions;
  QStringList parts;
  const auto chips = j.find("chips");
  if (chips != j.end() && chips->is_array())
    for (const auto& c : *chips)
      if (const QString t = acceptSheetJsonText(c); !t.isEmpty()) parts << t;
  const auto note = j.find("note");
  if (note != j.end())
    if (const QString t = acceptSheetJsonText(*note); !t.isEmpty()) parts << t;
  if (parts.isEmpty()) return QString();
  return translate(QStringLiteral("Delivery instructions")) + QStringLiteral(": ") + parts.join(QStringLiteral(" · "));
}

QString AcceptOrderSheet::orderNote() const {
  const QString note = acceptSheetTrimmed(order_.notes);
  return note.isEmpty() ? QString() : translate(QStringLiteral("Order note")) + QStringLiteral(": ") + note;
}

void AcceptOrderSheet::choosePreset(int minutes) {
  if (busy() || !open()) return;
  if (minutes != 15 && minutes != 30 && minutes != 45) return;
  auto s = state();
  s.preset = minutes;
  s.error.reset();
  emitState(s);
}

// Keeps the text as typed, even when it is no valid time; accept checks it through chosenMinutes.
void AcceptOrderSheet::setCustomMinutes(const QString& text) {
  if (busy() || !open()) return;
  auto s = state();
  s.customMinutes = text;
  s.preset = 0;
  s.error.reset();
  emitState(s);
}

void AcceptOrderSheet::customTapped() { setCustomMinutes(state().customMinutes); }

void AcceptOrderSheet::startReject() {
  if (busy() || !open()) return;
  auto s = state();
  s.rejecting = true;
  s.error.reset();
  emitState(s);
}

// The reason and the note stay in the state, so they are still there if the cashier turns to
// rejecting again.
void AcceptOrderSheet::backToAccept() {
  if (busy() || !open()) return;
  auto s = state();
  s.rejecting = false;
  s.error.reset();
  emitState(s);
}

void AcceptOrderSheet::chooseReason(const QString& key) {
  if (busy() || !open() || !rejectReasons().contains(key)) return;
  auto s = state();
  s.reason = key;
  s.error.reset();
  emitState(s);
}

void AcceptOrderSheet::setRejectNote(const QString& text) {
  if (busy() || !open()) return;
  auto s = state();
  s.rejectNote = text;
  emitState(s);
}

void AcceptOrderSheet::close() {
  if (busy()) return;
  finish(false);
}

// busy is false by default, so showing a message also ends the busy state. Passing no text with
// true clears the old error and starts a request.
void AcceptOrderSheet::setError(std::optional<QString> text, bool busy) {
  auto s = state();
  s.error = std::move(text);
  s.busy = busy;
  emitState(s);
}

// The first close wins: after dismiss has answered false, a request that completes later can't
// answer true. The state is emitted before the signal, so listeners to finished find the sheet
// already closed.
void AcceptOrderSheet::finish(bool decided) {
  if (state().closedWith) return;
  auto s = state();
  s.closedWith = decided;
  s.busy = false;
  emitState(s);
  emit finished(decided);
}

QCoro::Task<void> AcceptOrderSheet::accept() {
  if (busy() || !open()) co_return;
  if (unpaid()) {
    setError(translate(QStringLiteral("accept.unpaidNotice")));
    co_return;
  }
  const std::optional<int> minutes = chosenMinutes();
  if (!minutes) {
    setError(translate(QStringLiteral("Enter a prep time between 1 and 480 minutes")));
    co_return;
  }
  // Taken before the first wait, since the sheet may be destroyed while the coroutine is
  // suspended; members are used again only after self has been tested.
  QPointer<AcceptOrderSheet> self(this);
  // Being busy before the wait makes a second tap on accept or reject return at once.
  setError(std::nullopt, true);
  const QString id = orderId();
  QPointer<OrderActionCubit> actions(&parts_.ports.orderActions());
  const bool approved = co_await actions->approveOrder(id, *minutes);
  // Closed meanwhile: the approval stands on the back end, the rest is skipped.
  if (!self || !self->open()) co_return;
  if (!approved) {
    const QString message = actions ? actions->state().message : QString();
    setError(message.isEmpty() ? translate(QStringLiteral("Something went wrong, please try again")) : message);
    co_return;
  }
  parts_.ports.acknowledgeOnlineOrder();
  OrderLocalPatch patch;
  patch.approvedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  QPointer<OrdersListCubit> list(&parts_.list);
  // Runs only after the back end has approved, so a failed approval leaves the list as it was. The
  // pending count is refreshed after this change.
  parts_.list.patchOrderLocally(id, QStringLiteral("placed"), patch);
  if (list) co_await list->refreshPendingApprovalCount();
  if (!self || !self->open()) co_return;
  // The order is already approved here, so a printing failure is reported and the sheet still
  // closes with true.
  try {
    AcceptOrderPorts& ports = parts_.ports;
    const bool prints = co_await ports.receiptPrintsByItself();
    if (prints && self && self->open()) {
      // order_ still has the status it was opened with, so the receipt gets a copy marked
      // "placed".
      Orders placed = order_;
      placed.status = QStringLiteral("placed");
      co_await ports.printReceipt(std::move(placed));
    }
  } catch (...) {
    reportCaught(u"printing an accepted order's receipt");
  }
  if (self) self->finish(true);
}

QCoro::Task<void> AcceptOrderSheet::reject() {
  if (busy() || !open()) co_return;
  QStringList parts;
  if (!state().reason.isEmpty()) parts << translate(state().reason);
  if (const QString note = state().rejectNote.trimmed(); !note.isEmpty()) parts << note;
  // A picked reason or a typed note is enough. With both, the translated reason comes first: "An
  // item is unavailable — no bread".
  const QString reason = parts.join(QStringLiteral(" — "));
  if (reason.isEmpty()) {
    setError(translate(QStringLiteral("Pick a rejection reason first")));
    co_return;
  }
  QPointer<AcceptOrderSheet> self(this);
  QPointer<OrderActionCubit> actions(&parts_.ports.orderActions());
  setError(std::nullopt, true);
  const QString id = orderId();
  // The first try carries no manager's approval; the prompt opens only if this fails and the
  // cubit's state says a supervisor is needed.
  bool cancelled = co_await actions->cancelOrder(id, reason);
  if (!self || !self->open() || !actions) co_return;
  const QString fallback = translate(QStringLiteral("Something went wrong, please try again"));
  if (!cancelled && actions->state().needsSupervisor) {
    actions->reset();
    ManagerApprovalRequest request;
    request.title = translate(QStringLiteral("Cancel Order"));
    request.message = translate(QStringLiteral("approval.cancelMessage"));
    request.permission = QStringLiteral("order_void");
    request.showRestock = true;
    // Holds copies and a guarded pointer instead of the sheet, so it doesn't depend on the sheet
    // being alive. It returns no text when the cancellation succeeded, else the message that
    // explains the failure.
    ManagerApprovalPrompt::Verifier verify =
        [actions, id, reason, fallback](ManagerApprovalResult r) -> QCoro::Task<std::optional<QString>> {
      if (!actions) co_return fallback;
      const bool done = co_await actions->cancelOrder(id, reason, r.pin, r.approverId, r.restock);
      if (done) co_return std::nullopt;
      if (!actions) co_return fallback;
      const QString message = actions->state().message;
      actions->reset();
      co_return message.isEmpty() ? fallback : message;
    };
    ManagerApprovalPrompt& approvals = parts_.approvals;
    cancelled = co_await approvals.ask(std::move(request), std::move(verify));
    if (!self || !self->open()) co_return;
    // Without an approved cancellation the sheet stays open and usable, with no error shown, and
    // the order stays in the list.
    if (!cancelled) {
      setError(std::nullopt, false);
      co_return;
    }
  } else if (!cancelled) {
    const QString message = actions->state().message;
    setError(message.isEmpty() ? fallback : message);
    co_return;
  }
  parts_.ports.acknowledgeOnlineOrder();
  // Decides the notice about money: "refund_due" gives a warning, "refunded" a plain notice, and
  // another or absent status none.
  const std::optional<QString> paid = actions ? actions->lastCancelPaymentStatus() : std::nullopt;
  if (paid == QStringLiteral("refund_due")) parts_.ports.notice(translate(QStringLiteral("cancelRefund.due")), true);
  else if (paid == QStringLiteral("refunded"))
    parts_.ports.notice(translate(QStringLiteral("cancelRefund.refunded")), false);
  QPointer<OrdersListCubit> list(&parts_.list);
  parts_.list.removeOrderLocally(id);
  if (list) co_await list->refreshPendingApprovalCount();
  if (self) self->finish(true);
}

void AcceptOrderSheet::acceptFromView() {
  // The sheet is passed as a parameter, not captured: parameters are copied into the coroutine's
  // frame, while captures would die with the lambda when this method returns. Nobody awaits the
  // task, so exceptions have to be caught inside it.
  auto task = [](QPointer<AcceptOrderSheet> self) -> QCoro::Task<void> {
    if (!self) co_return;
    try {
      co_await self->accept();
    } catch (...) {
      reportCaught(u"accepting an order");
    }
  };
  task(QPointer<AcceptOrderSheet>(this));
}

void AcceptOrderSheet::rejectFromView() {
  // Built like the task in acceptFromView, for the same reasons of lifetime and error reporting.
  auto task = [](QPointer<AcceptOrderSheet> self) -> QCoro::Task<void> {
    if (!self) co_return;
    try {
      co_await self->reject();
    } catch (...) {
      reportCaught(u"rejecting an order");
    }
  };
  task(QPointer<AcceptOrderSheet>(this));
}

}  // namespace vel
