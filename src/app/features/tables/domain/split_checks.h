#pragma once
// A table's bill paid in checks: the order as the split sheet reads it
// (its lines and the checks the back end reports on it), what is still
// open, what a check of picked lines costs, and the idempotency key of the
// check being paid. Amounts are at the store currency's decimals
// (`decimals`): "one unit" below is 10^-decimals (0.01 for two, 0.001 for
// three), so a last check of 10.005 KWD is 10.005 and not 10.01.
#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"

namespace vel {

class Failures;

struct SplitLine {
  QString id;
  QString nameAr;
  QString nameEn;
  double quantity = 0;
  Decimal totalPrice;
  // False for a canceled or rejected line.
  bool active = true;
  bool operator==(const SplitLine&) const = default;
  // The name in the UI language, else the other one, else "—".
  QString name(bool arabic) const;
};

struct PaidCheckItem {
  Decimal amount;
  QString itemId;
  double quantity = 0;
  bool operator==(const PaidCheckItem&) const = default;
};

struct PaidCheck {
  QString tenderId;
  int checkNo = 0;
  QString method;
  Decimal amount;
  QString status;
  std::vector<PaidCheckItem> items;
  bool operator==(const PaidCheck&) const = default;
  // Unless voided, failed or canceled.
  bool live() const;
};

// The check being built: line id and picked quantity, in pick order.
using SplitPicks = std::vector<std::pair<QString, double>>;

// A quantity held to 3 decimals, half away from zero.
double splitQty(double quantity);

struct SplitOrder {
  QString id;
  QString number;
  Decimal total;
  QString paymentStatus;
  QString status;
  std::vector<SplitLine> lines;
  // Sorted by check number.
  std::vector<PaidCheck> checks;
  bool operator==(const SplitOrder&) const = default;

  static SplitOrder fromJson(const nlohmann::ordered_json& json);

  std::vector<PaidCheck> liveChecks() const;
  double coveredQty(const QString& lineId) const;
  double leftQty(const SplitLine& line) const;
  std::vector<SplitLine> openLines() const;
  const SplitLine* lineById(const QString& id) const;
  Decimal paidByChecks() const;
  Decimal remainingDue(int decimals) const;
  bool isPaid() const;
  bool isCanceled() const;
  int nextCheckNo() const;
  // The picked lines' part of the total, scaled so all lines add up to it.
  Decimal shareOf(const SplitPicks& picks, int decimals) const;
  bool picksCoverAllOpen(const SplitPicks& picks) const;
  // What the check of these picks costs: the last check takes what is left.
  Decimal checkAmount(const SplitPicks& picks, int decimals) const;
  // The tender ids of the live checks, trimmed, in check order.
  std::vector<QString> liveTenderIds() const;
};

// One unit of the currency: 10^-decimals.
Decimal splitUnit(int decimals);

// "2|card|12.50|a7:1.0,b3:0.5": the check number, the method, the amount at
// the currency's decimals and the picks sorted by line id.
QString splitCheckSignature(int checkNo, const QString& method, const Decimal& amount, int decimals,
                            const SplitPicks& picks);

// The tender body of one check.
nlohmann::ordered_json splitCheckBody(int checkNo, const QString& method, const Decimal& amount, int decimals,
                                      const SplitPicks& picks);

// The key of the check being paid, and the check it was sent for. A check
// whose answer was lost (no connection, time-out, server trouble) may have
// reached the back end: it stays locked, its picks and method fixed, so
// the retry is the same check under the same key, until a retry is
// answered or a reading of the order lists it.
class SplitCheckPayment {
 public:
  struct Sent {
    int checkNo = 0;
    QString method;
    SplitPicks picks;
    Decimal amount;
    QString signature;
  };
  // The held key for the same signature, else a new UUID v4.
  QString keyFor(const QString& signature);
  // The back end took the check.
  void accepted();
  // A refusal drops the key; any other failure keeps it and locks `sent`.
  void failed(const Failures& failure, Sent sent);
  // A reading of the order: true when it lists the locked check, which
  // then went through (the key is dropped and the lock ends).
  bool read(const SplitOrder& order);
  const std::optional<Sent>& locked() const { return locked_; }
  const std::optional<QString>& key() const { return key_; }

 private:
  std::optional<QString> key_;
  std::optional<QString> signature_;
  std::optional<Sent> locked_;
};

}  // namespace vel
