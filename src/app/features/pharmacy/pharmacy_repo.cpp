/*
 * Looks a scanned code up at two endpoints in turn and unwraps the product from whichever answers
 * with one, then supplies the expiry check and expiry texts. Each request ends as found, missing
 * or an exception. Only missing lets the lookup go on to the second endpoint; an exception from
 * either leaves the lookup at once.
 */
#include "features/pharmacy/pharmacy_repo.h"

#include <QtCore/QUrl>

#include <QCoroTask>

#include "core/errors/server_message_locale.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/utils/json_readers.h"

namespace vel {
namespace {

using PharmacyJson = nlohmann::ordered_json;

// Only the first two letters count, so "en-US" matches as "en".
bool pharmacyLatinUi()
{
  static const QStringList latin{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("es"),
                                 QStringLiteral("fr"), QStringLiteral("zh")};
  return latin.contains(currentUiLanguage().left(2).toLower());
}

// The first non-empty value wins: "code", then "error_code", then "code" inside "errors". An empty
// "code" does not hide a filled "error_code".
QString pharmacyErrorCode(const PharmacyJson& body)
{
  for (const char* key : {"code", "error_code"})
    if (auto t = coerceString(jsonField(body, key)); t && !t->isEmpty()) return *t;
  const PharmacyJson& errors = jsonField(body, "errors");
  if (errors.is_object())
    if (auto t = coerceString(jsonField(errors, "code")); t && !t->isEmpty()) return *t;
  return {};
}

enum class PharmacyStep { found, missing };

// One lookup: the body, or missing (404, or an answer without a product);
// throws for what ends the lookup.
QCoro::Task<std::pair<PharmacyStep, PharmacyJson>> pharmacyAsk(QString path)
{
  const HttpResult r = co_await HttpHelper::getDataWithToken(HttpHelper::storedToken(), path);
  if (r.ok()) {
    auto body = PharmacyRepo::productOf(r.data());
    if (body) co_return std::pair<PharmacyStep, PharmacyJson>(PharmacyStep::found, *body);
    co_return std::pair<PharmacyStep, PharmacyJson>(PharmacyStep::missing, PharmacyJson());
  }
  const TransportError& e = r.error();
  const auto status = e.status();
  // A server error or a timeout counts as offline, like no answer at all: a 503 says nothing about
  // whether the product exists, so it must not end as missing.
  if (!status || *status >= 500 || *status == 408) throw BarcodeLookupOfflineException();
  const PharmacyJson& body = e.body();
  if (isProductNotSoldInPos(body)) throw ProductNotSoldInPosException();
  const QString code = pharmacyErrorCode(body);
  if (code.startsWith(QLatin1String("scale_label")) || code == QLatin1String("invalid_scale_barcode")) {
    QString ref = coerceString(jsonField(body, "item_ref")).value_or(QString());
    if (ref.isEmpty()) ref = coerceString(jsonField(jsonField(body, "errors"), "item_ref")).value_or(QString());
    throw InvalidScaleBarcodeException(code, ref);
  }
  co_return std::pair<PharmacyStep, PharmacyJson>(PharmacyStep::missing, PharmacyJson());
}

}  // namespace

// Descends at most three levels through "product" or "data", preferring "product". For {"data":
// {"product": {"id": 7}}} it steps into "data", then "product", and stops there because that
// object has an id.
std::optional<PharmacyJson> PharmacyRepo::productOf(const PharmacyJson& answer)
{
  const PharmacyJson* node = &answer;
  for (int i = 0; i < 3 && node->is_object(); ++i) {
    // An object with both an id and a "product" is treated as a wrapper, so its own id is not
    // taken for the product's.
    if (node->contains("id") && !node->contains("product")) break;
    const PharmacyJson& data = jsonField(*node, "data");
    const PharmacyJson& product = jsonField(*node, "product");
    if (product.is_object()) node = &product;
    else if (data.is_object()) node = &data;
    else break;
  }
  // An object without a usable id is no product, which the lookup reads as missing even on a
  // successful answer.
  if (!node->is_object() || !node->contains("id") || jsonField(*node, "id").is_null()) return std::nullopt;
  return *node;
}

QCoro::Task<std::optional<PharmacyJson>> PharmacyRepo::lookupBarcode(QString code)
{
  // Encoding keeps a slash inside the code from splitting the path: "A/1" is sent as "A%2F1".
  const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(code));
  auto first = co_await pharmacyAsk(QStringLiteral("/store/product/barcode/") + segment);
  if (first.first == PharmacyStep::found) co_return std::optional<PharmacyJson>(first.second);
  auto second = co_await pharmacyAsk(QStringLiteral("/store/pharmacy/products/barcode/") + segment);
  if (second.first == PharmacyStep::found) co_return std::optional<PharmacyJson>(second.second);
  co_return std::nullopt;
}

bool isPastExpiry(const std::optional<QDate>& date, const QDate& today)
{
  // The comparison is strict, so a box dated today is not past expiry; an absent or invalid date
  // is not either.
  return date && date->isValid() && *date < today;
}

QString PharmacyStrings::date(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString PharmacyStrings::expired(const QDate& d)
{
  // The flag is true for every UI language outside the five listed above.
  const QString text = translateArabicOrEnglish(!pharmacyLatinUi(), QStringLiteral("pharmacy.expired"));
  return QString(text).replace(QStringLiteral("{date}"), date(d));
}

}  // namespace vel
