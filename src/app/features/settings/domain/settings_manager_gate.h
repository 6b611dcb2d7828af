#pragma once
// The manager unlock of guarded settings and queue actions: require() asks a
// manager's PIN through the till's approval prompt, checks it on the back
// end for the permission asked, and keeps that permission unlocked for
// 120 s; relock() forgets every unlock. Also what the manager PIN checks
// read of the back end's refusal of an approver who lacks the permission.
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

class HttpHelper;
class ManagerApprovalPrompt;

struct ManagerGateAsk {
  QString titleAr;
  QString titleEn;
  QString detailAr;
  QString detailEn;
  // Ask even when the permission is still unlocked.
  bool fresh = false;
  QString permission = QStringLiteral("order_void");
};

class SettingsManagerGate {
 public:
  static constexpr qint64 kUnlockMs = 120'000;

  // The PIN is asked through `prompt` and checked through `http`; both
  // outlive the gate.
  SettingsManagerGate(ManagerApprovalPrompt& prompt, HttpHelper& http);

  // True at once while `ask.permission` is unlocked (unless fresh); else
  // true once a manager's PIN was accepted for it, false when the dialog
  // was dismissed.
  QCoro::Task<bool> require(ManagerGateAsk ask);
  void relock();
  // The approver whose PIN was verified last; none before the first.
  std::optional<QString> lastApproverId() const { return lastApproverId_; }

  // The till's text when `body` is an object whose "code" is
  // "approver_not_authorized" and which names the missing permission (a
  // non-empty "required_permission" text or "required_permissions" list);
  // none otherwise. The permission names are not shown.
  static std::optional<QString> approverMissingPermission(const nlohmann::ordered_json& body, bool arabic);

 private:
  ManagerApprovalPrompt& prompt_;
  HttpHelper& http_;
  // Permission → when its unlock ends (Clock milliseconds).
  QHash<QString, qint64> unlockedUntil_;
  std::optional<QString> lastApproverId_;
};

}  // namespace vel
