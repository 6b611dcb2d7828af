#pragma once
// The records every delivery screen works on, as the back end sends them: a
// delivery with its order and driver, the drivers a delivery can be given,
// the store's delivery settings, the counts per tab, a page of a list and a
// recorded cash hand-in. Immutable values read through JsonRead: reading
// never fails, and money stays integer minor units of the record's currency,
// never converted or rounded here.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/delivery/domain/entities/json_read.h"

namespace vel {

// In the order the back end's life of a delivery runs through them.
enum class DeliveryStatus {
  pendingAssignment,
  offered,
  assigned,
  enRouteToStore,
  atStore,
  pickedUp,
  enRouteToCustomer,
  atCustomer,
  delivered,
  failed,
  canceled,
};

// The two tabs of the delivery board, and the list's "group" query.
enum class DeliveryGroup { inProgress, completed };

// Which drivers the store uses: none, its own fleet, a platform's pool, or both.
enum class FleetMode { none, own, platform, both };

// The load state of every delivery state holder: `loading` is a first page,
// `loadingMore` a further one.
enum class LoadStatus { initial, loading, loadingMore, success, failure };

QString deliveryStatusWire(DeliveryStatus status);
DeliveryGroup deliveryStatusGroup(DeliveryStatus status);
// The status whose wire is exactly `text` (case counts; "cancelled" is none).
std::optional<DeliveryStatus> tryParseDeliveryStatus(const QString& text);
// The statuses of a group, in the order above.
std::vector<DeliveryStatus> deliveryStatusesOf(DeliveryGroup group);

QString deliveryGroupWire(DeliveryGroup group);
// "completed" is completed; anything else, none included, in progress.
DeliveryGroup deliveryGroupFromWire(const std::optional<QString>& text);

QString fleetModeWire(FleetMode mode);
// Any text that is none of the four wires (the empty one, "NONE") is the
// store's own fleet.
FleetMode fleetModeFromWire(const std::optional<QString>& text);

// A driver as other records mention it. Only a map whose "id" reads as an
// integer is one.
struct DriverRef {
  qint64 id = 0;
  std::optional<QString> uuid;
  std::optional<QString> name;
  std::optional<QString> phone;
  std::optional<QString> source;  // "own" or "platform"
  std::optional<QString> availability;
  bool operator==(const DriverRef&) const = default;

  static std::optional<DriverRef> fromJsonOrNull(const nlohmann::ordered_json& value);
};

// The order a delivery carries.
struct DeliveryOrderRef {
  std::optional<QString> id;
  std::optional<QString> orderNumber;
  std::optional<QString> status;
  std::optional<QString> paymentStatus;
  qint64 totalMinor = 0;
  qint64 deliveryFeeMinor = 0;
  std::optional<QString> deliveryPhone;
  std::optional<QString> deliveryContactName;
  std::optional<QString> deliveryNotes;
  std::optional<QDateTime> createdAt;
  bool operator==(const DeliveryOrderRef&) const = default;

  static DeliveryOrderRef fromJson(const nlohmann::ordered_json& json);
};

struct DeliveryOrder {
  QString uuid;
  // A wire of DeliveryStatus, or whatever other text the back end sent.
  QString status;
  DeliveryGroup group = DeliveryGroup::inProgress;
  QString currency = QStringLiteral("SAR");
  bool isCod = false;
  qint64 codAmount = 0;
  bool codCollected = false;
  bool handoffCodeRequired = false;
  std::optional<QString> pickupCode;
  std::optional<QString> assignment;  // "direct" or "offer"
  std::optional<QString> dropoffAddress;
  std::optional<QString> failureReason;
  std::optional<DriverRef> driver;
  DeliveryOrderRef order;
  std::optional<QDateTime> createdAt;
  bool operator==(const DeliveryOrder&) const = default;

  // "status_group" decides when sent; else the group of a known status;
  // else in progress.
  static DeliveryOrder fromJson(const nlohmann::ordered_json& json);
};

// A driver offered for a delivery.
struct DeliveryDriver {
  qint64 id = 0;
  std::optional<QString> name;
  QString assignment = QStringLiteral("direct");
  std::optional<QString> availability;
  std::optional<QString> vehicleType;
  qint64 activeDeliveries = 0;
  qint64 maxConcurrentDeliveries = 0;
  bool hasCapacity = true;
  qint64 codOutstanding = 0;
  bool operator==(const DeliveryDriver&) const = default;

  // Without "assignment": "direct" for the store's own (or an unnamed
  // source), else "offer". "has_capacity" absent is true.
  static DeliveryDriver fromJson(const nlohmann::ordered_json& json);
};

// The store's delivery settings, the "data" map of the settings answer.
struct DeliverySettings {
  FleetMode fleetMode = FleetMode::own;
  bool moduleEnabled = true;
  bool deliveryEnabled = true;
  bool usesPlatformPool = false;
  QString currency = QStringLiteral("SAR");
  bool canManageFleet = false;
  bool operator==(const DeliverySettings&) const = default;

  // For "delivery_module_enabled" and "delivery_enabled" only the key's
  // presence counts: null reads false. Without "delivery_enabled" delivery
  // is on when the module is and the fleet mode is not none.
  static DeliverySettings fromJson(const nlohmann::ordered_json& data);
};

struct DeliveryCounts {
  qint64 inProgress = 0;
  qint64 completed = 0;
  bool operator==(const DeliveryCounts&) const = default;
  static DeliveryCounts fromJson(const nlohmann::ordered_json& json);
};

struct PageMeta {
  qint64 currentPage = 1;
  qint64 lastPage = 1;
  bool operator==(const PageMeta&) const = default;
  static PageMeta fromJson(const nlohmann::ordered_json& json);
};

// A page of a list: its rows in the order received, its meta, and the meta
// map as it came (a list may carry more figures there, such as the counts).
template <class T>
struct Paged {
  std::vector<T> items;
  PageMeta meta;
  nlohmann::ordered_json rawMeta = nlohmann::ordered_json::object();
  bool operator==(const Paged&) const = default;

  // Each element of "data" is read as a map (anything else as an empty
  // one); "data" that is no list is a page without rows.
  template <class Reader>
  static Paged fromJson(const nlohmann::ordered_json& answer, Reader&& readItem)
  {
    Paged page;
    page.rawMeta = JsonRead::map(JsonRead::at(answer, "meta"));
    page.meta = PageMeta::fromJson(page.rawMeta);
    const nlohmann::ordered_json& data = JsonRead::at(answer, "data");
    if (data.is_array())
      for (const auto& row : data) page.items.push_back(readItem(JsonRead::map(row)));
    return page;
  }
};

// One recorded cash hand-in of a driver.
struct CodSettlement {
  qint64 id = 0;
  qint64 driverId = 0;
  std::optional<QString> businessDate;
  qint64 amount = 0;
  QString currency = QStringLiteral("SAR");
  qint64 outstandingBefore = 0;
  qint64 outstandingAfter = 0;
  std::optional<QString> recordedBy;
  std::optional<QString> recorderName;
  std::optional<QString> note;
  std::optional<QDateTime> createdAt;
  std::optional<DriverRef> driver;
  bool operator==(const CodSettlement&) const = default;

  static CodSettlement fromJson(const nlohmann::ordered_json& json);
};

// Whether the delivery's order still waits for its payment: never for cash
// on delivery, an order of 0 or less, a finished delivery or a cancelled
// order; else unless the order is paid, refunded or voided.
bool deliveryAwaitsPayment(const DeliveryOrder& delivery);

}  // namespace vel
