/*
 * Carries out the void of a server line: the request goes to the back end first, and the cart is
 * changed after it succeeds. reduce sends the removal; when the answer asks for approval, it opens
 * the manager prompt, whose verifier sends the removal again with the PIN and reason through
 * verifyApproved. Both ways end in afterVoid, which swaps the server line for the kept units. The
 * outcome of a request is read from the shared action cubit, so messages have to be taken from it
 * before it is reset.
 */
#include "features/cart/presentation/server_line_void.h"

#include <QtCore/QCryptographicHash>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/utils/uuid_v4.h"

namespace vel {
namespace {

bool serverLineArabicUi() { return I18n::instance().language() == QStringLiteral("ar"); }

// Text of spaces alone counts as missing; other text comes back trimmed.
std::optional<QString> serverLineNonEmpty(const std::optional<QString>& s) {
  if (!s || s->trimmed().isEmpty()) return std::nullopt;
  return s->trimmed();
}

// The body's signature as a digest: the approval resend carries the
// manager's PIN, which must not be kept in the clear.
QString serverLineSignature(const QString& orderId, const nlohmann::ordered_json& body) {
  // The JSON keeps its field order, so equal parameters give equal text and therefore the same
  // digest.
  const QByteArray text = orderId.toUtf8() + '|' + QByteArray::fromStdString(body.dump());
  return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// Nobody awaits this task, so an exception has to be caught here to be reported. The flow is held
// by plain pointer and must outlive the call.
QCoro::Task<void> serverLineDetachedReduce(ServerLineVoid* flow, quint64 identity, qint64 keep) {
  try {
    co_await flow->reduce(identity, keep);
  } catch (...) {
    reportCaught(u"voiding a line sent to the kitchen");
  }
}

}  // namespace

SelectOrderProductModel keptServerLineUnits(const SelectOrderProductModel& line, qint64 keepQuantity) {
  SelectOrderProductModel kept = line.copy();
  kept.isServerLine = false;
  kept.serverItemId.reset();
  kept.quantity = keepQuantity;
  // Price is unit price times kept units times weight: 20 with 2 units gives 40, and with a weight
  // of 0.5 gives 20. A line without weight multiplies by 1, and a unit price that does not parse
  // counts as 0.
  const Decimal unit = Decimal::parse(line.initialPrice).value_or(Decimal());
  kept.price = (unit * Decimal(keepQuantity) * line.weight.value_or(Decimal(1))).toString();
  return kept;
}

QString serverLineVoidFailedText() {
  return serverLineArabicUi() ? QStringLiteral("مقدرناش نشيل الصنف من الطلب دلوقتي — جرّب تاني.")
                              : QStringLiteral("Could not remove the line from the order — try again.");
}

QString serverLineVoidApprovalText() {
  return serverLineArabicUi()
             ? QStringLiteral("الصنف ده اتبعت للمطبخ: حذفه محتاج رقم سري المدير وسبب الإلغاء.")
             : QStringLiteral("This line was sent to the kitchen: removing it needs a manager PIN and a reason.");
}

QString serverLineVoidTitle() {
  return serverLineArabicUi() ? QStringLiteral("إلغاء صنف اتبعت للمطبخ") : QStringLiteral("Void a line sent to the kitchen");
}

ServerLineVoid::ServerLineVoid(ServerLineCart& cart, OrderActionCubit& actions, ManagerApprovalPrompt& approval)
    : cart_(cart), actions_(actions), approval_(approval) {}

QString ServerLineVoid::keyFor(const QString& orderId, const nlohmann::ordered_json& body) {
  const QString signature = serverLineSignature(orderId, body);
  // The first request for a signature stores a new key; later ones find it until send removes it.
  auto it = keys_.find(signature);
  if (it == keys_.end()) it = keys_.insert(signature, generateUuidV4());
  return *it;
}

QCoro::Task<bool> ServerLineVoid::send(UpdateOrderItemsParams params) {
  // Body and signature are taken now because the parameters are moved away in the call below.
  // After a failure the key stays in the map, so a retry of the same body repeats it.
  const nlohmann::ordered_json body = params.toJson();
  const QString signature = serverLineSignature(params.orderId, body);
  const QString key = keyFor(params.orderId, body);
  const bool ok = co_await actions_.updateItems(std::move(params), key);
  // A body that went through is never sent again; keep the map small.
  if (ok) keys_.remove(signature);
  co_return ok;
}

void ServerLineVoid::afterVoid(quint64 lineIdentity, const QString& itemId, qint64 keepQuantity) {
  // Found again: the cart may have changed while the void was on its way.
  const auto now = cart_.lineByIdentity(lineIdentity);
  // The lookup has to come before this drop, which takes the line out of the cart. If the line had
  // already gone by then, no kept units are added.
  cart_.dropServerLine(itemId);
  if (keepQuantity > 0 && now) cart_.addLocalLine(keptServerLineUnits(*now, keepQuantity));
}

QCoro::Task<bool> ServerLineVoid::reduce(quint64 lineIdentity, qint64 keepQuantity) {
  const auto found = cart_.lineByIdentity(lineIdentity);
  if (!found) co_return false;
  // A copy of its own, since the cart can change during the awaits below.
  const SelectOrderProductModel line = *found;
  // A negative quantity means removing the line. Keeping 3 of 3 or more lowers nothing and ends
  // with false, before any request.
  const qint64 keep = std::max<qint64>(0, keepQuantity);
  if (keep >= line.quantity) co_return false;

  const QString orderId = cart_.serverOrderId().trimmed();
  const auto itemId = serverLineNonEmpty(line.serverItemId);
  if (!line.isServerLine || orderId.isEmpty() || !itemId) {
    // Nothing on the server to void: the cart removes it (recording what
    // the kitchen had seen) and the kept units come back as a new line.
    cart_.removeLine(lineIdentity);
    // Built from the copy, as the cart's own line has just been removed.
    if (keep > 0) cart_.addLocalLine(keptServerLineUnits(line, keep));
    co_return true;
  }

  UpdateOrderItemsParams params;
  params.orderId = orderId;
  // The server item is removed whole even when units are kept: lowering 3 to 1 voids all 3, and
  // afterVoid adds a local line of 1.
  params.removeItemIds = {*itemId};
  const bool ok = co_await send(params);
  if (ok) {
    actions_.reset();
    afterVoid(lineIdentity, *itemId, keep);
    co_return true;
  }

  const auto approvalAsked = actions_.voidApprovalRequired();
  if (!approvalAsked) {
    // Copied before the reset so that the notice does not depend on the state left after it.
    const QString message = actions_.state().message;
    actions_.reset();
    cart_.showError(message.trimmed().isEmpty() ? serverLineVoidFailedText() : message);
    co_return false;
  }

  std::optional<QString> serverMessage = serverLineArabicUi()
                                             ? serverLineNonEmpty(approvalAsked->messageAr)
                                             : serverLineNonEmpty(approvalAsked->messageEn);
  // On a screen that is not Arabic the Arabic message is the second choice, ahead of the built-in
  // text. An Arabic screen goes straight to the built-in text when its own message is blank.
  if (!serverMessage && !serverLineArabicUi()) serverMessage = serverLineNonEmpty(approvalAsked->messageAr);
  ManagerApprovalRequest request;
  request.title = serverLineVoidTitle();
  // The second line names the item with its full quantity, because that is what gets voided.
  request.message = serverMessage.value_or(serverLineVoidApprovalText()) + QLatin1Char('\n') + line.name +
                    QStringLiteral(" × ") + QString::number(line.quantity);
  request.permission = approvalAsked->requiredPermission.trimmed().isEmpty() ? QStringLiteral("order_void")
                                                                             : approvalAsked->requiredPermission;
  request.requireReason = true;
  actions_.reset();

  const QString item = *itemId;
  // Order id and item are captured by value, and this function is no coroutine itself: it passes
  // everything on by value, so the running task does not lean on the captures.
  ManagerApprovalPrompt::Verifier verify = [this, orderId, item](ManagerApprovalResult approval) {
    UpdateOrderItemsParams approved;
    approved.orderId = orderId;
    approved.removeItemIds = {item};
    approved.approverId = approval.approverId;
    approved.supervisorPin = approval.pin;
    approved.voidReason = approval.auditReason();
    return verifyApproved(std::move(approved));
  };
  const bool approved = co_await approval_.ask(request, verify);
  actions_.reset();
  // Without approval the cart stays as it was, with no notice from here.
  if (!approved) co_return false;
  afterVoid(lineIdentity, item, keep);
  co_return true;
}

// Answers the prompt: none means the back end accepted the void, a text is the reason it did not.
// The action state is left alone here; reduce resets it once the prompt has closed.
QCoro::Task<std::optional<QString>> ServerLineVoid::verifyApproved(UpdateOrderItemsParams params) {
  const bool ok = co_await send(std::move(params));
  if (ok) co_return std::nullopt;
  const QString message = actions_.state().message.trimmed();
  co_return message.isEmpty() ? I18n::instance().text(QStringLiteral("Something went wrong")) : message;
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle.
void ServerLineVoid::start(quint64 lineIdentity, qint64 keepQuantity) {
  serverLineDetachedReduce(this, lineIdentity, keepQuantity);
}

}  // namespace vel
