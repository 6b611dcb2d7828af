#pragma once
// The reservation records the till reads from the back end: one
// reservation, the page of upcoming ones with its pending count, an offered
// start time of a day and a table offered for a start. Plain values; the
// screens read them and never change them.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace vel {

struct PosReservation {
  QString id;
  QString status = QStringLiteral("pending");
  int partySize = 0;
  QString localTime;
  QString localDate;
  bool isToday = false;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> notes;
  std::optional<QString> tableNameAr;
  std::optional<QString> tableNameEn;
  QStringList actions;
  std::optional<QString> tableId;
  std::optional<QDateTime> start;

  bool canCancel() const { return actions.contains(QStringLiteral("cancel")); }
  // Only a pending or confirmed reservation is offered for editing.
  bool canEdit() const { return status == QStringLiteral("pending") || status == QStringLiteral("confirmed"); }
  // Cancelled and no-show reservations are no longer live.
  bool live() const;

  static PosReservation fromJson(const nlohmann::ordered_json& json);
  bool operator==(const PosReservation&) const = default;
};

struct PosReservationsPage {
  std::vector<PosReservation> items;
  int pending = 0;

  static PosReservationsPage fromJson(const nlohmann::ordered_json& body);
  bool operator==(const PosReservationsPage&) const = default;
};

// Thrown by TableSlot::fromJson for a slot without a readable start, which
// fails the whole list.
struct TableSlotUnreadable {
  QString what;
};

struct TableSlot {
  QDateTime start;
  QString time;
  bool available = false;

  static TableSlot fromJson(const nlohmann::ordered_json& json);
  bool operator==(const TableSlot&) const = default;
};

struct TableChoice {
  QString id;
  QString nameAr;
  QString nameEn;
  int seats = 0;
  bool free = false;
  bool fits = false;

  // The name in the UI language, the other one when that is empty.
  QString name(bool arabic) const;
  static TableChoice fromJson(const nlohmann::ordered_json& json);
  bool operator==(const TableChoice&) const = default;
};

// A whole number read from the value's text form: 4 and "4" give 4; 4.5,
// "4.0" or a word give nothing.
std::optional<int> reservationWholeNumber(const nlohmann::ordered_json& value);

}  // namespace vel
