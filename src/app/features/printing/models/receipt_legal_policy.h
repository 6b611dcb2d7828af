#pragma once
// The country rules that override the store's receipt template where the law
// fixes what a receipt shows: every Saudi receipt shows the tax number under
// a fixed title, a VAT-registered Saudi store prints a simplified tax invoice
// with the tax breakdown and the e-invoice QR, and a VAT-registered Egyptian
// store prints a tax invoice with tax number and breakdown. Pure functions of
// the store's country and VAT number.
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

#include "features/printing/models/receipt_settings.h"

namespace vel {

class ReceiptLegalPolicy {
 public:
  // The country is trimmed and upper-cased before it is compared.
  static bool isSaudi(const std::optional<QString>& country);
  static bool isEgypt(const std::optional<QString>& country);
  // Not blank, not "0" and not "null" in any letter case.
  static bool hasVatNumber(const std::optional<QString>& vatNumber);

  static ReceiptSettings apply(const ReceiptSettings& settings, const std::optional<QString>& country,
                               const std::optional<QString>& vatNumber);
  static ReceiptQrMode effectiveQrMode(ReceiptQrMode mode, const std::optional<QString>& country,
                                       const std::optional<QString>& vatNumber);
  // In the server's lock-key words: "show_tax_number", "show_tax_breakdown",
  // "invoice_title", "qr_mode".
  static QSet<QString> lockedKeys(const std::optional<QString>& country, const std::optional<QString>& vatNumber);
};

}  // namespace vel
