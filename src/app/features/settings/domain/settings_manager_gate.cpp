/*
 * Grants a timed unlock for one permission after a manager's PIN passes the back end's check.
 * require() hands the approval prompt a verifier; for a PIN given to it, the verifier posts the
 * check, runs the caller's own step, and answers with a text to show or with nothing when
 * accepted. An accepted approver is written to a slot shared with require(), which reads it once
 * the prompt returns and only then stores the deadline. A failed check is turned into display text
 * by refusalText().
 */
#include "features/settings/domain/settings_manager_gate.h"

#include <memory>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/session/manager_check.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {
namespace {

QString managerGateText(bool arabic, const char* key) { return translateArabicOrEnglish(arabic, QString::fromLatin1(key)); }

// The back end's check of the approver's PIN for `permission`: none when it
// holds, else the text the dialog shows while it stays open.
QCoro::Task<std::optional<QString>> gateManagerCheck(QPointer<QObject> alive, HttpHelper* http, QString permission,
                                                     QString approverId, QString pin, bool arabic)
{
  // The raw pointer is used only after this test, because a PIN may be submitted once the HTTP
  // helper is already destroyed.
  if (!alive) co_return managerGateText(arabic, "managerGate.tryAgain");
  const HttpResult r = co_await postManagerCheck(*http, permission, approverId, pin);
  if (r.ok()) co_return std::nullopt;
  co_return SettingsManagerGate::refusalText(r, arabic);
}

using GateThen = std::function<QCoro::Task<std::optional<QString>>(ManagerApprovalResult)>;

// The same, noting the approver whose PIN held, then the caller's own step.
QCoro::Task<std::optional<QString>> gateVerify(std::shared_ptr<std::optional<QString>> approver,
                                               std::shared_ptr<std::optional<QString>> lastApprover,
                                               QPointer<QObject> alive, HttpHelper* http, QString permission,
                                               bool arabic, GateThen then, ManagerApprovalResult result)
{
  // Copied first, since `result` is moved into the caller's step while the id is still needed
  // after it.
  const QString approverId = result.approverId;
  std::optional<QString> refused = co_await gateManagerCheck(alive, http, permission, approverId, result.pin, arabic);
  if (refused) co_return refused;
  *lastApprover = approverId;
  // An empty function means the caller has no further step, and calling it would throw. When the
  // step returns a text, this attempt ends before the approver slot is filled, so it cannot unlock
  // the permission.
  if (then) {
    QCoro::Task<std::optional<QString>> step = then(std::move(result));
    std::optional<QString> declined = co_await std::move(step);
    if (declined) co_return declined;
  }
  *approver = approverId;
  co_return std::nullopt;
}

}  // namespace

SettingsManagerGate::SettingsManagerGate(ManagerApprovalPrompt& prompt, HttpHelper& http) : prompt_(prompt), http_(http)
{
}

bool SettingsManagerGate::isUnlockedFor(const QString& permission) const
{
  // The deadline itself is already locked: an unlock stored at 5,000 ms ends at 125,000, so
  // 124,999 passes and 125,000 does not. Expired entries stay in the map until they are replaced
  // or relock() clears them.
  const auto it = unlockedUntil_.constFind(permission);
  return it != unlockedUntil_.constEnd() && *it > Clock::elapsedMs();
}

QString SettingsManagerGate::dialogMessage(const ManagerGateAsk& ask, bool arabic)
{
  const QString& title = arabic ? ask.titleAr : ask.titleEn;
  const QString& detail = arabic ? ask.detailAr : ask.detailEn;
  return title + QLatin1Char('\n') + (detail.isEmpty() ? managerGateText(arabic, "managerGate.defaultDetail") : detail);
}

QCoro::Task<bool> SettingsManagerGate::require(ManagerGateAsk ask)
{
  if (!ask.fresh && isUnlockedFor(ask.permission)) co_return true;
  const bool arabic = isArabicUi();
  ManagerApprovalRequest request;
  request.title = managerGateText(arabic, "managerGate.title");
  request.message = dialogMessage(ask, arabic);
  request.permission = ask.permission;
  // The verifier may outlive this call's frame: it keeps what it reads.
  auto approver = std::make_shared<std::optional<QString>>();
  const std::shared_ptr<std::optional<QString>> lastApprover = lastApproverId_;
  HttpHelper* http = &http_;
  const QPointer<QObject> alive(&http_);
  const QString permission = ask.permission;
  const GateThen then = ask.then;
  // Captures copies and shared pointers but not `this`, so a late PIN never touches a gate that
  // has been destroyed.
  const ManagerApprovalPrompt::Verifier verify = [approver, lastApprover, http, alive, permission, arabic,
                                                  then](ManagerApprovalResult result) {
    return gateVerify(approver, lastApprover, alive, http, permission, arabic, then, std::move(result));
  };
  const bool approved = co_await prompt_.ask(std::move(request), verify);
  // The prompt's yes is not enough by itself: the verifier must also have recorded an approver in
  // this call's slot.
  if (!approved || !*approver) co_return false;
  // The time runs from the end of the dialog, not from the request. Inserting replaces an earlier
  // deadline, so a fresh approval starts the full period again.
  unlockedUntil_.insert(permission, Clock::elapsedMs() + kUnlockMs);
  co_return true;
}

// The last approver's id is kept. A dialog already open is not cancelled either, and its approval
// can still unlock the permission afterwards.
void SettingsManagerGate::relock() { unlockedUntil_.clear(); }

QString SettingsManagerGate::refusalText(const HttpResult& failed, bool arabic)
{
  if (failed.ok()) return managerGateText(arabic, "managerGate.tryAgain");
  if (noAnswer(failed)) return managerGateText(arabic, "managerGate.noConnection");
  const TransportError& error = failed.error();
  // Reached by failures without a status that are neither a lost connection nor a timeout.
  if (!error.response || error.response->status <= 0) return managerGateText(arabic, "managerGate.tryAgain");
  const ServerFailure failure = failed.failure();
  // Comes before the server's own words because this text tells the user to pick another manager,
  // where retrying the same PIN would not help.
  if (auto missing = approverMissingPermission(error.body(), arabic)) return *missing;
  // The server's words in the screen's language, else the status's own text;
  // nothing technical reaches the manager.
  if (const auto shown = AppNotice::sanitize(failure.message, NoticeKind::info, arabic); shown && !shown->isEmpty())
    return *shown;
  return managerGateText(arabic, "managerGate.tryAgain");
}

bool SettingsManagerGate::noAnswer(const HttpResult& result)
{
  if (result.ok()) return false;
  const TransportError& error = result.error();
  // Any positive status means the back end did answer, whatever kind the failure carries.
  if (error.response && error.response->status > 0) return false;
  const FailureKind kind = result.failure().kind;
  return kind == FailureKind::connectivity || kind == FailureKind::timeout;
}

std::optional<QString> SettingsManagerGate::approverMissingPermission(const nlohmann::ordered_json& body, bool arabic)
{
  if (!body.is_object()) return std::nullopt;
  if (coerceString(jsonField(body, "code")).value_or(QString()) != QLatin1String("approver_not_authorized"))
    return std::nullopt;
  const nlohmann::ordered_json& one = jsonField(body, "required_permission");
  const nlohmann::ordered_json& many = jsonField(body, "required_permissions");
  // The type test must come before get_ref(), which throws on a value that is not a string. A
  // "required_permissions" of ["order_void"] counts as named; an empty list with no single
  // permission does not, and refusalText() then goes on to the server's words.
  const bool named = (one.is_string() && !one.get_ref<const std::string&>().empty()) || (many.is_array() && !many.empty());
  if (!named) return std::nullopt;
  return managerGateText(arabic, "managerGate.missingPermission");
}

}  // namespace vel
