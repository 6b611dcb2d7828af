#pragma once
// One health line of the equipment around the till, as the devices screens
// show it and the device heartbeat sends it.
#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "features/printing/models/printer_profile.h"

namespace vel {

// In the heartbeat's order.
enum class PeripheralKind {
  pos,
  kds,
  receiptPrinter,
  kitchenPrinter,
  labelPrinter,
  barPrinter,
  scale,
  weightLabel,
  scanner,
  drawer,
  customerDisplay,
};
enum class PeripheralHealth { ok, warn, error, none };

// "receipt_printer", "weight_label", …: also the role of a line without a
// printer profile.
QString peripheralKindWire(PeripheralKind kind);
QString peripheralHealthName(PeripheralHealth health);

// A saved printer's last problem and last good contact.
struct PrinterLogEntry {
  std::optional<QString> error;
  std::optional<QDateTime> errorAt;
  std::optional<QDateTime> okAt;
  bool operator==(const PrinterLogEntry&) const = default;
};

struct PeripheralStatus {
  static inline const QString kDetailPrefix = QStringLiteral("hwHub.detail.");

  QString id;
  PeripheralKind kind = PeripheralKind::pos;
  QString name;
  PeripheralHealth health = PeripheralHealth::none;
  // "hwHub.detail." and a detail code.
  QString detail;
  QMap<QString, QString> data;
  std::optional<PrinterProfile> profile;
  QDateTime at;

  // The profile's role name when the line has a profile, else the kind's
  // wire name.
  QString role() const;
  // The detail without its first "hwHub.detail.".
  QString detailCode() const;
  // The heartbeat's entry for this line; `log` is its printer's, when known.
  nlohmann::ordered_json toHeartbeat(const PrinterLogEntry* log = nullptr) const;

  bool operator==(const PeripheralStatus&) const = default;
};

}  // namespace vel
