#pragma once
// One tender of a payment split over several methods, and the words and
// labels that go with it. Amounts are exact decimals in the store currency.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/money/decimal.h"

namespace vel {

// In the order the split sheet offers them.
enum class TenderMethod { cash, card, wallet, points, instapay };
enum class TenderStatus { pending, settled, declined, voided };

// The method's wire word ("cash", "card", ...).
QString tenderMethodWire(TenderMethod method);
std::optional<TenderMethod> tenderMethodFromWire(const QString& word);
QString tenderStatusName(TenderStatus status);
// Only pending and settled tenders count as paid.
bool tenderCounts(TenderStatus status);
// A tender as the back end lists it on an order ("status" word, any case):
// it counts unless voided, declined or removed.
bool tenderWireStatusCounts(const QString& status);

struct TenderModel {
  QString id;  // local id; empty when another part makes one without
  TenderMethod method = TenderMethod::cash;
  Decimal amount;
  TenderStatus status = TenderStatus::pending;
  QDateTime createdAt;

  bool operator==(const TenderModel&) const = default;

  TenderModel copyWith(std::optional<Decimal> newAmount, std::optional<TenderStatus> newStatus) const;
  // {"id", "method", "amount", "status"}; the amount as a number.
  nlohmann::ordered_json toJson() const;
  // The method's word, "|", the amount's exact text, "|": equal for equal
  // method and amount, different when either changes.
  QString signature() const;

  // The fixed InstaPay name, else the English word through `translate`.
  static QString uiLabel(TenderMethod method, bool isArabic, const std::function<QString(const QString&)>& translate);
};

}  // namespace vel
