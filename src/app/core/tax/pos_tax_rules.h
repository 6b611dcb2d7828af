#pragma once
// The store's dated tax rules (VAT and extra taxes, store-wide or for one
// branch), fetched from "/store/tax-rules", kept in memory and under the
// preference "pos_tax_rules_v1" so a restart prices with them before any new
// fetch. Answers which VAT percent and which extra taxes apply to a branch
// today; "today" is the local date of vel::Clock.
//
// Rules for one category or product are kept and stored but never applied.
// One object for the till: the app-wide holders own it with the cart's
// repositories and every cart's invoice asks it; a test makes its own.
// UI thread only.
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

struct PosTaxRule {
  QString taxType = QStringLiteral("vat");  // "vat", or the name of an extra tax
  Decimal rate;                             // percent
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  std::optional<QString> branchId;    // set: that branch only
  std::optional<QString> categoryId;  // set: one category (not applied here)
  std::optional<QString> productId;   // set: one product (not applied here)
  std::optional<QString> effectiveFrom;  // "2025-01-01"; absent: never active
  std::optional<QString> effectiveTo;    // last day; absent: open-ended

  // None for a non-object or a rate that does not read as a number.
  static std::optional<PosTaxRule> fromJson(const nlohmann::ordered_json& v);
  // The nine keys in stored order, absent values as null, the rate a number.
  nlohmann::ordered_json toJson() const;
  bool isVat() const { return taxType == QLatin1String("vat"); }
  // Dates compare as texts, so a start with a time part counts from the next day.
  bool activeOn(const QString& date) const;

  bool operator==(const PosTaxRule&) const = default;
};

// An extra tax to charge: rate always above 0.
struct PosExtraTax {
  QString type;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  Decimal rate;  // percent
  bool operator==(const PosExtraTax&) const = default;
};

class PosTaxRules {
 public:
  static inline const QString kPrefKey = QStringLiteral("pos_tax_rules_v1");

  // `http`: the helper refresh() fetches through; `prefs`: the store the
  // rules are kept in. Both outlive the rules.
  PosTaxRules(HttpHelper& http, CacheHelper& prefs) : http_(http), prefs_(prefs) {}
  PosTaxRules(const PosTaxRules&) = delete;
  PosTaxRules& operator=(const PosTaxRules&) = delete;

  // GET "/store/tax-rules"; a reply whose "data" is a list replaces the held
  // rules and is stored. Nothing happens for an absent or empty store id;
  // every failure keeps what was held. Never throws.
  QCoro::Task<void> refresh(std::optional<QString> storeId, QString token);

  // The VAT percent for the branch today: its own active branch rule, else
  // the latest-starting active store-wide rule, else the fallback.
  Decimal vatRate(const std::optional<QString>& branchId, const std::optional<QString>& storeId,
                  const Decimal& fallback);
  // The extra taxes for the branch today, one per type (a branch rule beats a
  // store-wide one; a rate of 0 removes the type), ordered by type.
  QList<PosExtraTax> extraTaxes(const std::optional<QString>& branchId, const std::optional<QString>& storeId);

  const std::optional<QString>& storeId() const { return storeId_; }
  const std::optional<QList<PosTaxRule>>& rules() const { return rules_; }
  bool loaded() const { return loaded_; }

  // Today's local date as "2025-03-07".
  static QString today();

 private:
  void load();
  const QList<PosTaxRule>* rulesFor(const std::optional<QString>& storeId);

  HttpHelper& http_;
  CacheHelper& prefs_;
  std::optional<QString> storeId_;
  std::optional<QList<PosTaxRule>> rules_;
  bool loaded_ = false;
};

}  // namespace vel
