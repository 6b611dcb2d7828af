#include "core/scanner/product_qr.h"
#include "core/helpers/cache_helper.h"

#include <QtCore/QUrl>

#include <QCoroTask>

#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/network/http_helper.h"
#include "core/utils/json_readers.h"

namespace vel {
namespace {

std::optional<QString> qrText(const nlohmann::ordered_json& obj, std::string_view key)
{
  const auto t = coerceString(jsonField(obj, key));
  if (!t || t->trimmed().isEmpty()) return std::nullopt;
  return t->trimmed();
}

std::optional<QString> qrStoreId(const CacheHelper& prefs)
{
  const auto user = CachingData::getCachedUserData(prefs);
  if (!user || !user->user) return std::nullopt;
  if (user->user->store && user->user->store->id) return user->user->store->id;
  return user->user->storeId;
}

}  // namespace

std::optional<QString> ProductQrResolver::tokenOf(const QString& text)
{
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
  QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
  // The app's own scheme writes the segment as the host: "<scheme>://pr/<token>".
  if (!web && !url.host().isEmpty()) segments.prepend(url.host());
  if (segments.size() < 2 || segments[0] != QLatin1String("pr")) return std::nullopt;
  const QString token = segments[1].trimmed();
  if (token.isEmpty()) return std::nullopt;
  return token;
}

QCoro::Task<ProductQrResult> ProductQrResolver::resolve(HttpHelper& http, CacheHelper& prefs, QString raw)
{
  nlohmann::ordered_json body{{"code", raw.toStdString()}};
  const QString path = QStringLiteral("/customer/qr/verify");
  const HttpResult r = co_await http.postDataWithToken(http.token(), path, body);
  ProductQrResult out;
  if (!r.ok()) {
    const auto status = r.error().status();
    out.outcome = status && *status < 500 ? ProductQrResult::Outcome::notFound : ProductQrResult::Outcome::offline;
    co_return out;
  }
  const nlohmann::ordered_json& data = r.data();
  const nlohmann::ordered_json& inner = jsonField(data, "data").is_object() ? jsonField(data, "data") : data;
  const nlohmann::ordered_json& product = jsonField(inner, "product");
  std::optional<QString> id = qrText(inner, "product_id");
  if (!id && product.is_object()) id = qrText(product, "id");
  std::optional<QString> store = qrText(inner, "store_id");
  if (!store && product.is_object()) store = qrText(product, "store_id");
  const auto mine = qrStoreId(prefs);
  if (!id || (store && mine && *store != *mine)) co_return out;
  out.outcome = ProductQrResult::Outcome::product;
  out.productId = id;
  co_return out;
}

}  // namespace vel
