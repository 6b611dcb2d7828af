#include "features/settings/domain/settings_manager_gate.h"

#include <memory>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/session/manager_check.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/presentation/approval/manager_approval.h"

namespace vel {
namespace {

// The back end's check of the approver's PIN for `permission`: none when it
// holds, else the text the dialog shows while it stays open.
QCoro::Task<std::optional<QString>> gateManagerCheck(QPointer<QObject> alive, HttpHelper* http, QString permission,
                                                     QString approverId, QString pin, bool arabic)
{
  if (!alive) co_return AppNotice::messageForText(std::nullopt, arabic);
  const HttpResult r = co_await postManagerCheck(*http, permission, approverId, pin);
  if (r.ok()) co_return std::nullopt;
  if (auto missing = SettingsManagerGate::approverMissingPermission(r.error().body(), arabic)) co_return *missing;
  co_return AppNotice::messageFor(r.failure(), arabic);
}

// The same, noting the approver whose PIN held.
QCoro::Task<std::optional<QString>> gateVerify(std::shared_ptr<std::optional<QString>> approver, QPointer<QObject> alive,
                                               HttpHelper* http, QString permission, bool arabic,
                                               ManagerApprovalResult result)
{
  const QString approverId = result.approverId;
  std::optional<QString> refused = co_await gateManagerCheck(alive, http, permission, approverId, result.pin, arabic);
  if (!refused) *approver = approverId;
  co_return refused;
}

}  // namespace

SettingsManagerGate::SettingsManagerGate(ManagerApprovalPrompt& prompt, HttpHelper& http) : prompt_(prompt), http_(http)
{
}

QCoro::Task<bool> SettingsManagerGate::require(ManagerGateAsk ask)
{
  const qint64 now = Clock::nowMs();
  if (!ask.fresh && unlockedUntil_.value(ask.permission, 0) > now) co_return true;
  const bool arabic = isArabicUi();
  ManagerApprovalRequest request;
  request.title = arabic ? ask.titleAr : ask.titleEn;
  request.message = arabic ? ask.detailAr : ask.detailEn;
  request.permission = ask.permission;
  // The verifier may outlive this call's frame: it keeps what it reads.
  auto approver = std::make_shared<std::optional<QString>>();
  HttpHelper* http = &http_;
  const QPointer<QObject> alive(&http_);
  const QString permission = ask.permission;
  const ManagerApprovalPrompt::Verifier verify = [approver, http, alive, permission, arabic](ManagerApprovalResult result) {
    return gateVerify(approver, alive, http, permission, arabic, std::move(result));
  };
  const bool approved = co_await prompt_.ask(std::move(request), verify);
  if (!approved || !*approver) co_return false;
  lastApproverId_ = *approver;
  unlockedUntil_.insert(permission, Clock::nowMs() + kUnlockMs);
  co_return true;
}

void SettingsManagerGate::relock() { unlockedUntil_.clear(); }

std::optional<QString> SettingsManagerGate::approverMissingPermission(const nlohmann::ordered_json& body, bool arabic)
{
  if (!body.is_object()) return std::nullopt;
  if (coerceString(jsonField(body, "code")).value_or(QString()) != QLatin1String("approver_not_authorized"))
    return std::nullopt;
  const nlohmann::ordered_json& one = jsonField(body, "required_permission");
  const nlohmann::ordered_json& many = jsonField(body, "required_permissions");
  const bool named = (one.is_string() && !one.get_ref<const std::string&>().empty()) || (many.is_array() && !many.empty());
  if (!named) return std::nullopt;
  return arabic ? QStringLiteral("الـ PIN ده مالوش الصلاحية دي. اختار مدير عنده الصلاحية.")
                : QStringLiteral("That PIN doesn't have this permission. Pick a manager who does.");
}

}  // namespace vel
