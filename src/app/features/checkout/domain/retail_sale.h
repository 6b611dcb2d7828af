#pragma once
// The retail quick-sale screen's rules as plain values: the tabs, which pay
// method each charges, when Charge may run, the draft fields a charge
// writes, the quick cash amounts and the remembered receipt choice.
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/checkout/domain/pay_fields.h"

namespace vel {

class CacheHelper;

enum class RetailTenderTab { cash, card, qr, instapay };
enum class RetailReceiptChoice { print, skip };

QString retailTabName(RetailTenderTab tab);

struct RetailQuickAmounts {
  // 10, 50, 100, 500 for "SAR" in any letter case; 50, 100, 200, 500 else.
  static std::vector<Decimal> forCurrency(const QString& code);
};

// Preference "retail_receipt_choice_v1": "print" or "skip".
struct RetailReceiptPreference {
  static constexpr const char* kKey = "retail_receipt_choice_v1";
  // None for anything else, an absent value or a failed read.
  static std::optional<RetailReceiptChoice> load(const CacheHelper& prefs);
  // A failed write is ignored.
  static void remember(CacheHelper& prefs, RetailReceiptChoice choice);
};

struct RetailChargeState {
  RetailTenderTab tab = RetailTenderTab::cash;
  bool redeemPoints = false;
  bool payLater = false;
  // Opened in the take-away (counter) mode.
  bool counterSale = false;
  bool placing = false;
  bool validPaid = false;
  bool cartHasCustomer = false;
  bool instapayAvailable = false;
  Decimal total;
};

namespace retail_sale {

// cash → "cash", card → "credit", qr → "points" while redeeming else
// "cash", instapay → "instapay".
QString methodFor(RetailTenderTab tab, bool redeemPoints);
bool canCharge(const RetailChargeState& s);
// Whether a charge goes ahead (the checks of the charge itself, which also
// refuse InstaPay unavailable or a zero total).
bool chargeAllowed(const RetailChargeState& s);
// The fields of the charge: the method, status ("pending" for a counter
// sale, "completed" else), payment status ("pending" while paying later)
// and the pager number ("1" when blank), on the draft as it stands.
void applyCharge(PayDraftFields& fields, QString& pagerText, const RetailChargeState& s);

}  // namespace retail_sale

}  // namespace vel
