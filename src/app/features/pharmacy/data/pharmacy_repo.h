#pragma once
// The back end's barcode lookup (the store's products, then the pharmacy's
// catalogue), a product's sellable batches, and the rules that say whether
// a box may still be sold. A PharmacyRepo is a plain object: each user
// makes its own on the helper and store it was given, and its only state is
// whether its last lookup reached the back end.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <vector>

#include "features/pharmacy/pharmacy_strings.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

// The lookup got no answer at all from the back end.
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
  static constexpr int kBatchPageSize = 50;

  // `http` and `prefs` (the store of the signed-in user, whose catalog
  // profile says whether the store weighs) outlive the repository.
  PharmacyRepo(HttpHelper& http, const CacheHelper& prefs) : http_(http), prefs_(prefs) {}

  // GET "/store/product/barcode/<code>"; when that finds nothing and the
  // back end answered, GET "/store/pharmacy/products/barcode/<code>". The
  // code goes in as one path segment (ApiPath): a blank code, "." or ".."
  // is no product and asks nothing. The product, or none when no
  // product has the code; throws BarcodeLookupOfflineException when the
  // last request tried got no answer, and the refusals above. The object
  // must outlive the returned task.
  QCoro::Task<std::optional<nlohmann::ordered_json>> lookupBarcode(QString code);
  // Whether the last lookup's last request got no answer.
  bool offline() const { return offline_; }

  // GET "/store/pharmacy/batches?product_id=<id>&per_page=50&sellable=1":
  // the listed batches that are sellable now (the server's filter applied
  // again). A transport or HTTP error throws PharmacyBatchReadFailed.
  // `http` outlives the returned task.
  static QCoro::Task<std::vector<nlohmann::ordered_json>> batchesForProduct(HttpHelper& http, QString productId);

  // The answer's "data" map with the markers the scanned-line resolver
  // reads ("_matched_variant", "_matched_sell_unit", "_matched_barcode",
  // "_weight_scan"); none when the answer or its "data" is not a map.
  static std::optional<nlohmann::ordered_json> productFromLookupResponse(const nlohmann::ordered_json& answer);

 private:
  HttpHelper& http_;
  const CacheHelper& prefs_;
  bool offline_ = false;
};

// The failure of a batch read: the shared client's error, carried out of
// the coroutine.
class PharmacyBatchReadFailed : public std::runtime_error {
 public:
  PharmacyBatchReadFailed() : std::runtime_error("pharmacy batch read failed") {}
};

// True when the expiry's local calendar day lies before today's: a box that
// expires today is still sold. False for none.
bool isPastExpiry(const std::optional<QDate>& date, const QDate& today = QDate::currentDate());
bool isPastExpiry(const std::optional<QDateTime>& expiry, const QDateTime& now);

// A quantity above 0 (unreadable counts as 0), and an "expiry_date" that is
// absent, unreadable or not past.
bool isSellableBatch(const nlohmann::ordered_json& batch, const QDateTime& now);
// The same on the local day `today`: a list read at one moment checks each
// of its batches against that moment's day.
bool isSellableBatchOn(const nlohmann::ordered_json& batch, const QDate& today);
// The largest whole count a double holds exactly (2^53).
inline constexpr double kPharmacyMaxBatchQuantity = 9007199254740992.0;
// The batch's "quantity" as a number; 0 when absent or unreadable, and when
// beyond kPharmacyMaxBatchQuantity either way.
double pharmacyBatchQuantity(const nlohmann::ordered_json& batch);
// A scalar member as text ("" when absent or not a scalar).
QString pharmacyBatchText(const nlohmann::ordered_json& batch, const char* key);

}  // namespace vel
