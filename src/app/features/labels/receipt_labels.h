#pragma once
// Goods receipts for shelf labels: the receipts the back office recorded in
// the last days with their lines, read from the back end, each line turned
// into a label row; and the till's log of which receipts already had their
// labels printed, kept for 14 days.
#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/labels/label_job.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

struct ReceiptLabelLine {
  QString lineId;
  QString kind = QStringLiteral("piece");  // "pack" marks a pack line
  bool linked = false;  // linked to a product the store sells
  std::optional<QString> productId;
  std::optional<QString> variantId;
  std::optional<QString> sellUnitId;
  QString nameAr;
  QString nameEn;
  std::optional<QString> unitAr;
  std::optional<QString> unitEn;
  std::optional<Decimal> unitFactor;
  std::optional<QString> barcode;
  std::optional<Decimal> price;
  int receivedQty = 0;  // 0..500

  static ReceiptLabelLine fromJson(const nlohmann::ordered_json& j);
  QString key() const { return lineId + u':' + kind; }
  bool isPack() const { return kind == u"pack" && sellUnitId.has_value(); }
  bool hasBarcode() const { return barcode && !barcode->trimmed().isEmpty(); }
  bool ownProductCode() const { return !isPack() && !variantId; }
  // The label row for `copies` labels of this line.
  LabelItem toLabel(int copies) const;
  bool operator==(const ReceiptLabelLine&) const = default;
};

struct GoodsReceipt {
  QString id;
  QString reference;
  std::optional<QString> supplierNameAr;
  std::optional<QString> supplierNameEn;
  std::optional<QString> receivedBy;
  std::optional<QDateTime> receivedAt;  // local time
  std::vector<ReceiptLabelLine> lines;

  static GoodsReceipt fromJson(const nlohmann::ordered_json& j);
  // The labels of its linked lines by default.
  int printable() const;
  bool operator==(const GoodsReceipt&) const = default;
};

// Why the receipts could not be read: "offline", "noAccess" or "loadFailed".
class ReceiptLabelsLoadError : public std::exception {
 public:
  explicit ReceiptLabelsLoadError(QString code) : code_(std::move(code)), utf8_(code_.toUtf8()) {}
  const QString& code() const { return code_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString code_;
  QByteArray utf8_;
};

struct ReceiptLabelsRepo {
  static inline const QString kPath = QStringLiteral("/store/inventory-mgmt/receipts/recent");
  // The recent receipts in the server's order, without those that have no
  // id or no lines; throws ReceiptLabelsLoadError. The token is the one
  // stored in `prefs` now.
  static QCoro::Task<std::vector<GoodsReceipt>> recent(HttpHelper& http, CacheHelper& prefs);
  // The answer's receipts ("data"; anything else reads as none).
  static std::vector<GoodsReceipt> fromBody(const nlohmann::ordered_json& body);
};

// Which receipts had their labels printed, and when (local time).
struct ReceiptLabelsPrintedLog {
  static inline const QString kKey = QStringLiteral("receipt_labels_printed_v1");
  static constexpr qint64 kKeepSeconds = 14 * 24 * 3600;
  // The kept entries: unreadable times and those not later than 14 days
  // before `now` are dropped; an unreadable value reads as none.
  static QMap<QString, QDateTime> load(const CacheHelper& prefs, const QDateTime& now);
  static QMap<QString, QDateTime> fromText(const std::optional<QString>& text, const QDateTime& now);
  static void save(CacheHelper& prefs, const QMap<QString, QDateTime>& printed);
  static QString toText(const QMap<QString, QDateTime>& printed);
};

}  // namespace vel
