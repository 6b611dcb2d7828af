#pragma once
// The money object of one cart: the live-cart holder owns it and hands it
// to whoever reads the cart's totals. The cart operations keep five
// figures current (line subtotal, coupon amount, manual discount total,
// delivery fee, applied offers); every getter derives from them, afresh on
// each call, what the till shows and charges, with the store's and branch's
// tax settings of the signed-in user and today's tax rules: it reads the
// settings and asks cartTotals (cart_totals.h), which holds every pricing
// rule. Results are rounded to the store currency's decimals; totals and
// taxes never come out below zero.
//
// UI thread only.
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"
#include "core/tax/pos_tax_rules.h"
#include "core/tax/tax_line.h"
#include "features/sale/cart_totals.h"

namespace vel {

class CacheHelper;

class INVOICEController {
 public:
  // The signed-in user is read from `prefs`; the tax rules are the till's,
  // which its cart holder was made with. Both outlive the invoice.
  INVOICEController(const CacheHelper& prefs, PosTaxRules& taxRules) : prefs_(prefs), taxRules_(taxRules) {}

  // Figures the cart keeps current.
  Decimal couponDiscount;
  Decimal subtotal;        // sum of the line totals
  Decimal manualDiscount;  // sum of the lines' manual discounts
  Decimal deliveryFee;     // added to the total, untaxed
  // Set while an offers answer with an effect is applied: its total and tax
  // replace the local engine's.
  std::optional<AppliedOffers> appliedOffers;

  // All four amounts 0, no offers.
  void reset();

  // The five figures as one value.
  CartFigures figures() const;
  // The settings of the signed-in store and branch with today's tax rules.
  CartTaxSettings taxSettings() const;
  // Everything the getters below answer, from one reading of the settings.
  CartTotals totals() const;

  // The total due.
  Decimal getTotalPriceWithVetAndDiscount() const;
  // VAT and extra taxes together.
  Decimal calcTotalVat() const;
  // Always from the local engine, also while offers are applied.
  Decimal serviceChargeAmount() const;
  // The tax lines to show one by one, or none (see TaxLine::shouldSplit).
  QList<TaxLine> cartTaxLines() const;
  // The subtotal with the currency's decimals.
  QString getTotalPrice() const;

  // Tax settings of the signed-in store and branch.
  Decimal vet() const;  // VAT percent
  bool vatInclusive() const;
  Decimal serviceChargePct() const;  // 0..100
  QList<PosExtraTax> extraTaxes() const;
  // Decimals of the store currency (SAR when none is set).
  int decimals() const;

  // The currency rounding of every answer: half away from zero at
  // `decimals` places, on the exact value (1.005 -> 1.01 at two).
  static Decimal roundForCurrency(const Decimal& x, int decimals);

  // Settings read from the signed-in user (exposed for tests and callers
  // that show them).
  std::optional<QString> storeId() const;
  std::optional<QString> branchId() const;
  std::optional<nlohmann::ordered_json> activeBranch() const;
  Decimal storeVatPercent() const;

  // Reading rules of the branch fields.
  static bool readVatInclusive(const nlohmann::ordered_json& v);
  static Decimal readServiceChargePct(const nlohmann::ordered_json& v);

  INVOICEController(const INVOICEController&) = delete;
  INVOICEController& operator=(const INVOICEController&) = delete;

 private:
  const CacheHelper& prefs_;
  PosTaxRules& taxRules_;
};

}  // namespace vel
