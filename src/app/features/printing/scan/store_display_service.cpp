/*
 * Talks to the back end about store displays: lists them, gets a pairing code and unpairs one.
 * Each of these calls reads the token from the preferences first and sends nothing without it.
 * list and remove turn a failure into an empty list or false, while pairCode throws a
 * DisplayPairError with a reason word its caller can act on. Answers are read through
 * displayMember and displayText, which give an empty value for a missing key instead of throwing.
 */
#include "features/printing/scan/store_display_service.h"

#include <QtCore/QRegularExpression>

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"

namespace vel {

namespace {

// A JSON value as the text it is written as: a string as itself, a number
// or flag in its JSON spelling, null or absent as empty.
QString displayText(const nlohmann::ordered_json& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return {};
  return QString::fromStdString(v.dump());
}

// Gives a reference into `object`, or to one shared null value when `object` is no JSON object or
// lacks the key, so lookups can be chained without checks. `object` has to outlive the result.
const nlohmann::ordered_json& displayMember(const nlohmann::ordered_json& object, const char* key)
{
  static const nlohmann::ordered_json none;
  if (!object.is_object()) return none;
  const auto it = object.find(key);
  return it == object.end() ? none : *it;
}

}  // namespace

std::optional<PairedDisplay> PairedDisplay::fromJson(const nlohmann::ordered_json& item)
{
  if (!item.is_object()) return std::nullopt;
  PairedDisplay d;
  // Trimmed before the check, so an id of blanks alone counts as empty and the item is dropped.
  d.id = displayText(displayMember(item, "id")).trimmed();
  if (d.id.isEmpty()) return std::nullopt;
  const nlohmann::ordered_json& type = displayMember(item, "type");
  // Without a type the struct's own "cfd" stays.
  if (!type.is_null()) d.type = displayText(type);
  d.name = displayText(displayMember(item, "name")).trimmed();
  // Only a JSON true counts; 1 or the text "true" reads as offline.
  d.online = displayMember(item, "online").is_boolean() && displayMember(item, "online").get<bool>();
  return d;
}

// Read afresh on each call, so a new sign-in takes effect with the next request.
QString StoreDisplayService::token() const { return prefs_.getDataString(QStringLiteral("token")).value_or(QString()); }

QString StoreDisplayService::branch() const
{
  return prefs_.getDataString(QStringLiteral("branchId")).value_or(QString());
}

// A missing branch does not stop the request, it only leaves out the branch_id filter. Items that
// fromJson refuses are skipped and the rest kept.
QCoro::Task<QList<PairedDisplay>> StoreDisplayService::list()
{
  QList<PairedDisplay> out;
  const QString t = token();
  if (t.isEmpty()) co_return out;
  HttpQuery query;
  const QString b = branch();
  if (!b.isEmpty()) query.append({QStringLiteral("branch_id"), b});
  try {
    const QString path = QStringLiteral("/store/displays");
    const HttpResult r = co_await http_.getDataWithToken(t, path, query);
    if (!r) co_return out;
    const nlohmann::ordered_json& data = displayMember(r.data(), "data");
    if (!data.is_array()) co_return out;
    for (const auto& item : data)
      if (std::optional<PairedDisplay> d = PairedDisplay::fromJson(item)) out.append(*d);
  } catch (...) {
    // An exception midway drops what was already read, so the caller does not get a partial list.
    out.clear();
  }
  co_return out;
}

// Token and branch are checked before anything is sent, the token first: a till with neither
// reports "signedOut".
QCoro::Task<DisplayPairCode> StoreDisplayService::pairCode(QString type)
{
  const QString t = token();
  if (t.isEmpty()) throw DisplayPairError(QStringLiteral("signedOut"));
  const QString b = branch();
  if (b.isEmpty()) throw DisplayPairError(QStringLiteral("noBranch"));
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["type"] = type.toStdString();
  body["branch_id"] = b.toStdString();
  const QString path = QStringLiteral("/store/displays/pair-code");
  const HttpBody sent(body);
  const HttpResult r = co_await http_.postDataWithToken(t, path, sent);
  if (!r) {
    const TransportError& e = r.error();
    if (!e.response) throw DisplayPairError(QStringLiteral("offline"));
    const int status = e.response->status;
    if (status == 401 || status == 403) throw DisplayPairError(QStringLiteral("denied"));
    const nlohmann::ordered_json& err = e.response->data;
    if (err.is_object()) {
      // The reason is looked for in "code" and, when that is missing or null, in "error":
      // {"error":"display_limit"} gives "limit". The search is case-sensitive.
      const nlohmann::ordered_json& code = displayMember(err, "code");
      const QString why = displayText(code.is_null() ? displayMember(err, "error") : code);
      if (why.contains(QLatin1String("limit"))) throw DisplayPairError(QStringLiteral("limit"));
    }
    throw DisplayPairError(QStringLiteral("failed"));
  }
  const nlohmann::ordered_json& data = displayMember(r.data(), "data");
  const QString code = data.is_object() ? displayText(displayMember(data, "code")) : QString();
  // Matched as text, so "004217" passes with its zeros while "4217" or an empty code ends in
  // "failed".
  static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
  if (!sixDigits.match(code).hasMatch()) throw DisplayPairError(QStringLiteral("failed"));
  const nlohmann::ordered_json& ttl = displayMember(data, "ttl_seconds");
  // Read as an integer whether sent as a number or as its text.
  int seconds = kDefaultTtlSeconds;
  bool read = false;
  // 300 and "300" both give 300 seconds; a missing, null or fractional value such as 300.5 does
  // not parse and leaves the 600 seconds.
  const int asked = displayText(ttl).trimmed().toInt(&read);
  if (read) seconds = asked;
  // The lifetime is counted from the moment the answer is read, not from when the request went
  // out.
  co_return DisplayPairCode{code, Clock::now().addSecs(seconds)};
}

// Says only whether it worked: a missing token, an unusable id, a refusal and an exception all
// read as false.
QCoro::Task<bool> StoreDisplayService::remove(QString id)
{
  const QString t = token();
  if (t.isEmpty()) co_return false;
  // An id that is no single path segment never reaches another endpoint.
  const std::optional<QString> path = ApiPath::withId(QStringLiteral("/store/displays"), id);
  if (!path) co_return false;
  try {
    const HttpResult r = co_await http_.deleteDataWithToken(t, *path);
    co_return r.ok();
  } catch (...) {
    co_return false;
  }
}

}  // namespace vel
