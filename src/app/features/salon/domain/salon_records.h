#pragma once
// The salon's records as the back end sends them: appointments with their
// service lines and status, the stock a service uses, the salon's staff,
// and the booking side's services, clients and free slots. Each is read
// only by its fromJson, which throws SalonShapeError when a number key holds
// anything but a number (or a number no field can hold), a list key holds
// anything but a list, or a slot has no readable start or end: the call
// that was reading then fails as a whole. Times are held in local time.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"
#include "core/widgets/display/app_badge_variant.h"

namespace vel {

// A reply, or a member of one, that is not of the shape the salon reads.
struct SalonShapeError {
  QString what;
};

enum class AppointmentStatus { booked, confirmed, checkedIn, completed, noShow, cancelled, unknown };

// Exact and case-sensitive: "BOOKED" is unknown.
AppointmentStatus appointmentStatusFromWire(const QString& wire);
// The translation key of the label; empty for unknown.
QString salonStatusKey(AppointmentStatus status);
// The translated label, "—" for unknown.
QString salonStatusLabel(AppointmentStatus status);
AppBadgeVariant salonStatusBadge(AppointmentStatus status);

struct AppointmentServiceLine {
  QString id;
  std::optional<QString> staffUserId;
  bool isCustom = false;
  QString serviceId;
  QString nameEn;
  QString nameAr;
  int durationMinutes = 0;
  Decimal price;

  static AppointmentServiceLine fromJson(const nlohmann::ordered_json& j);
  bool operator==(const AppointmentServiceLine&) const = default;
};

struct AppointmentModel {
  QString id;
  QString storeId;
  std::optional<QString> branchId;
  QString staffUserId;
  std::optional<QString> staffName;
  std::optional<QString> customerId;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> source;
  QDateTime startsAt;
  QDateTime endsAt;
  AppointmentStatus status = AppointmentStatus::unknown;
  std::optional<QString> orderId;
  std::optional<QString> notes;
  QString locationType = QStringLiteral("salon");
  std::optional<QString> customerAddress;
  std::optional<Decimal> homeServiceFee;
  std::vector<AppointmentServiceLine> services;

  // A start or end that is missing or does not read is the time of reading.
  static AppointmentModel fromJson(const nlohmann::ordered_json& j);

  // The lines' prices and the home-service fee.
  Decimal servicesTotal() const;
  // Whole minutes from start to end, truncated.
  int totalMinutes() const;
  // The lines' minutes; totalMinutes() when they add up to nothing.
  int serviceMinutes() const;
  bool isHomeVisit() const { return locationType == u"home"; }
  bool operator==(const AppointmentModel&) const = default;
};

struct ServiceRecipeItem {
  QString stockItemId;
  QString nameAr;
  QString nameEn;
  std::optional<QString> unit;
  Decimal quantity;

  static ServiceRecipeItem fromJson(const nlohmann::ordered_json& j);
  bool operator==(const ServiceRecipeItem&) const = default;
};

struct SalonStaffEntry {
  QString id;
  QString name;
  QStringList serviceIds;
  bool isBookable = true;

  static SalonStaffEntry fromJson(const nlohmann::ordered_json& j);
  bool operator==(const SalonStaffEntry&) const = default;
};

// A staff member as a service lists the ones who may do it.
struct SalonStaffModel {
  QString id;
  QString name;

  static SalonStaffModel fromJson(const nlohmann::ordered_json& j);
  bool operator==(const SalonStaffModel&) const = default;
};

struct SalonServiceModel {
  QString id;
  std::optional<QString> productId;
  QString nameEn;
  QString nameAr;
  int durationMinutes = 0;
  Decimal price;
  std::vector<SalonStaffModel> eligibleStaff;

  static SalonServiceModel fromJson(const nlohmann::ordered_json& j);
  bool operator==(const SalonServiceModel&) const = default;
};

struct SalonClient {
  QString clientKey;
  std::optional<QString> customerId;
  QString name;
  std::optional<QString> phone;
  int visits = 0;
  int noShows = 0;

  static SalonClient fromJson(const nlohmann::ordered_json& j);
  bool operator==(const SalonClient&) const = default;
};

struct AvailabilitySlot {
  QDateTime startsAt;
  QDateTime endsAt;

  // Both times are required.
  static AvailabilitySlot fromJson(const nlohmann::ordered_json& j);
  bool operator==(const AvailabilitySlot&) const = default;
};

struct StaffAvailability {
  QString staffUserId;
  // "slots" on the wire (Qt keeps that word for itself).
  std::vector<AvailabilitySlot> freeSlots;

  static StaffAvailability fromJson(const nlohmann::ordered_json& j);
  bool operator==(const StaffAvailability&) const = default;
};

// Each element of a JSON list read as a record; a member that is not an
// object fails the list.
template <class Record>
std::vector<Record> salonRecordsOf(const nlohmann::ordered_json& list)
{
  std::vector<Record> out;
  if (list.is_null()) return out;
  if (!list.is_array()) throw SalonShapeError{QStringLiteral("a list is not a list")};
  out.reserve(list.size());
  for (const auto& element : list) {
    if (!element.is_object()) throw SalonShapeError{QStringLiteral("a list member is not an object")};
    out.push_back(Record::fromJson(element));
  }
  return out;
}

// ISO 8601 with an offset or "Z" is an instant, without one local time;
// invalid when it does not read. Held in local time.
QDateTime salonLocalTime(const nlohmann::ordered_json& v);
// The instant in UTC, ISO 8601 with milliseconds and "Z".
QString salonUtcIso(const QDateTime& at);

}  // namespace vel
