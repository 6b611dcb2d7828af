#pragma once
// Turns what the till prints receipts for — an order of the orders list, the
// order the counter has just placed, a cart saved offline — into one
// ReceiptData. Every source goes the same way: the store header from the
// signed-in session, the QR mode after the country rules, the tax amount,
// the item, discount, tax and buyer lines, the QR text and the e-invoice
// note. Missing values never fail a receipt: texts stay absent and amounts
// become 0. The language is the caller's Arabic flag, never read here.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "core/models/card_payment.h"
#include "core/models/login_model.h"
#include "core/money/decimal.h"
#include "core/tax/tax_line.h"
#include "features/sale/cart_line.h"
#include "features/card_terminal/receipt_card_line.h"
#include "features/sale/offer_receipt_line.h"
#include "features/printing/models/receipt_data.h"
#include "features/printing/models/receipt_settings.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class INVOICEController;
struct Orders;
struct Data;

// What the composer reads from the rest of the till; the composition root
// passes the real session, preferences, logo cache and link resolver, tests
// pass their own.
class ReceiptComposerSources {
 public:
  virtual ~ReceiptComposerSources() = default;
  // The cached signed-in session; none when it cannot be read.
  virtual std::optional<LoginModel> session() = 0;
  // The branch the till works in (the preference "branchId", else
  // "branch_id"); none when neither is set.
  virtual std::optional<QString> preferredBranchId() = 0;
  // The cached store logo; none on any failure.
  virtual QCoro::Task<std::optional<QByteArray>> loadLogo() = 0;
  // The order's public receipt link, or none (bounded in time by the resolver).
  virtual QCoro::Task<std::optional<QString>> receiptLink(QString orderId) = 0;
  // The card slip details of an order; `server` is the order's own card payments.
  virtual std::vector<ReceiptCardLine> cardLines(const QString& orderId, bool arabic,
                                                 const std::vector<CardPayment>& server) = 0;
  // The store's public site address ("https://…", no trailing slash).
  virtual QString publicSiteAddress() = 0;
  virtual QDateTime now() = 0;
};

// The cart's money at the moment a sale is saved offline.
struct OfflineSlipTotals {
  Decimal subtotal;
  Decimal discount;  // offers or coupon, plus manual
  Decimal serviceCharge;
  Decimal vatRate;  // percent
  Decimal vatAmount;
  QList<TaxLine> taxLines;
  bool vatInclusive = false;
  Decimal deliveryFee;
  Decimal total;

  static OfflineSlipTotals fromInvoice(const INVOICEController& invoice);
  bool operator==(const OfflineSlipTotals&) const = default;
};

// The named inputs of a receipt for a cart saved offline.
struct OfflineCartReceipt {
  std::optional<QString> callNumber;
  QStringList buyerLines;
  std::optional<Decimal> changeDue;
  QString clientOrderId;
  QString currency;
  std::vector<ReceiptDiscountLine> discountLines;
  bool arabic = false;
  std::optional<QString> paymentNotes;
  QString orderTypeLabel;
  std::optional<Decimal> paidAmount;
  std::optional<QString> paymentMethod;
  std::vector<SelectOrderProductModel> lines;
  ReceiptQrMode qrMode = ReceiptQrMode::landing;
  std::optional<OfflineSlipTotals> totals;
};

// Optional inputs of a receipt for a just-placed order.
struct PlacedReceiptExtras {
  std::optional<QString> paymentStatusLabel;
  std::optional<Decimal> paidAmount;
  std::optional<Decimal> changeDue;
  bool isReprint = false;
};

class ReceiptComposer {
 public:
  explicit ReceiptComposer(std::shared_ptr<ReceiptComposerSources> sources);

  QCoro::Task<ReceiptData> fromOrdersListRow(QString currency, bool arabic, bool isReprint, Orders order,
                                             QString orderTypeLabel, std::optional<QString> paymentMethod,
                                             std::optional<QString> paymentStatusLabel, ReceiptQrMode qrMode);
  QCoro::Task<ReceiptData> fromOrderDetails(QString currency, bool arabic, Data order, QString orderTypeLabel,
                                            std::optional<QString> paymentMethod, ReceiptQrMode qrMode,
                                            PlacedReceiptExtras extras = {});
  QCoro::Task<ReceiptData> fromOfflineCart(OfflineCartReceipt cart);

  static std::vector<ReceiptDiscountLine> discountLinesFor(const std::vector<OfferReceiptLine>& lines, bool arabic,
                                                           const std::optional<Decimal>& orderDiscount);
  static std::vector<ReceiptTaxLine> taxLinesFor(const QList<TaxLine>& lines, const Decimal& vatAmount, bool arabic);
  // Lenient: anything but an object gives no lines.
  static QStringList buyerLinesFrom(const std::optional<nlohmann::ordered_json>& buyer, bool arabic);
  static QString weightText(const std::optional<QString>& unit, bool arabic, const Decimal& weight);
  static std::optional<QString> formatDeliveryInstructions(const std::optional<nlohmann::ordered_json>& instructions,
                                                           bool arabic);
  static Decimal computeTaxAmount(const std::optional<Decimal>& discount, const std::optional<Decimal>& subtotal,
                                  const std::optional<Decimal>& taxAmount, const std::optional<Decimal>& taxRate,
                                  const std::optional<Decimal>& total);
  // Each value as text; "null" in any case and blanks do not count.
  static std::optional<QString> resolveHeaderPhone(const nlohmann::ordered_json& branchPhone,
                                                   const std::optional<QString>& storePhone);
  // "ab12-cd34" -> "AB12CD"; "OFFLINE" when nothing is left.
  static QString offlineOrderNo(const QString& clientOrderId);

 private:
  std::shared_ptr<ReceiptComposerSources> sources_;
};

}  // namespace vel
