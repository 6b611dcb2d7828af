#pragma once
// A card paid on a stand-alone machine the till does not drive: the
// cashier copies the slip (last four digits, reference, terminal id,
// authorisation code) into the card page. The entry holds what was typed
// until the order is placed, checks it, and turns it into the order's card
// payment; its key stays the same across repeated confirmations, so a
// retried placement carries the same "idempotency_key". Once the order is
// placed on card, the store keeps the slip's card payment beside the
// order's ids ("manual_card_payments_v1", the newest 500) so its receipt,
// and a reprint, can print the card lines.
//
// Only the last four digits of a card are ever typed or kept.
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/card_terminal/receipt_card_line.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// The slip details of a card charged on a stand-alone machine.
struct ManualCardSlip {
  QString last4;
  QString rrn;
  QString terminalId;
  QString authCode;
  bool operator==(const ManualCardSlip&) const = default;
};

// What a slip field keeps of what is typed: Arabic-Indic digits as Latin
// ones, then digits only (or letters and digits), upper case, cut to
// `maxLength`.
struct ManualCardFormatter {
  int maxLength = 0;
  bool digitsOnly = false;
  QString formatEditUpdate(const QString& typed) const;
  // The card page's four fields by name ("last4", "rrn", "terminalId",
  // "authCode"); none for another name.
  static std::optional<ManualCardFormatter> forField(const QString& field);
};

class ManualCardStore {
 public:
  static inline const QString kPrefKey = QStringLiteral("manual_card_payments_v1");
  static constexpr std::size_t kLimit = 500;

  // `prefs` outlives the store.
  explicit ManualCardStore(CacheHelper& prefs);

  // Kept under the trimmed ids given; nothing when both are empty.
  QCoro::Task<void> save(nlohmann::ordered_json meta, std::optional<QString> clientOrderId,
                         std::optional<QString> serverOrderId);
  QCoro::Task<void> attachServerId(QString clientOrderId, QString serverOrderId);
  // A copy of the newest card payment kept for the (trimmed) id as client
  // or server order id.
  std::optional<nlohmann::ordered_json> forOrder(const QString& orderId);
  // The receipt rows of a card payment: "Card" ("**** " and the last four,
  // the scheme, "· Ref " and the reference), "Auth code", "Terminal".
  static std::vector<ReceiptCardLine> receiptLines(const nlohmann::ordered_json& meta, bool arabic);

  // The entries as kept, oldest first (read at the first use).
  const std::vector<nlohmann::ordered_json>& entries();

 private:
  QCoro::Task<void> persist();

  CacheHelper& prefs_;
  bool loaded_ = false;
  std::vector<nlohmann::ordered_json> entries_;
};

class ManualCardEntry {
 public:
  // Without a store the entry keeps nothing after a placement.
  explicit ManualCardEntry(std::shared_ptr<ManualCardStore> store = nullptr);

  // Arabic-Indic digits as Latin ones, trimmed.
  static ManualCardSlip folded(const ManualCardSlip& typed);
  // None when acceptable; else the message in the UI language. Without
  // required details an empty last-4 passes; else exactly four digits, and
  // a reference when the store requires details.
  static std::optional<QString> validate(const ManualCardSlip& typed, bool detailsRequired, bool arabic);

  // The fields as typed, each through its formatter.
  const ManualCardSlip& slip() const { return slip_; }
  void setField(const QString& field, const QString& text);
  bool isEmpty() const;

  // None when every field is empty; else the "card_payment" block with the
  // entry's key ("manual-" and a UUID, kept until the entry is cleared),
  // also held as the pending payment.
  std::optional<nlohmann::ordered_json> payload(const QString& capturedAtUtc) { return payload(slip_, capturedAtUtc); }
  std::optional<nlohmann::ordered_json> payload(const ManualCardSlip& typed, const QString& capturedAtUtc);
  const std::optional<nlohmann::ordered_json>& pendingPayload() const { return pending_; }
  // After a placement: the pending payment is kept for the order when it
  // was paid by card ("credit"); the entry is cleared in every case.
  QCoro::Task<void> onOrderPlaced(std::optional<QString> clientOrderId, std::optional<QString> method,
                                  std::optional<QString> serverOrderId);
  void clear();
  const QString& key() const { return key_; }

 private:
  std::shared_ptr<ManualCardStore> store_;
  ManualCardSlip slip_;
  std::optional<nlohmann::ordered_json> pending_;
  QString key_;
};

}  // namespace vel
