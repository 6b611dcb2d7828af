/*
 * Decides whether a medicine may be added and builds the prescription record that goes with it. A
 * controlled product needs the filled sheet and, when the till is online, an approved pharmacist
 * PIN; a product that only requires a prescription may get a soft confirmation. The outcome of run
 * has three forms: none stops the add, an empty object lets it go on without a record, and a
 * filled object is the record. PIN checks report the other way round, with none for approval and a
 * text for refusal.
 */
#include "features/pharmacy/presentation/rx_gate.h"
#include "core/helpers/cache_helper.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include <memory>
#include <utility>

#include "core/errors/failures.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/session/manager_check.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "features/pharmacy/pharmacy_strings.h"
#include "features/settings/domain/settings_manager_gate.h"

namespace vel {
namespace {

using RxJson = nlohmann::ordered_json;

QString rxPinText(bool arabic, const char* key) { return PharmacyStrings::t(arabic, QString::fromLatin1(key)); }

// The text of a failed check: no answer, the missing permission, the
// server's own message, or the generic text.
QString rxPinErrorText(const HttpResult& r, bool arabic)
{
  if (!r.error().status()) return rxPinText(arabic, "pinNoConnection");
  // The missing permission is tried before the server's message, so it wins when the answer
  // carries both.
  if (auto missing = SettingsManagerGate::approverMissingPermission(r.error().body(), arabic)) return *missing;
  const QString message = r.failure().message;
  return message.isEmpty() ? rxPinText(arabic, "pinGeneric") : message;
}

// A call that began without an item may go on without one; a call that had one stops once the item
// is destroyed. That is why hadContext has to be read before the first wait.
bool rxIsContext(const QPointer<QQuickItem>& context, bool hadContext) { return !hadContext || context; }

// The pharmacist PIN check of RxGate::verifyPin, on the gate's helper. It
// fails closed: only the pharmacist check itself approves, and an answer
// that does not plainly say the approver may dispense is a refusal. A
// discount approval of 0 % proves the PIN of someone who may give
// discounts, not of a pharmacist, so it never stands in.
QCoro::Task<std::optional<QString>> rxVerifyPin(HttpHelper& http, QString pin, QString approverId, bool arabic)
{
  // An exception is reported and returned as a text, so it counts as a refusal and never as an
  // approval.
  try {
    const QString permission = QString::fromLatin1(RxGate::kPermission);
    const HttpResult r = co_await postManagerCheck(http, permission, approverId, pin);
    if (r.ok()) {
      const RxJson& answer = r.data();
      if (answer.is_object() && answer.contains("can_dispense_controlled")) {
        const std::optional<bool> may = coerceBool(jsonField(answer, "can_dispense_controlled"));
        if (!may || !*may) co_return rxPinText(arabic, "pinNotPharmacist");
      }
      co_return std::nullopt;
    }
    const std::optional<int> status = r.error().status();
    const QString code = coerceString(jsonField(r.error().body(), "code")).value_or(QString());
    const bool refusal = code == QLatin1String("invalid_supervisor_pin") || code == QLatin1String("supervisor_pin_locked") ||
                         code == QLatin1String("approver_not_authorized") || status == 422 || status == 429;
    // A 404 has two readings. With one of the known codes it is a refusal and gets the error text;
    // without one, the till says that the check is not there.
    if (!refusal && status == 404) co_return rxPinText(arabic, "pinNoCheck");
    co_return rxPinErrorText(r, arabic);
  } catch (...) {
    reportCaught(u"pharmacist PIN check");
    co_return rxPinText(arabic, "pinGeneric");
  }
}

QCoro::Task<std::optional<QString>> rxCheckPin(HttpHelper& http, std::shared_ptr<std::optional<QString>> approved,
                                               QString pin, QString approverId, bool arabic)
{
  // The approver is written to the shared slot only after an approval. The refusal text goes back
  // to the prompt, and the slot is how run learns who approved.
  std::optional<QString> refused = co_await rxVerifyPin(http, pin, approverId, arabic);
  if (!refused) *approved = approverId;
  co_return refused;
}

}  // namespace

RxJson RxDraft::toRx(const std::optional<QString>& pharmacistId, bool pinVerified) const
{
  RxJson rx = RxJson::object();
  rx["prescription_number"] = prescriptionNumber.trimmed().toStdString();
  rx["patient_name"] = patientName.trimmed().toStdString();
  // Optional keys are left out when there is nothing to say, so a doctor name of blanks adds no
  // doctor_name at all.
  if (doctorName && !doctorName->trimmed().isEmpty()) rx["doctor_name"] = doctorName->trimmed().toStdString();
  if (pharmacistId && !pharmacistId->isEmpty()) rx["pharmacist_id"] = pharmacistId->toStdString();
  rx["pin_verified"] = pinVerified;
  // The opposite of pin_verified by construction, so a record holds exactly one of the two as
  // true.
  rx["captured_offline"] = !pinVerified;
  rx["captured_at"] = Clock::now().toUTC().toString(Qt::ISODateWithMs).toStdString();
  return rx;
}

void RxLineMarks::mark(const QString& productId)
{
  // An empty or already marked id changes nothing, so the revision rises and the signal goes out
  // only for a new mark.
  if (productId.isEmpty() || ids_.contains(productId)) return;
  ids_.insert(productId);
  ++revision_;
  emit changed();
}

bool RxPolicy::softConfirmRxOnly(const CacheHelper& prefs)
{
  QString error;
  const std::optional<LoginModel> cached = CachingData::getCachedUserDataCopy(prefs, &error);
  // A session that is missing, has no user or came with a read error counts as unknown.
  const bool known = cached && cached->user && error.isEmpty();
  // Doubt leads to asking: an unknown session or a user without a store wants the confirmation,
  // and only a known store can switch it off.
  const bool storeWants = !known || !cached->user->store || cached->user->store->rxSoftConfirm;
  const bool pharmacist = known && cached->user->holds(QString::fromLatin1(RxGate::kPermission));
  // Holding the dispense permission skips the question even when the store wants it. With an
  // unknown session no one counts as a pharmacist, so the question is asked.
  return storeWants && !pharmacist;
}

RxGate::RxGate(HttpHelper& http, CacheHelper& prefs, PharmacyDialogs& dialogs, PharmacyReach& reach,
               ManagerApprovalPrompt& approvals)
    : http_(http), prefs_(prefs), dialogs_(dialogs), reach_(reach), approvals_(approvals)
{
}

std::optional<QString> RxGate::signedInUserId(const CacheHelper& prefs)
{
  try {
    const std::optional<LoginModel> cached = CachingData::getCachedUserDataCopy(prefs);
    // An empty id is treated like a missing one. With none, toRx leaves pharmacist_id out of the
    // record.
    if (!cached || !cached->user || !cached->user->id || cached->user->id->isEmpty()) return std::nullopt;
    return cached->user->id;
  } catch (...) {
    reportCaught(u"prescription gate user");
    return std::nullopt;
  }
}

QCoro::Task<std::optional<RxJson>> RxGate::run(QPointer<QQuickItem> context, QString productName, bool controlled,
                                               bool requiresPrescription)
{
  // Local pointers are taken so that nothing after a wait goes through the gate itself. The
  // objects they point to still have to outlive the coroutine.
  PharmacyDialogs* dialogs = &dialogs_;
  PharmacyReach* reach = &reach_;
  ManagerApprovalPrompt* approvals = &approvals_;
  HttpHelper* http = &http_;
  const CacheHelper* prefs = &prefs_;
  const bool hadContext = !context.isNull();
  if (controlled) {
    const bool offlineNow = !reach->online();
    std::optional<RxDraft> draft = co_await dialogs->prescriptionSheet(context, productName, offlineNow);
    if (!draft || !rxIsContext(context, hadContext)) co_return std::nullopt;
    // Reachability is asked again because it can change while the sheet is being filled. If the
    // till is now offline, the record names the signed-in user and is marked unverified; if it
    // came back online, the PIN is asked after all.
    if (!reach->online()) co_return draft->toRx(signedInUserId(*prefs), false);
    const bool arabic = PharmacyStrings::isArabic();
    ManagerApprovalRequest request;
    request.title = PharmacyStrings::t(arabic, QStringLiteral("pinTitle"));
    request.message = PharmacyStrings::t(arabic, QStringLiteral("pinMessage")) + QLatin1Char('\n') + productName;
    request.permission = QString::fromLatin1(kPermission);
    // Shared between this coroutine and the verifier, which the prompt holds and calls, so the
    // slot lives as long as either needs it.
    auto approved = std::make_shared<std::optional<QString>>();
    ManagerApprovalPrompt::Verifier verifier = [http, approved, arabic](ManagerApprovalResult result) {
      return rxCheckPin(*http, approved, result.pin, result.approverId, arabic);
    };
    const bool ok = co_await approvals->ask(std::move(request), std::move(verifier));
    // Both are needed: the prompt must report success and a check must have stored an approver,
    // whose id goes into the record below.
    if (!ok || !*approved) co_return std::nullopt;
    co_return draft->toRx(*approved, true);
  }
  // Reached only for products that are not controlled. When no confirmation is due, the add goes
  // on without any dialog.
  if (requiresPrescription && RxPolicy::softConfirmRxOnly(*prefs)) {
    const bool yes = co_await dialogs->confirmRxOnly(context, productName);
    if (!yes) co_return std::nullopt;
  }
  co_return std::optional<RxJson>(RxJson::object());
}

QCoro::Task<std::optional<QString>> RxGate::verifyPin(QString pin, QString approverId, bool arabic)
{
  return rxVerifyPin(http_, std::move(pin), std::move(approverId), arabic);
}

}  // namespace vel
