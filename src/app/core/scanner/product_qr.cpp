/*
 * Recognises product links by their shape and asks the back end which product a scanned text
 * names. tokenOf works on the text alone, while resolve posts the whole trimmed text, not the
 * token. resolve starts from offline and leaves it only once a reply has arrived; productQrAnswer
 * then turns a successful reply into product or notFound.
 */
#include "core/scanner/product_qr.h"
#include "core/helpers/cache_helper.h"

#include <QtCore/QUrl>

#include <QCoroTask>

#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/utils/json_readers.h"

namespace vel {
namespace {

// A scalar as trimmed text; empty for anything else.
QString productQrScalar(const nlohmann::ordered_json& obj, std::string_view key)
{
  const nlohmann::ordered_json& v = jsonField(obj, key);
  if (!v.is_primitive() || v.is_null()) return QString();
  return coerceString(v).value_or(QString()).trimmed();
}

ProductQrResult productQrAnswer(const HttpResponse& response, const QString& ownStore)
{
  // Starts as notFound, so each early return below is a refusal with an empty productId.
  ProductQrResult out;
  if (response.status != 200 || !response.data.is_object()) return out;
  const nlohmann::ordered_json& data = jsonField(response.data, "data");
  if (!data.is_object() || productQrScalar(data, "type") != QLatin1String("product")) return out;
  const QString id = productQrScalar(data, "id");
  const QString store = productQrScalar(data, "store_id");
  // The stores are compared only when both are known: "7" against an own store of "9" is refused,
  // but a blank on either side lets the product through.
  if (id.isEmpty() || (!store.isEmpty() && !ownStore.isEmpty() && store != ownStore)) return out;
  out.outcome = ProductQrOutcome::product;
  out.productId = id;
  return out;
}

}  // namespace

std::optional<QString> ProductQrResolver::tokenOf(const QString& text, const QString& siteDomain)
{
  const QUrl url(text.trimmed());
  if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
  QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const QString scheme = url.scheme().toLower();
  const QString host = url.host().toLower();
  if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) {
    const QString site = siteDomain.trimmed().toLower();
    if (site.isEmpty() || (host != site && host != QStringLiteral("www.") + site)) return std::nullopt;
  } else if (scheme == QLatin1String("velmora")) {
    // "velmora://pr/<token>" carries the first segment as its host.
    if (!host.isEmpty()) segments.prepend(host);
  } else {
    return std::nullopt;
  }
  if (segments.size() < 2 || segments[0].toLower() != QLatin1String("pr")) return std::nullopt;
  const QString token = segments[1].trimmed();
  if (token.isEmpty()) return std::nullopt;
  return token;
}

QCoro::Task<ProductQrResult> ProductQrResolver::resolve(HttpHelper& http, CacheHelper& prefs, QString text)
{
  // Read before the wait, so the answer is judged by the store that was current when the request
  // was made.
  const QString ownStore = prefs.getDataString(QStringLiteral("storeId")).value_or(QString()).trimmed();
  const nlohmann::ordered_json body{{"code", text.trimmed().toStdString()}};
  const QString path = QStringLiteral("/customer/qr/verify");
  const QString token = http.token();
  ProductQrResult out;
  out.outcome = ProductQrOutcome::offline;
  try {
    const HttpResult r = co_await http.postDataWithToken(token, path, body);
    if (r.ok()) {
      out = productQrAnswer(r.response(), ownStore);
    } else if (const auto& answer = r.error().response) {
      // A refusal of the code is the code's; a server error is no answer.
      if (answer->status < 500) out.outcome = ProductQrOutcome::notFound;
    }
  } catch (...) {
    // out still says offline here, because it is assigned only after productQrAnswer has returned.
    reportCaught(u"resolving a product QR code");
  }
  co_return out;
}

}  // namespace vel
