/*
 * Drives the petty-cash form: typed text is filtered into amount_ and reason_, and a save checks
 * them, posts the movement under an idempotency key and, once booked, clears the form and reloads
 * the list. A pay-out refused for want of a manager goes to approveAndSave, whose verifier posts
 * it again with the approver's id and PIN. The coroutines take a Self handle and test it after a
 * wait before touching the model, since the dialog may close while a request is out.
 */
#include "features/shift/presentation/cash_movement/cash_movement_model.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>

#include <QCoroTask>

#include <chrono>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/utils/digits.h"
#include "core/utils/json_readers.h"
#include "features/shift/data/shift_repo.h"
#include "features/shift/domain/shift_amounts.h"
#include "features/shift/presentation/shift_ports.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Besides 0-9 this keeps Arabic-Indic and Persian digits, the Arabic decimal and thousands
// separators, the point, the comma and the blank. Signs are dropped, so typing -5 leaves 5.
bool cashAmountCharAllowed(QChar c)
{
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9) || u == u'.' ||
         u == u',' || u == 0x066B || u == 0x066C || u == u' ';
}

// The amount as the form's key reads it: its shortest text, a whole amount
// with ".0" (25 is "25.0").
QString cashKeyAmount(Decimal amount)
{
  const QString text = amount.toString();
  return amount.isWhole() ? text + QStringLiteral(".0") : text;
}

// A write the back end may have taken although its answer never came: no
// answer, a time-out, 408 or a server error.
bool cashAnswerUnknown(const ShiftCallError& error)
{
  if (!error.isHttp()) return false;
  const std::optional<int> status = error.status();
  return !status || *status == 408 || *status >= 500;
}

QString cashApprovedKey()
{
  // The key comes from the time and not from the movement, so an equal pay-out made later gets a
  // key of its own.
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return QStringLiteral("shift-cash-") + QString::number(qint64(micros));
}

QByteArray cashApprovedDigest(const QString& shiftId, const CashMovementRequest& request)
{
  // The body holds the type, amount, reason, approver and PIN, so the digest changes when one of
  // them does, and with it the key that postApproved sends.
  const QByteArray body = QByteArray::fromStdString(request.toJson().dump());
  return QCryptographicHash::hash(shiftId.toUtf8() + '|' + body, QCryptographicHash::Sha256);
}

}  // namespace

QString cashMovementErrorMessage(const ShiftCallError& error)
{
  if (error.isHttp()) {
    const ServerFailure failure = error.httpFailure();
    if (failure.hasServerMessage && !failure.message.trimmed().isEmpty()) return failure.message;
  }
  return translate(QStringLiteral("pettyCash.failed"));
}

std::optional<QString> cashMovementServerCode(const ShiftCallError& error)
{
  if (!error.isHttp()) return std::nullopt;
  const Json& body = error.replyBody();
  if (!body.is_object()) return std::nullopt;
  const Json& code = jsonField(body, "code");
  if (code.is_null()) return std::nullopt;
  return coerceString(code);
}

// Only the currency code and shift id are moved out of opening; the body still reads the rest.
// decimals_ is computed from the member currencyCode_, so that member must stay declared before
// it.
CashMovementModel::CashMovementModel(CashMovementPorts& ports, CashMovementOpening opening, QObject* parent)
    : QObject(parent),
      ports_(ports),
      currencyCode_(std::move(opening.currencyCode)),
      shiftId_(std::move(opening.shiftId)),
      decimals_(AppCurrency::decimalsForCode(currencyCode_)),
      list_(CashMovementList::empty()),
      rows_([](const CashMovementRow& r) { return r.key; },
            {{"payIn", [](const CashMovementRow& r) { return QVariant(r.payIn); }},
             {"title", [](const CashMovementRow& r) { return QVariant(r.title); }},
             {"subtitle", [](const CashMovementRow& r) { return QVariant(r.subtitle); }},
             {"amountText", [](const CashMovementRow& r) { return QVariant(r.amountText); }}})
{
  if (opening.initialType == u"pay_in" || opening.initialType == u"pay_out") type_ = *opening.initialType;
  // Rounding comes before the prefill, so that 12.999 at two decimals becomes 13 and shows as
  // "13". A zero or negative amount leaves the field empty.
  if (opening.initialAmount && *opening.initialAmount > Decimal())
    amount_ = amountPrefill(opening.initialAmount->roundHalfAwayFromZero(decimals_), decimals_);
  if (opening.initialReason && !opening.initialReason->trimmed().isEmpty())
    reason_ = opening.initialReason->trimmed().left(kMaxReason);
  refresh();
}

void CashMovementModel::setType(const QString& type)
{
  if (saving_ || type_ == type || (type != u"pay_in" && type != u"pay_out")) return;
  type_ = type;
  emit changed();
}

void CashMovementModel::setAmount(const QString& text)
{
  QString kept;
  for (const QChar c : text)
    if (cashAmountCharAllowed(c)) kept += c;
  // With "12" held, typing "12x" filters back to "12": nothing is stored, yet changed() must go
  // out or the field would keep the x.
  if (saving_ || kept == amount_) {
    if (kept != text) emit changed();  // the field shows what was kept
    return;
  }
  amount_ = kept;
  emit changed();
}

void CashMovementModel::setReason(const QString& text)
{
  const QString kept = text.left(kMaxReason);
  if (saving_ || kept == reason_) {
    if (kept != text) emit changed();
    return;
  }
  reason_ = kept;
  emit changed();
}

QString CashMovementModel::money(Decimal amount) const { return shiftMoneyText(amount, currencyCode_); }

QString CashMovementModel::currencyLabel() const { return vel::currencyLabel(currencyCode_); }

QString CashMovementModel::expectedCashText() const { return expectedCash_ ? money(*expectedCash_) : QString(); }
QString CashMovementModel::payInTotalText() const { return money(list_.payIn); }
QString CashMovementModel::payOutTotalText() const { return money(list_.payOut); }
// A zero refund total gives an empty text, unlike the pay-in and pay-out totals, which show their
// zero.
QString CashMovementModel::refundTotalText() const { return list_.refund.isZero() ? QString() : money(list_.refund); }

QString CashMovementModel::typeLabel(const QString& type) const
{
  if (type == u"pay_in") return translate(QStringLiteral("pettyCash.payIn"));
  if (type == u"pay_out") return translate(QStringLiteral("pettyCash.payOut"));
  if (type == u"refund") return translate(QStringLiteral("pettyCash.refund"));
  return type;
}

void CashMovementModel::showList(CashMovementList list)
{
  list_ = std::move(list);
  std::vector<CashMovementRow> rows;
  rows.reserve(list_.movements.size());
  int i = 0;
  for (const CashMovement& m : list_.movements) {
    CashMovementRow row;
    // The position keeps keys unique when ids are empty or repeated: two leading movements without
    // an id become "row#0" and "row#1".
    row.key = (m.id.isEmpty() ? QStringLiteral("row") : m.id) + u'#' + QString::number(i++);
    row.payIn = m.type == u"pay_in";
    row.title = m.reason.trimmed().isEmpty() ? typeLabel(m.type) : m.reason;
    QStringList parts{typeLabel(m.type)};
    if (m.createdAt && m.createdAt->isValid()) parts << m.createdAt->toLocalTime().toString(QStringLiteral("HH:mm"));
    if (m.createdBy && !m.createdBy->isEmpty()) parts << *m.createdBy;
    row.subtitle = parts.join(QStringLiteral(" · "));
    // The amount is a magnitude, so the sign comes from the type: plus for a pay-in, the minus
    // sign U+2212 for everything else, refunds included.
    row.amountText = (row.payIn ? QStringLiteral("+") : QString(QChar(0x2212))) + money(m.amount);
    rows.push_back(std::move(row));
  }
  rows_.replace(std::move(rows));
}

void CashMovementModel::refresh() { runRefresh(Self(this)); }

QCoro::Task<void> CashMovementModel::runRefresh(Self self)
{
  self->loading_ = true;
  self->loadError_.clear();
  emit self->changed();
  const QString shiftId = self->shiftId_;
  CashMovementPorts& ports = self->ports_;
  ShiftCall<CashMovementList> call;
  try {
    call = co_await ports.repo().fetchCashMovements(shiftId);
  } catch (...) {
    reportCaught(u"loading the cash movements");
  }
  if (!self || !self->live()) co_return;
  // A failed reload sets only the error; the rows and totals of the last good load stay.
  if (call) self->showList(call.value());
  else self->loadError_ = translate(QStringLiteral("pettyCash.loadFailed"));
  self->loading_ = false;
  emit self->changed();
}

void CashMovementModel::save()
{
  // runSave does not test saving_ itself, so its callers must. It sets the flag before its first
  // wait, which is what stops a second press from posting again.
  if (saving_) return;
  runSave(Self(this));
}

QCoro::Task<void> CashMovementModel::saveNow()
{
  if (saving_) co_return;
  co_await runSave(Self(this));
}

void CashMovementModel::afterSaved(const Json& answer)
{
  amount_.clear();
  reason_.clear();
  error_.clear();
  saving_ = false;
  const Json& expected = jsonField(answer, "expected_cash");
  // An answer without a readable figure clears the earlier one, so an expected cash from before
  // this movement does not stay on screen.
  expectedCash_ = asDecimalOrNull(expected);
  emit changed();
  ports_.notice(translate(QStringLiteral("pettyCash.saved")), NoticeKind::success);
  refresh();
}

QCoro::Task<void> CashMovementModel::runSave(Self self)
{
  const std::optional<Decimal> typed = parseTypedAmount(self->amount_);
  const QString reason = self->reason_.trimmed();
  if (!typed || *typed <= Decimal()) {
    self->error_ = translate(QStringLiteral("shift.invalidAmount"));
    emit self->changed();
    co_return;
  }
  if (reason.isEmpty()) {
    self->error_ = translate(QStringLiteral("pettyCash.reasonRequired"));
    emit self->changed();
    co_return;
  }
  // The request and the key both use the rounded amount: at two decimals 12.345 is sent as 12.35.
  const Decimal amount = typed->roundHalfAwayFromZero(self->decimals_);
  const QString type = self->type_;
  const QString shiftId = self->shiftId_;
  const CashMovementRequest request(type, amount, reason);
  self->saving_ = true;
  self->error_.clear();
  emit self->changed();
  // A pay-in of 25 for "float" on shift 7 is keyed by "7|pay_in|25.0|float"; the key must describe
  // the same values as the request.
  const QString key = self->idempotency_.keyFor(
      QStringLiteral("shift-cash"), shiftId + u'|' + type + u'|' + cashKeyAmount(amount) + u'|' + reason);
  CashMovementPorts& ports = self->ports_;
  const ShiftCall<Json> call = co_await ports.repo().addCashMovement(shiftId, request, key);
  if (!self) co_return;
  if (call) {
    // This comes before the live() check because the movement is booked even when the form is no
    // longer there to show it.
    self->idempotency_.rotate();
    if (!self->live()) co_return;
    self->afterSaved(call.value());
    co_return;
  }
  if (!self->live()) co_return;
  const ShiftCallError& e = call.error();
  const std::optional<QString> code = cashMovementServerCode(e);
  // These codes open the manager's approval for a pay-out only; for a pay-in they are shown as an
  // ordinary error.
  const bool needsManager = code && (*code == u"pay_out_pin_required" || *code == u"invalid_supervisor_pin" ||
                                     *code == u"approver_not_authorized");
  self->saving_ = false;
  if (type == u"pay_out" && needsManager) {
    emit self->changed();
    co_await approveAndSave(self, request, cashMovementErrorMessage(e));
    co_return;
  }
  self->error_ = cashMovementErrorMessage(e);
  emit self->changed();
}

// The approved post sends a key of its own, kept while the same approved
// movement is retried and its last answer is unknown: the back end may have
// booked it already, and the retry must not book it again. A booked answer
// or a refusal drops it.
QCoro::Task<std::optional<QString>> CashMovementModel::postApproved(Self self, QString shiftId,
                                                                   CashMovementRequest request,
                                                                   std::shared_ptr<std::optional<Json>> answer,
                                                                   QString approverId, QString pin)
{
  // The result is the message for the manager's prompt, and none means no error. None is also
  // returned when the model is gone, with answer left empty, so approveAndSave must check answer
  // as well as the approval.
  if (!self) co_return std::nullopt;
  const CashMovementRequest approved = request.withApproval(approverId, normalizePinDigits(pin));
  const QByteArray digest = cashApprovedDigest(shiftId, approved);
  if (!self->approvedKey_ || self->approvedFor_ != digest) {
    self->approvedKey_ = cashApprovedKey();
    self->approvedFor_ = digest;
  }
  const QString key = *self->approvedKey_;
  CashMovementPorts& ports = self->ports_;
  const ShiftCall<Json> call = co_await ports.repo().addCashMovement(shiftId, approved, key);
  if (!self) co_return std::nullopt;
  if (call) {
    self->approvedKey_.reset();
    self->approvedFor_.clear();
    *answer = call.value();
    co_return std::nullopt;
  }
  // After a 503 the key stays for a retry of the same movement; after a 403 the next attempt gets
  // a new one.
  if (!cashAnswerUnknown(call.error())) {
    self->approvedKey_.reset();
    self->approvedFor_.clear();
  }
  co_return cashMovementErrorMessage(call.error());
}

QCoro::Task<void> CashMovementModel::approveAndSave(Self self, CashMovementRequest request, QString firstMessage)
{
  // The verifier can return only a message, so the booked reply travels back through this shared
  // slot, which stays alive as long as the verifier does.
  auto answer = std::make_shared<std::optional<Json>>();
  const QString shiftId = self->shiftId_;
  // The approved post sends a key of its own, kept while the same approved
  // movement is retried and its last answer is unknown: the back end may
  // have booked it already, and the retry must not book it again.
  const CashMovementPorts::Verifier verify = [self, shiftId, request, answer](QString approverId, QString pin) {
    // The captures are passed as by-value arguments, so the running task owns its copies and does
    // not depend on the lambda's lifetime.
    return postApproved(self, shiftId, request, answer, std::move(approverId), std::move(pin));
  };
  ShiftManagerAsk ask;
  ask.title = translate(QStringLiteral("pettyCash.payOut"));
  ask.message = firstMessage;
  ask.permission = QStringLiteral("treasury_pay_in_out");
  CashMovementPorts& ports = self->ports_;
  bool approved = false;
  try {
    approved = co_await ports.askManager(std::move(ask), verify);
  } catch (...) {
    reportCaught(u"the manager approval of a pay-out");
  }
  if (!self || !self->live()) co_return;
  if (approved && *answer) {
    // The movement was booked under the approval's own key, so the first attempt's key is retired
    // here too; the next equal movement must not reuse it.
    self->idempotency_.rotate();
    self->afterSaved(**answer);
    co_return;
  }
  // Without an approval the original refusal is shown, and the typed amount and reason stay for
  // another try.
  self->error_ = firstMessage;
  emit self->changed();
}

}  // namespace vel

namespace vel {

QCoro::Task<void> showCashMovementDialog(CashMovementPorts& ports, CashMovementOpening opening)
{
  auto* model = new CashMovementModel(ports, std::move(opening));
  const QPointer<CashMovementModel> held(model);
  try {
    const QByteArray type = QByteArrayLiteral("CashMovementDialog");
    const QVariantMap none;
    co_await ports.showDialog(type, none, model);
  } catch (...) {
    reportCaught(u"the cash movement dialog");
  }
  // Runs after a failed dialog too. The QPointer covers a model already destroyed during the wait,
  // and deleteLater leaves the deletion to the event loop, so calls still running on the model can
  // return first.
  if (held) {
    held->detach();
    held->deleteLater();
  }
}

}  // namespace vel
