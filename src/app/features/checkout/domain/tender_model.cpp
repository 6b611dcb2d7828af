/*
 * Turns payment methods and tender statuses into words and back, decides which statuses count
 * towards a payment, and builds the JSON and the comparison text of one tender. The method words
 * come from one function: parsing tries each method's own word against the input, and the JSON and
 * the signature use the same words, so they change together. Incoming words are compared without
 * regard to case or outer spaces.
 */
#include "features/checkout/domain/tender_model.h"

#include <nlohmann/json.hpp>

namespace vel {

QString tenderMethodWire(TenderMethod method)
{
  switch (method) {
    case TenderMethod::cash: return QStringLiteral("cash");
    case TenderMethod::card: return QStringLiteral("card");
    case TenderMethod::wallet: return QStringLiteral("wallet");
    case TenderMethod::points: return QStringLiteral("points");
    case TenderMethod::instapay: return QStringLiteral("instapay");
  }
  return QStringLiteral("cash");
}

std::optional<TenderMethod> tenderMethodFromWire(const QString& word)
{
  // " Card " gives card, while "credit" equals none of the words and gives nullopt.
  for (TenderMethod m : {TenderMethod::cash, TenderMethod::card, TenderMethod::wallet, TenderMethod::points,
                         TenderMethod::instapay})
    if (tenderMethodWire(m) == word.trimmed().toLower()) return m;
  return std::nullopt;
}

QString tenderStatusName(TenderStatus status)
{
  switch (status) {
    case TenderStatus::pending: return QStringLiteral("pending");
    case TenderStatus::settled: return QStringLiteral("settled");
    case TenderStatus::declined: return QStringLiteral("declined");
    case TenderStatus::voided: return QStringLiteral("voided");
  }
  return QStringLiteral("pending");
}

bool tenderCounts(TenderStatus status) { return status == TenderStatus::pending || status == TenderStatus::settled; }

bool tenderWireStatusCounts(const QString& status)
{
  const QString s = status.trimmed().toLower();
  // Exclusion by name: an empty or unknown word counts as paid towards the order.
  return !(s == u"voided" || s == u"declined" || s == u"removed");
}

TenderModel TenderModel::copyWith(std::optional<Decimal> newAmount, std::optional<TenderStatus> newStatus) const
{
  TenderModel copy = *this;
  // An unset argument keeps the old value. The id stays in either case, so maps keyed by it still
  // find the changed copy.
  if (newAmount) copy.amount = *newAmount;
  if (newStatus) copy.status = *newStatus;
  return copy;
}

nlohmann::ordered_json TenderModel::toJson() const
{
  return {{"id", id.toStdString()},
          {"method", tenderMethodWire(method).toStdString()},
          {"amount", amount.toJson()},
          {"status", tenderStatusName(status).toStdString()}};
}

QString TenderModel::signature() const
{
  // Id and status are left out, so settling or voiding a tender does not make it look like a
  // changed one.
  return tenderMethodWire(method) + QLatin1Char('|') + amount.toString() + QLatin1Char('|');
}

QString TenderModel::uiLabel(TenderMethod method, bool isArabic, const std::function<QString(const QString&)>& translate)
{
  switch (method) {
    case TenderMethod::instapay: return isArabic ? QStringLiteral("إنستاباي") : QStringLiteral("InstaPay");
    case TenderMethod::cash: return translate(QStringLiteral("Cash"));
    case TenderMethod::card: return translate(QStringLiteral("Card"));
    case TenderMethod::wallet: return translate(QStringLiteral("Wallet"));
    case TenderMethod::points: return translate(QStringLiteral("Points"));
  }
  return {};
}

}  // namespace vel
