#pragma once
// Everything one printed receipt shows, already resolved to display texts
// and amounts: labels translated, names chosen in the receipt language,
// totals worked out, the QR text built. Composed from an order, a sale just
// made or a cart saved offline; laid out by the PDF renderer; never stored.
// Money is exact (Decimal); a source without a value gives 0.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/card_terminal/receipt_card_line.h"

namespace vel {

struct ReceiptLine {
  QString name = QStringLiteral("—");  // in the receipt language; "—" when the source has none
  std::optional<QString> altName;        // the other language's name, when it differs
  int quantity = 0;
  Decimal unitPrice;
  Decimal lineTotal;
  QStringList options;  // sub-lines under the item (options, the weight text)
  std::optional<QString> note;
  bool operator==(const ReceiptLine&) const = default;
};

struct ReceiptTaxLine {
  QString label;  // the tax name with its rate, "VAT (15%)"
  Decimal amount;
  bool operator==(const ReceiptTaxLine&) const = default;
};

struct ReceiptDiscountLine {
  QString label;
  Decimal amount;  // positive; printed as a deduction
  bool operator==(const ReceiptDiscountLine&) const = default;
};

struct ReceiptData {
  std::optional<QString> storeName;
  std::optional<QString> branchName;
  std::optional<QString> address;
  std::optional<QString> phone;
  std::optional<QString> vatNumber;
  std::optional<QString> crNumber;
  std::optional<QByteArray> logoBytes;
  std::optional<QString> countryCode;
  QString orderNo;
  std::optional<QString> offlineSlipNo;
  QString orderTypeLabel;
  std::optional<QDateTime> dateTime;  // local time
  std::optional<QString> cashierName;
  std::optional<QString> tableLabel;
  // The page hides the call number when it is blank or "0"; the record keeps it.
  std::optional<QString> badgerNumber;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> deliveryAddress;
  std::optional<QString> deliveryInstructions;
  std::optional<QString> pickupCode;
  std::optional<QString> paymentNotes;
  std::vector<ReceiptLine> lines;
  QString currency;
  Decimal subtotal;
  Decimal discount;
  // Empty when the breakdown does not add up to the discount.
  std::vector<ReceiptDiscountLine> discountLines;
  Decimal serviceCharge;
  Decimal deliveryFee;  // 0 hides the row
  std::optional<QString> deliveryFeeLabel;
  Decimal vatRate;  // percent: 15 means 15 %
  Decimal vatAmount;
  // When empty the page prints one VAT row from vatRate and vatAmount.
  std::vector<ReceiptTaxLine> taxLines;
  Decimal grandTotal;
  std::optional<QString> paymentMethod;
  std::optional<QString> paymentStatusLabel;
  std::optional<Decimal> paidAmount;
  std::optional<Decimal> changeDue;
  // A receipt link or the Base64 e-invoice code.
  std::optional<QString> qrPayload;
  std::optional<QString> eInvoiceNote;
  QStringList buyerLines;
  std::vector<ReceiptCardLine> cardLines;
  bool isReprint = false;
  bool isOffline = false;
  // The product's public web address the branding line names (configured;
  // empty: the line names none).
  QString productSite;

  // The item count the page prints.
  int unitCount() const
  {
    int n = 0;
    for (const ReceiptLine& l : lines) n += l.quantity;
    return n;
  }

  bool operator==(const ReceiptData&) const = default;
};

}  // namespace vel
