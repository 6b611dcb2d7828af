#pragma once
// The floor of a branch as the back end keeps it: zones holding tables, read
// as immutable records (every change goes to the back end and the records are
// read again), and the table the till serves an order on. Every reader here is
// lenient (an odd value falls back to its default) except the older
// zones-with-tables answer, which the cart's table picker reads strictly.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"

namespace vel {

// In this order: the status label ranks by it.
enum class TableStatus { available = 0, reserved = 1, occupied = 2 };

// The value whose name is exactly `text` (no trimming, case counts);
// available for anything else.
TableStatus tableStatusFromString(const QString& text);
QString tableStatusName(TableStatus status);

struct TableEntity {
  QString id;
  QString nameEn;
  QString nameAr;
  // As the back end sent it (a number arrives as its text); never a number.
  QString seats;
  TableStatus status = TableStatus::available;
  QString zoneId;
  QString storeId;
  std::optional<QString> activeOrderId;
  std::optional<qint64> positionX;
  std::optional<qint64> positionY;
  QDateTime createdAt;
  QDateTime updatedAt;
  std::optional<QDateTime> orderOpenedAt;
  std::optional<Decimal> currentTotal;
  bool kitchenHold = false;
  bool kitchenFired = false;
  // Trimmed and lower-cased.
  std::optional<QString> paymentStatus;
  std::optional<Decimal> paidAmount;

  bool operator==(const TableEntity&) const = default;

  static TableEntity fromJson(const nlohmann::ordered_json& json);

  // The name in the asked language, else the other one; a bare number, "t5",
  // "Table #5" or "طاولة 5" reads as "Table 5" / "ترابيزة 5".
  QString displayName(bool arabic) const;
  // From the order's opening to `now`; none without an opening time.
  std::optional<qint64> elapsedMs(const QDateTime& now) const;
  // Whole minutes seated; none without an opening time or when it is ahead
  // of the till's clock.
  std::optional<qint64> minutesSeated(const QDateTime& now) const;
  bool isPaid() const { return paymentStatus == u"paid"; }
  bool isPartiallyPaid() const { return paymentStatus == u"partially_paid"; }
};

// 1970-01-01 00:00:00 UTC, the time stamps' default.
QDateTime floorEpoch();

struct ZoneEntity {
  QString id;
  QString nameEn;
  QString nameAr;
  qint64 numOfTables = 0;
  QString status;
  std::optional<QString> branchId;
  QString storeId;
  QDateTime createdAt;
  QDateTime updatedAt;

  bool operator==(const ZoneEntity&) const = default;

  static ZoneEntity fromJson(const nlohmann::ordered_json& json);
  // Its status, trimmed and lower-cased, is "", "0", "active", "available",
  // "enabled" or "true".
  bool isActive() const;
};

// The table (and its zone) the till serves an order on.
struct SelectedTableModel {
  QString id;
  QString nameEn;
  QString nameAr;
  // The table's zone id, not the zone record's.
  QString zoneId;
  QString zoneNameEn;
  QString zoneNameAr;
  TableStatus status = TableStatus::available;
  QString seats;
  std::optional<QString> activeOrderId;
  std::optional<QDateTime> orderOpenedAt;
  std::optional<Decimal> currentTotal;
  QDateTime updatedAt;

  bool operator==(const SelectedTableModel&) const = default;

  static SelectedTableModel fromEntities(const TableEntity& table, const std::optional<ZoneEntity>& zone);
  // The name in the UI language, with no fallback and no number rule.
  QString tableDisplayName(bool arabic) const { return arabic ? nameAr : nameEn; }
  QString zoneDisplayName(bool arabic) const { return arabic ? zoneNameAr : zoneNameEn; }
  // "45m", "2h 5m"; empty without an opening time.
  QString formattedElapsedTime(const QDateTime& now) const;
};

// The older zones-with-tables answer. Read strictly: a value of another type
// than listed fails the whole read with FloorModelError.
struct FloorModelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Tables {
  std::optional<QString> id, name, nameEn, nameAr, seats, status, zoneId, createdAt, updatedAt, deletedAt;
  bool operator==(const Tables&) const = default;
  static Tables fromJson(const nlohmann::ordered_json& json);
  nlohmann::ordered_json toJson() const;
};

struct Zones {
  std::optional<QString> id, name, nameEn, nameAr;
  std::optional<qint64> numOfTables;
  std::optional<QString> status, branchId, createdAt, updatedAt, deletedAt;
  std::optional<std::vector<Tables>> tables;
  bool operator==(const Zones&) const = default;
  static Zones fromJson(const nlohmann::ordered_json& json);
  nlohmann::ordered_json toJson() const;
};

struct ZoneModel {
  std::optional<qint64> status;
  std::optional<std::vector<Zones>> zones;
  bool operator==(const ZoneModel&) const = default;
  static ZoneModel fromJson(const nlohmann::ordered_json& json);
  nlohmann::ordered_json toJson() const;
};

}  // namespace vel
