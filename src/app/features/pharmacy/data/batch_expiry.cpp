/*
 * Recognises a refusal that carries the "batch_expired" code and turns it into one sentence for
 * the cashier. The wording object checks the code first and only then builds the text, which looks
 * for an expiry date in three places and picks the language at each call. Nothing is kept between
 * calls.
 */
#include "features/pharmacy/data/batch_expiry.h"

#include <QtCore/QDateTime>

#include "core/network/api_language.h"
#include "core/network/http_types.h"
#include "core/utils/json_readers.h"
#include "features/pharmacy/pharmacy_strings.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

bool isText(const Json& v, const char* text) { return v.is_string() && v.get_ref<const std::string&>() == text; }

// Tries the strictest reading first: a date-time, then an ISO day, then the trimmed text as it
// came, so an unfamiliar format is still shown. Null, blank or non-text values that do not parse
// give none.
std::optional<QString> expiryText(const Json& holder)
{
  const Json& v = jsonField(holder, "expiry_date");
  if (v.is_null()) return std::nullopt;
  if (const auto dt = coerceDateTime(v)) return PharmacyStrings::date(dt->date());
  if (v.is_string()) {
    const QString s = QString::fromStdString(v.get_ref<const std::string&>()).trimmed();
    if (const QDate d = QDate::fromString(s, Qt::ISODate); d.isValid()) return PharmacyStrings::date(d);
    if (!s.isEmpty()) return s;
  }
  return std::nullopt;
}

}  // namespace

bool isBatchExpired(const Json& body)
{
  if (!body.is_object()) return false;
  return isText(jsonField(body, "code"), "batch_expired") || isText(jsonField(body, "error_code"), "batch_expired") ||
         isText(jsonField(jsonField(body, "errors"), "code"), "batch_expired");
}

bool isBatchExpired(const HttpResponse& reply) { return isBatchExpired(reply.data); }

QString batchExpiredMessage(const Json& body)
{
  std::optional<QString> date;
  // The order sets precedence: a date on the body itself wins over one inside "data" or "errors".
  for (const Json* holder : {&body, &jsonField(body, "data"), &jsonField(body, "errors")}) {
    if ((date = expiryText(*holder))) break;
  }
  const bool english = Keys::apiAcceptLanguage() == QLatin1String("en");
  if (date) {
    return english ? QStringLiteral("This box expired (%1) — it cannot be sold").arg(*date)
                   : QStringLiteral("العلبة دي منتهية الصلاحية (%1) — ماينفعش تتباع").arg(*date);
  }
  return english ? QStringLiteral("This box has expired — it cannot be sold")
                 : QStringLiteral("العلبة دي منتهية الصلاحية — ماينفعش تتباع");
}

QString batchExpiredMessage(const HttpResponse& reply) { return batchExpiredMessage(reply.data); }

std::optional<std::pair<QString, QString>> BatchExpiryWording::word(const nlohmann::ordered_json& body) const
{
  // Any other refusal gives none, so this wording applies to expired boxes alone.
  if (!isBatchExpired(body)) return std::nullopt;
  return std::pair{QStringLiteral("batch_expired"), batchExpiredMessage(body)};
}

}  // namespace vel
