#pragma once
// Signed product QR codes: a link whose path starts with the segment "pr"
// followed by the product's signed token. Only the back end can say which
// product a token names and whether it is this store's.
#include <QtCore/QString>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

struct ProductQrResult {
  enum class Outcome { product, notFound, offline };
  Outcome outcome = Outcome::notFound;
  std::optional<QString> productId;
};

struct ProductQrResolver {
  // The token of "https://<host>/pr/<token>" or "<scheme>://pr/<token>".
  static std::optional<QString> tokenOf(const QString& text);
  // POST "/customer/qr/verify" with "code": product when the answer names a
  // product of this store; notFound for other answers and client errors;
  // offline for no connection or a server error. Through `http`, with the
  // store of the cached user in `prefs`; both outlive the request.
  static QCoro::Task<ProductQrResult> resolve(HttpHelper& http, CacheHelper& prefs, QString raw);
};

}  // namespace vel
