#pragma once
// The back end's barcode lookup (the store's products, then the pharmacy's
// catalogue) and the pharmacy checks a scan needs: an expired box is not
// sold.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace QCoro { template <typename T> class Task; }

namespace vel {

// The back end could not be reached (no connection, a time-out, a 5xx).
class BarcodeLookupOfflineException : public std::runtime_error {
 public:
  BarcodeLookupOfflineException() : std::runtime_error("barcode lookup offline") {}
};

// The product exists but is not sold at the till.
class ProductNotSoldInPosException : public std::runtime_error {
 public:
  ProductNotSoldInPosException() : std::runtime_error("product not sold in pos") {}
};

// The back end refused a weight or price label ("scale_label_…").
class InvalidScaleBarcodeException : public std::runtime_error {
 public:
  InvalidScaleBarcodeException(QString code, QString itemRef)
      : std::runtime_error("invalid scale barcode"), errorCode(std::move(code)), itemRef(std::move(itemRef)) {}
  QString errorCode;
  QString itemRef;
};

class PharmacyRepo {
 public:
  // GET "/store/product/barcode/<code>"; when that finds nothing and the back
  // end answered, GET "/store/pharmacy/products/barcode/<code>". The code is
  // URL-encoded as one path segment. The product body, or none.
  static QCoro::Task<std::optional<nlohmann::ordered_json>> lookupBarcode(QString code);
  // The product body of a lookup answer ("data"/"product" wrappers removed).
  static std::optional<nlohmann::ordered_json> productOf(const nlohmann::ordered_json& answer);
};

// True when the date lies before today (by day); false for none.
bool isPastExpiry(const std::optional<QDate>& date, const QDate& today = QDate::currentDate());

struct PharmacyStrings {
  static QString date(const QDate& d);
  // "This box expired ({date}) — it cannot be sold", Arabic unless the UI
  // language is English, German, Spanish, French or Chinese.
  static QString expired(const QDate& d);
};

}  // namespace vel
