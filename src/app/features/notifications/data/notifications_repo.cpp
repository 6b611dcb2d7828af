/*
 * Runs the notification requests as coroutines and turns their answers into JSON, a count or
 * nothing. Each request reads the token afresh, awaits the HTTP helper and passes the result
 * through notificationsAnswer, where a failed answer becomes a thrown NotificationsRequestError.
 * Answers of an unexpected shape either throw as well (the feed) or fall back to 0 or an empty map
 * (counts, preferences).
 */
#include "features/notifications/data/notifications_repo.h"

#include <QCoroTask>

#include <cmath>
#include <limits>

#include "core/helpers/cache_helper.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"

namespace vel {

namespace {

// Hands back a reference, not a copy, so callers keep the HttpResult in a local for as long as
// they read the body.
const nlohmann::ordered_json& notificationsAnswer(const HttpResult& r)
{
  if (!r.ok()) throw NotificationsRequestError{r.error()};
  return r.data();
}

// A whole number from a number or a text; 0 when neither reads as one.
qint64 notificationsCount(const nlohmann::ordered_json& v)
{
  double d = 0;
  // Integers skip the double, which holds whole numbers exactly only up to 2^53.
  if (v.is_number_integer()) return v.get<qint64>();
  if (v.is_number()) d = v.get<double>();
  else if (v.is_string()) {
    bool ok = false;
    d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
    if (!ok) return 0;
  } else {
    return 0;
  }
  if (!std::isfinite(d)) return 0;
  // A count past what the till can hold is still "some unread".
  if (d >= double(std::numeric_limits<qint64>::max())) return std::numeric_limits<qint64>::max();
  if (d <= double(std::numeric_limits<qint64>::min())) return 0;
  // Here d lies strictly between the qint64 limits, so the cast is defined: "12.9" gives 12.
  return qint64(std::trunc(d));
}

}  // namespace

// http_ is a QPointer and turns null when the helper is destroyed, hence the check in each
// request. prefs_ is a plain reference, so the cache must outlive the repo.
NotificationsRepo::NotificationsRepo(HttpHelper& http, CacheHelper& prefs) : http_(&http), prefs_(prefs) {}

// Read from the cache on each call, so a changed token is used by the next request. A missing one
// reads as an empty string.
QString NotificationsRepo::token() const { return prefs_.getDataString(QStringLiteral("token")).value_or(QString()); }

bool NotificationsRepo::hasSession() const { return !token().isEmpty(); }

QCoro::Task<nlohmann::ordered_json> NotificationsRepo::fetchList()
{
  if (!http_) throw NotificationsRequestError{std::nullopt};
  const HttpQuery query = {{QStringLiteral("page"), QStringLiteral("1")}};
  const QString path = QStringLiteral("/store/notifications");
  HttpResult r = co_await http_->getDataWithToken(token(), path, query);
  const nlohmann::ordered_json& body = notificationsAnswer(r);
  // Takes both {"data": [...]} and a bare list. A "data" that is present but not a list fails the
  // next check.
  const nlohmann::ordered_json list = body.is_object() && body.contains("data") ? body["data"] : body;
  if (!list.is_array()) throw NotificationsRequestError{std::nullopt, "the feed is not a list"};
  // One item of the wrong kind refuses the whole feed, so callers can look up fields on what they
  // get without checking its type.
  for (const auto& item : list)
    if (!item.is_object()) throw NotificationsRequestError{std::nullopt, "a feed item is not an object"};
  co_return list;
}

// "unread_count" wins by being present: {"unread_count": "7", "count": 9} gives 7, and an
// unreadable "unread_count" gives 0 without a look at "count".
qint64 NotificationsRepo::unreadCountOf(const nlohmann::ordered_json& body)
{
  if (!body.is_object()) return 0;
  if (body.contains("unread_count")) return notificationsCount(body["unread_count"]);
  if (body.contains("count")) return notificationsCount(body["count"]);
  return 0;
}

QCoro::Task<qint64> NotificationsRepo::quietUnreadCount()
{
  if (!http_) throw NotificationsRequestError{std::nullopt};
  const HttpQuery query = {{QStringLiteral("quiet"), QStringLiteral("1")}};
  const QString path = QStringLiteral("/store/notifications/unread-count");
  HttpResult r = co_await http_->getDataWithToken(token(), path, query);
  co_return unreadCountOf(notificationsAnswer(r));
}

QCoro::Task<void> NotificationsRepo::markRead(QString id)
{
  // The id is one segment: "a/b" cannot reach another path.
  const std::optional<QString> path = ApiPath::join(QStringLiteral("/store/notifications"), {id, QStringLiteral("read")});
  // A refused path and a destroyed helper end in the same error, before a request is sent.
  if (!path || !http_) throw NotificationsRequestError{std::nullopt, "no such notification"};
  HttpBody body = nlohmann::ordered_json::object();
  HttpResult r = co_await http_->postDataWithToken(token(), *path, std::move(body));
  // The body is not used; the call stands here for its throw on a failed answer.
  notificationsAnswer(r);
}

QCoro::Task<void> NotificationsRepo::markAllRead()
{
  if (!http_) throw NotificationsRequestError{std::nullopt};
  HttpBody body = nlohmann::ordered_json::object();
  const QString path = QStringLiteral("/store/notifications/mark-all-read");
  HttpResult r = co_await http_->postDataWithToken(token(), path, std::move(body));
  notificationsAnswer(r);
}

QCoro::Task<nlohmann::ordered_json> NotificationsRepo::fetchPreferences()
{
  if (!http_) throw NotificationsRequestError{std::nullopt};
  const QString path = QStringLiteral("/store/notifications/preferences");
  HttpResult r = co_await http_->getDataWithToken(token(), path);
  const nlohmann::ordered_json& body = notificationsAnswer(r);
  if (body.is_object() && body.contains("preferences") && body["preferences"].is_object()) {
    nlohmann::ordered_json kept = body["preferences"];
    co_return kept;
  }
  // Without a "preferences" object the answer itself is the map: {"events": [], "order.ready":
  // {"fcm": false}} leaves just "order.ready". A "preferences" of the wrong kind is dropped too,
  // or it would pass for an event. Erasing an absent key does nothing.
  nlohmann::ordered_json rest = body.is_object() ? body : nlohmann::ordered_json::object();
  for (const char* key : {"events", "locked_events", "adjustable_channels", "preferences"}) rest.erase(key);
  co_return rest;
}

// The map is taken by value, so the coroutine owns it and the caller's copy may go away while the
// request runs.
QCoro::Task<void> NotificationsRepo::updatePreferences(nlohmann::ordered_json preferences)
{
  if (!http_) throw NotificationsRequestError{std::nullopt};
  HttpBody body = std::move(preferences);
  const QString path = QStringLiteral("/store/notifications/preferences");
  HttpResult r = co_await http_->postDataWithToken(token(), path, std::move(body));
  notificationsAnswer(r);
}

}  // namespace vel
