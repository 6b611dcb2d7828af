#pragma once
// The store's own fleet as the back end answers it: its drivers, what a
// driver dialog sends, a password reset, the fleet's figures for a range
// with a line per driver, and the delivery switch. Read through JsonRead:
// an answer that is no map gives a driver of id 0 and an overview of zeros.
#include <QtCore/QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/delivery/domain/entities/delivery_records.h"

namespace vel {

struct FleetDriver {
  qint64 id = 0;
  QString name;
  std::optional<QString> email;
  std::optional<QString> phone;
  // Missing altogether is active; false, 0 or "0" a deactivated driver.
  bool isActive = true;
  std::optional<QString> availability;  // "online", "on_delivery", else offline
  std::optional<QString> vehicleType;
  std::optional<QString> vehiclePlate;
  qint64 cashCap = 0;
  std::optional<qint64> maxConcurrentDeliveries;
  qint64 activeDeliveries = 0;
  bool passwordMustChange = false;
  bool operator==(const FleetDriver&) const = default;

  static FleetDriver fromJson(const nlohmann::ordered_json& json);
};

// What the driver dialog sends to create or update a driver.
struct FleetDriverDraft {
  QString name;
  QString email;
  QString phone;
  std::optional<QString> password;  // only when a driver is created
  QString vehicleType;
  QString vehiclePlate;
  std::optional<qint64> cashCap;
  std::optional<qint64> maxConcurrentDeliveries;
  bool operator==(const FleetDriverDraft&) const = default;

  // Name, e-mail, phone and plate trimmed; the password as typed; the
  // optional members only when given.
  nlohmann::ordered_json toJson() const;
};

struct FleetPasswordReset {
  FleetDriver driver;
  std::optional<QString> temporaryPassword;
  bool operator==(const FleetPasswordReset&) const = default;

  // From the answer's "data": the driver and its "temporary_password".
  static FleetPasswordReset fromJson(const nlohmann::ordered_json& data);
};

struct FleetDriverRow {
  DriverRef driver;
  bool isActive = true;
  qint64 activeDeliveries = 0;
  qint64 owed = 0;
  qint64 handedIn = 0;
  qint64 outstanding = 0;
  qint64 deliveries = 0;
  qint64 deliveryFees = 0;
  qint64 driverEarnings = 0;
  qint64 net = 0;
  bool operator==(const FleetDriverRow&) const = default;

  // A driver without a usable "id" is a reference of id 0.
  static FleetDriverRow fromJson(const nlohmann::ordered_json& json);
};

struct FleetOverview {
  bool deliveryEnabled = false;
  bool canManage = false;
  qint64 driversTotal = 0;
  qint64 driversDeactivated = 0;
  qint64 driversOnline = 0;
  qint64 driversOnDelivery = 0;
  qint64 driversOffline = 0;
  qint64 inProgress = 0;
  qint64 pendingAssignment = 0;
  qint64 onTheRoad = 0;
  qint64 owed = 0;
  qint64 handedIn = 0;
  qint64 outstanding = 0;
  qint64 deliveredTrips = 0;
  qint64 deliveryFees = 0;
  qint64 driverEarnings = 0;
  qint64 net = 0;
  std::optional<QString> dateFrom;
  std::optional<QString> dateTo;
  QString currency = QStringLiteral("SAR");
  std::vector<FleetDriverRow> perDriver;
  bool operator==(const FleetOverview&) const = default;

  static FleetOverview fromJson(const nlohmann::ordered_json& data);
};

// The answer to switching delivery; callers rely only on its success.
struct FleetSettings {
  bool deliveryEnabled = false;
  std::optional<QString> fleetMode;
  std::optional<bool> fleetModeAllowsDelivery;
  qint64 activeDeliveries = 0;
  bool canManage = false;
  bool operator==(const FleetSettings&) const = default;

  static FleetSettings fromJson(const nlohmann::ordered_json& data);
};

}  // namespace vel
