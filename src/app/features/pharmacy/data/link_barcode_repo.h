#pragma once
// Gives an existing product a barcode on the back end: POST
// "/store/pharmacy/products/<id>/barcode" {"barcode"}. The dialog keeps one
// Idempotency-Key while its code stays, so a retry after a lost answer
// links once.
#include <QtCore/QString>

#include <stdexcept>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

// Why a link did not go through, in words for the field under the code.
class LinkBarcodeFailed : public std::runtime_error {
 public:
  explicit LinkBarcodeFailed(QString text) : std::runtime_error("barcode link refused"), text_(std::move(text)) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

class LinkBarcodeRepo {
 public:
  explicit LinkBarcodeRepo(HttpHelper& http) : http_(http) {}

  // The answer's "message" (empty without one). Throws LinkBarcodeFailed
  // with the first of the answer's "errors"."barcode", else its "message",
  // else the failure as a cashier reads it; a product id that is not one
  // path segment fails before anything is sent.
  QCoro::Task<QString> link(QString productId, QString barcode, QString idempotencyKey);

 private:
  HttpHelper& http_;
};

}  // namespace vel
