#include "features/pharmacy/data/pharmacy_repo.h"

#include <algorithm>
#include <cmath>

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/errors/server_message_locale.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "core/vertical/vertical_gate.h"

namespace vel {
namespace {

using PharmacyJson = nlohmann::ordered_json;

QString pharmacyErrorCode(const PharmacyJson& body)
{
  if (!body.is_object()) return {};
  return coerceString(jsonField(body, "error_code")).value_or(QString());
}

// One attempt of the lookup: the product, or none (and `offline` set when
// no answer came at all); throws the refusals that end the lookup.
QCoro::Task<std::optional<PharmacyJson>> pharmacyLookupOnce(HttpHelper& http, const CacheHelper* prefs, QString path,
                                                             bool* offline)
{
  const HttpResult r = co_await http.getDataWithToken(http.token(), path);
  if (r.ok()) co_return PharmacyRepo::productFromLookupResponse(r.data());
  const TransportError& e = r.error();
  const std::optional<int> status = e.status();
  if (!status) {
    *offline = true;
    co_return std::nullopt;
  }
  const PharmacyJson& body = e.body();
  if (isProductNotSoldInPos(body)) throw ProductNotSoldInPosException();
  const QString code = pharmacyErrorCode(body);
  if (*status == 422 && (VerticalGate::sellsByWeight(*prefs) || code.startsWith(QLatin1String("scale_label_"))))
    throw InvalidScaleBarcodeException(code, QString());
  if (*status == 404 && code == QLatin1String("scale_label_unknown_item"))
    throw InvalidScaleBarcodeException(code, coerceString(jsonField(body, "item_ref")).value_or(QString()));
  co_return std::nullopt;
}

}  // namespace

std::optional<PharmacyJson> PharmacyRepo::productFromLookupResponse(const PharmacyJson& answer)
{
  if (!answer.is_object()) return std::nullopt;
  const PharmacyJson& data = jsonField(answer, "data");
  if (!data.is_object()) return std::nullopt;
  PharmacyJson product = data;
  for (const auto& [from, to] : {std::pair{"matched_variant", "_matched_variant"},
                                 std::pair{"matched_sell_unit", "_matched_sell_unit"},
                                 std::pair{"matched_barcode", "_matched_barcode"}})
    if (const PharmacyJson& v = jsonField(answer, from); v.is_object()) product[to] = v;
  if (jsonField(answer, "variable_measure").is_object()) product["_weight_scan"] = answer;
  return product;
}

QCoro::Task<std::optional<PharmacyJson>> PharmacyRepo::lookupBarcode(QString code)
{
  offline_ = false;
  // "." and ".." would name the path above the code, not a code: no product
  // has them, and nothing is asked.
  const std::optional<QString> first = ApiPath::withId(QStringLiteral("/store/product/barcode"), code);
  const std::optional<QString> second = ApiPath::withId(QStringLiteral("/store/pharmacy/products/barcode"), code);
  if (!first || !second) co_return std::nullopt;
  bool* offline = &offline_;
  std::optional<PharmacyJson> found = co_await pharmacyLookupOnce(http_, &prefs_, *first, offline);
  if (found) co_return found;
  if (!*offline) {
    found = co_await pharmacyLookupOnce(http_, &prefs_, *second, offline);
    if (found) co_return found;
    if (!*offline) co_return std::nullopt;
  }
  throw BarcodeLookupOfflineException();
}

QCoro::Task<std::vector<PharmacyJson>> PharmacyRepo::batchesForProduct(HttpHelper& http, QString productId)
{
  const HttpQuery query{{QStringLiteral("product_id"), productId},
                        {QStringLiteral("per_page"), QString::number(kBatchPageSize)},
                        {QStringLiteral("sellable"), QStringLiteral("1")}};
  const QString path = QStringLiteral("/store/pharmacy/batches");
  HttpResult r = co_await http.getDataWithToken(http.token(), path, query);
  if (!r.ok()) throw PharmacyBatchReadFailed();
  std::vector<PharmacyJson> out;
  PharmacyJson& body = r.response().data;
  if (!body.is_object()) co_return out;
  const auto list = body.find("data");
  if (list == body.end() || !list->is_array()) co_return out;
  // The answer is ours alone: its boxes move into the list rather than
  // being copied, which is most of what a read costs beside the request.
  const QDate today = Clock::now().toLocalTime().date();
  out.reserve(std::min<std::size_t>(list->size(), std::size_t(kBatchPageSize)));
  for (PharmacyJson& b : *list)
    if (b.is_object() && int(out.size()) < kBatchPageSize && isSellableBatchOn(b, today)) out.push_back(std::move(b));
  co_return out;
}

bool isPastExpiry(const std::optional<QDate>& date, const QDate& today)
{
  return date && date->isValid() && *date < today;
}

bool isPastExpiry(const std::optional<QDateTime>& expiry, const QDateTime& now)
{
  if (!expiry || !expiry->isValid()) return false;
  return expiry->toLocalTime().date() < now.toLocalTime().date();
}

QString pharmacyBatchText(const PharmacyJson& batch, const char* key)
{
  const PharmacyJson& v = jsonField(batch, key);
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<qint64>());
  if (v.is_number()) return coerceString(v).value_or(QString());
  if (v.is_boolean()) return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

double pharmacyBatchQuantity(const PharmacyJson& batch)
{
  const PharmacyJson& v = jsonField(batch, "quantity");
  bool ok = v.is_number();
  const double q = ok ? v.get<double>() : pharmacyBatchText(batch, "quantity").trimmed().toDouble(&ok);
  // No shelf holds more boxes than a double counts exactly; a figure beyond
  // that is a broken record, read as unreadable rather than as a count.
  return ok && std::isfinite(q) && std::fabs(q) <= kPharmacyMaxBatchQuantity ? q : 0;
}

bool isSellableBatch(const PharmacyJson& batch, const QDateTime& now)
{
  return isSellableBatchOn(batch, now.toLocalTime().date());
}

namespace {

// "YYYY-MM-DD" exactly, as most boxes carry their expiry: the day it names
// when there is one, read without making a text of it. Anything else is
// left to the readers of every other form.
std::optional<QDate> plainIsoDay(const PharmacyJson& value)
{
  if (!value.is_string()) return std::nullopt;
  const std::string& s = value.get_ref<const std::string&>();
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (s[i] - '0');
    }
  const QDate day(parts[0], parts[1], parts[2]);
  if (!day.isValid()) return std::nullopt;
  return day;
}

}  // namespace

bool isSellableBatchOn(const PharmacyJson& batch, const QDate& today)
{
  if (pharmacyBatchQuantity(batch) <= 0) return false;
  if (const auto day = plainIsoDay(jsonField(batch, "expiry_date"))) return !(*day < today);
  const QString expiry = pharmacyBatchText(batch, "expiry_date").trimmed();
  if (expiry.isEmpty()) return true;
  // A plain day, as a back end mostly sends it, is a local day already: no
  // time zone to go through.
  if (expiry.size() == 10)
    if (const QDate day = QDate::fromString(expiry, Qt::ISODate); day.isValid()) return !(day < today);
  const std::optional<QDateTime> at = PharmacyStrings::parseDateTime(expiry);
  if (!at) return true;
  return !(at->toLocalTime().date() < today);
}

}  // namespace vel
