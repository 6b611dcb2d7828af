#pragma once
// A paused store ("sync-only"): the back end refuses new sales with 403
// "store_sync_only" but still takes offline orders, shifts, token refreshes
// and sign-outs. The till remembers until when the pause is expected to last
// (memory only: every start begins unpaused), refuses new sales meanwhile and
// shows a banner; it leaves the mode when the back end accepts a request a
// paused store may not make, or when the end time passes. The composition
// root makes the till's one and gives it to the shared client, the account
// reset, the sale's placement, the pay screen and the banner.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace vel {

class StoreSyncOnly : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kShortestPauseSeconds = 300;
  static constexpr qint64 kAssumedPauseSeconds = 259200;   // 3 days
  static constexpr qint64 kLongestPauseSeconds = 2592000;  // 30 days

  // Emits untilChanged() on every change of until().
  explicit StoreSyncOnly(QObject* parent = nullptr) : QObject(parent) {}

  // Enters or extends the mode when `body` is the paused-store refusal
  // ("code" exactly "store_sync_only", optional "sync_only_until"); true then.
  // Otherwise changes nothing and gives false. Never throws.
  bool markFrom(const nlohmann::ordered_json& body);
  // Paused now; a pause whose end has passed is cleared here.
  bool isActive();
  void clear();
  // A request a paused store may still make: the path, lower-cased, holds
  // "/order/batch-sync", "/shift", "/refresh" or "/logout".
  static bool isSyncPath(const QString& path);
  // The expected end of the pause (local time), or nothing when not paused.
  std::optional<QDateTime> until() const;

  static QString saleBlockedMessage();
  QString bannerMessage() const;

 signals:
  void untilChanged();

 private:
  void setUntil(std::optional<qint64> ms);

  std::optional<qint64> untilMs_;
};

}  // namespace vel
