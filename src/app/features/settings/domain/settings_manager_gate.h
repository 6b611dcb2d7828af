#pragma once
// The manager unlock of guarded settings and queue actions: require() asks a
// manager's PIN through the till's approval prompt, checks it on the back
// end for the permission asked, and keeps that permission unlocked for
// 120 s of running time; relock() forgets every unlock. Also what the
// manager PIN checks read of the back end's refusal of an approver who lacks
// the permission.
//
// There is no check without the permission: a back end that cannot check
// it (404, or a 403 that is no refusal of the PIN) refuses the approval, as
// any other failure does; an approver of discounts never unlocks a setting.
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "features/orders/presentation/approval/manager_approval.h"

namespace vel {

class HttpHelper;
class HttpResult;

struct ManagerGateAsk {
  // The action being approved ("Turn off auto-lock").
  QString titleAr;
  QString titleEn;
  // Why a manager is needed; the gate's own line when empty.
  QString detailAr;
  QString detailEn;
  // Ask even when the permission is still unlocked.
  bool fresh = false;
  QString permission = QStringLiteral("order_void");
  // Runs inside the dialog once the PIN held, so that a refusal of the
  // action itself shows in the same dialog: its text keeps the dialog open
  // and the permission locked. Not run when the unlock spares the dialog.
  std::function<QCoro::Task<std::optional<QString>>(ManagerApprovalResult)> then;
};

class SettingsManagerGate {
 public:
  static constexpr qint64 kUnlockMs = 120'000;

  // The PIN is asked through `prompt` and checked through `http`; both
  // outlive the gate.
  SettingsManagerGate(ManagerApprovalPrompt& prompt, HttpHelper& http);

  // True at once while `ask.permission` is unlocked (unless fresh); else
  // true once a manager's PIN was accepted for it (and `then` gave no
  // text), false when the dialog was dismissed.
  QCoro::Task<bool> require(ManagerGateAsk ask);
  bool isUnlockedFor(const QString& permission) const;
  void relock();
  // The approver whose PIN was verified last, even when `then` refused the
  // action; none before the first.
  std::optional<QString> lastApproverId() const { return *lastApproverId_; }

  // The dialog's line: the title, a line break, the detail (or the gate's
  // own reason when the caller gave none for that language).
  static QString dialogMessage(const ManagerGateAsk& ask, bool arabic);
  // The text the dialog shows for a failed check, first match wins: no
  // answer at all, the missing permission, the server's words (or the fixed
  // text of the status), the gate's own "try again".
  static QString refusalText(const HttpResult& failed, bool arabic);
  // A request that met no answer at all (no connection, or a timeout before
  // any status): the link, not the back end, which the till's guarded
  // actions tell apart from a refusal.
  static bool noAnswer(const HttpResult& result);
  // The till's text when `body` is an object whose "code" is
  // "approver_not_authorized" and which names the missing permission (a
  // non-empty "required_permission" text or "required_permissions" list);
  // none otherwise. The permission names are not shown.
  static std::optional<QString> approverMissingPermission(const nlohmann::ordered_json& body, bool arabic);

 private:
  ManagerApprovalPrompt& prompt_;
  HttpHelper& http_;
  // Permission → when its unlock ends, on Clock::elapsedMs(): a wall clock
  // set back never stretches an unlock.
  QHash<QString, qint64> unlockedUntil_;
  // Shared with the dialog's verifier, which may outlive a call's frame.
  std::shared_ptr<std::optional<QString>> lastApproverId_ = std::make_shared<std::optional<QString>>();
};

}  // namespace vel
