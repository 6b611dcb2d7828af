#pragma once
// The back end's product barcode paths: a product's main barcode, its extra
// barcodes, the barcodes of its sell-unit packs, and a generated barcode.
// Nothing is kept or queued: every call asks the back end, with the token
// stored at the time of the call. Failures are thrown as
// ProductBarcodeError (a text the sheet turns into a message: "needsNet",
// "taken:<name>", "packGone", "error", or the back end's own message) or
// PackBarcodeTaken.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <vector>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;
struct TransportError;

// One extra barcode of a product: id and barcode never empty.
struct ProductBarcodeAlias {
  QString id;
  QString barcode;
  QString kind;  // "manufacturer", "internal", "supplier", or as it came

  // The aliases of a JSON list: items without an id or with a blank
  // barcode are dropped; numbers read as their text.
  static std::vector<ProductBarcodeAlias> listFrom(const nlohmann::ordered_json& value);
  bool operator==(const ProductBarcodeAlias&) const = default;
};

struct AliasAddResult {
  // The product's aliases after the add; none when the answer left them out.
  std::optional<std::vector<ProductBarcodeAlias>> list;
  QStringList warnings;
};

class ProductBarcodeError : public std::exception {
 public:
  explicit ProductBarcodeError(QString text);
  const QString& text() const { return text_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString text_;
  QByteArray utf8_;
};

// A pack barcode the back end already has elsewhere.
class PackBarcodeTaken : public std::exception {
 public:
  explicit PackBarcodeTaken(QString message);
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

// 1 to 64 characters, each an ASCII letter, a digit, "-", "." or "_"; the
// caller trims first.
bool isValidProductBarcode(const QString& code);
// "VLM" and 9 digits from the system's secure random source.
QString internalPackBarcode();

class ProductBarcodeRepo {
 public:
  // `http` outlives the repository.
  explicit ProductBarcodeRepo(HttpHelper& http) : http_(http) {}

  // PUT "/store/product/<id>" {"barcode": code}.
  QCoro::Task<void> save(QString productId, QString code);
  // POST "/store/product/<id>/generate-barcode" {}: the new barcode.
  QCoro::Task<QString> generate(QString productId);
  // GET "/store/product/<id>/barcodes".
  QCoro::Task<std::vector<ProductBarcodeAlias>> aliases(QString productId);
  // POST "/store/product/<id>/barcodes" {"barcode", "kind"}.
  QCoro::Task<AliasAddResult> addAlias(QString productId, QString code, QString kind);
  // DELETE "/store/product/<id>/barcodes/<alias id>"; an alias already gone
  // (404) counts as removed.
  QCoro::Task<void> removeAlias(QString productId, QString aliasId);
  // GET "/store/product/<id>": its "sell_units" maps with an id, in order.
  QCoro::Task<std::vector<nlohmann::ordered_json>> packs(QString productId);
  // Reads the packs afresh and PUTs every one back with the pack's barcode
  // changed; answers the units sent. Nothing is written for a pack another
  // device removed ("packGone").
  QCoro::Task<std::vector<nlohmann::ordered_json>> savePackBarcode(QString productId, QString packId, QString code);

  // The text a failed request becomes: "needsNet" without an answer, the
  // first "errors.barcode" message, the answer's "message", else the
  // client's own message or "error".
  static QString messageOf(const TransportError& error);

 private:
  HttpHelper& http_;
};

}  // namespace vel
