#pragma once
// A paused store ("sync-only"): the back end refuses new sales with 403
// "store_sync_only" but still takes offline orders, shifts, token refreshes
// and sign-outs. The till remembers until when the pause is expected to last
// (memory only: every start begins unpaused), refuses new sales meanwhile and
// shows a banner; it leaves the mode when the back end accepts a request a
// paused store may not make, or when the end time passes.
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
  static StoreSyncOnly& instance();

  // Enters or extends the mode when `body` is the paused-store refusal
  // ("code" exactly "store_sync_only", optional "sync_only_until"); true then.
  // Otherwise changes nothing and gives false. Never throws.
  static bool markFrom(const nlohmann::ordered_json& body);
  // Paused now; a pause whose end has passed is cleared here.
  static bool isActive();
  static void clear();
  // A request a paused store may still make: the path, lower-cased, holds
  // "/order/batch-sync", "/shift", "/refresh" or "/logout".
  static bool isSyncPath(const QString& path);
  // The expected end of the pause (local time), or nothing when not paused.
  static std::optional<QDateTime> until();

  static QString saleBlockedMessage();
  static QString bannerMessage();

  static void resetForTesting();

 signals:
  void untilChanged();

 private:
  StoreSyncOnly() = default;
  static void setUntil(std::optional<qint64> ms);
};

}  // namespace vel
