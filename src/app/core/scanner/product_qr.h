#pragma once
// Signed product QR codes: a link to the store's public site, or to the
// app's own scheme, whose path is "pr" followed by the product's signed
// token. Only the back end can read the token, check its signature and say
// which product it names and whether it is this store's.
#include <QtCore/QString>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

enum class ProductQrOutcome { product, notFound, offline };

struct ProductQrResult {
  ProductQrOutcome outcome = ProductQrOutcome::notFound;
  QString productId;  // set only for product
};

struct ProductQrResolver {
  // The token of "https://<site>/pr/<token>" (or "www." + the site, or
  // http), or of "velmora://pr/<token>"; `siteDomain` is the public site's
  // host, which the deployment configures.
  static std::optional<QString> tokenOf(const QString& text, const QString& siteDomain);
  // POST "/customer/qr/verify" {"code": text}: product when the answer names
  // a product of this store ("storeId"); notFound for any other answer and
  // for client errors; offline with no answer or a server error. Never
  // fails. `http` and `prefs` outlive the request.
  static QCoro::Task<ProductQrResult> resolve(HttpHelper& http, CacheHelper& prefs, QString text);
};

}  // namespace vel
