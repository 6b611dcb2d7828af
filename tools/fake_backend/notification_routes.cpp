// The notification feed, its unread count, marking read and the device
// tokens on the fake back end.
#include "notification_routes.h"

#include <QtCore/QUrl>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using FeedJson = nlohmann::ordered_json;

// Brings ids and tokens to plain text so that they compare equal whatever their JSON type: the
// number 7 and the string "7" both become 7. Strings skip dump(), which would put quotes around
// them.
std::string notificationText(const FeedJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

FakeResponse feedRefusal(int status, const char* code, const char* message)
{
  return FakeResponse::json(status, {{"code", code}, {"message", message}});
}

// Gives the live list inside the seed, so changes through the reference are kept. A missing or
// non-array value is replaced by an empty array. The reference must not be held while keys are
// added to the seed, because an ordered_json object stores its members in a vector and may move
// them.
FeedJson& feedItems(FakeBackend& b)
{
  FeedJson& list = b.seed()["notifications"];
  if (!list.is_array()) list = FeedJson::array();
  return list;
}

std::string notificationNow(const FakeBackend& b) { return b.now().toUTC().toString(Qt::ISODateWithMs).toStdString(); }

// Items written with an age get their time once, as a row gets its stamp
// when it is stored.
void feedStamp(FakeBackend& b)
{
  for (FeedJson& item : feedItems(b)) {
    // An item that already has a time keeps it, even if it also carries an age.
    if (!item.is_object() || item.contains("created_at") || !item.contains("age_minutes")) continue;
    // A fractional age loses its fraction, and an age that is not a number counts as 0, which
    // means now.
    const qint64 age = item["age_minutes"].is_number() ? item["age_minutes"].get<qint64>() : 0;
    // The age counts back from the first listing, not from the loading of the seed: 90 minutes
    // becomes 5400 seconds before the current clock.
    item["created_at"] = b.now().toUTC().addSecs(-60 * age).toString(Qt::ISODateWithMs).toStdString();
    item.erase("age_minutes");
  }
}

// Either mark is enough to make an item read: "is_read" being exactly true, or a "read_at" that is
// not null. The number 1 in "is_read" does not equal true. Entries that are not objects never
// count as unread, which lets feedMarkRead write keys without a type check of its own.
bool feedUnread(const FeedJson& item)
{
  return item.is_object() && item.value("is_read", FeedJson()) != true && item.value("read_at", FeedJson()).is_null();
}

void feedMarkRead(FakeBackend& b, FeedJson& item)
{
  // Leaving early keeps the first "read_at" when an item is marked again.
  if (!feedUnread(item)) return;
  item["is_read"] = true;
  item["read_at"] = notificationNow(b);
}

// The id after the prefix, as one segment; the rest of the path after it.
std::pair<std::string, QString> feedSegment(const FakeRequest& req, const QString& prefix)
{
  // Splitting comes before decoding so that an encoded slash stays inside the id: "a%2Fb/read"
  // gives the id "a/b" and the rest "read". The prefix is cut by length alone, so it must be the
  // one the route matched.
  const QStringList parts = req.encodedPath.mid(prefix.size()).split(u'/');
  return {QUrl::fromPercentEncoding(parts.value(0).toUtf8()).toStdString(), parts.mid(1).join(u'/')};
}

FakeResponse feedList(FakeBackend& b, const FakeRequest& req)
{
  // Stamping must come before the copy below, or the answer would still show ages in place of
  // times.
  feedStamp(b);
  const QString page = req.query.queryItemValue(QStringLiteral("page"));
  const bool first = page.isEmpty() || page == u"1";
  const FeedJson data = first ? feedItems(b) : FeedJson::array();
  // Another page repeats its own number in "current_page" with no data; text that is not a number
  // becomes 0.
  return FakeResponse::json(200, {{"data", data}, {"meta", {{"current_page", first ? 1 : page.toInt()}, {"last_page", 1}}}});
}

FakeResponse feedUnreadCount(FakeBackend& b)
{
  int n = 0;
  for (const FeedJson& item : feedItems(b)) n += feedUnread(item) ? 1 : 0;
  return FakeResponse::json(200, {{"unread_count", n}});
}

FakeResponse feedRead(FakeBackend& b, const FakeRequest& req)
{
  const auto [id, rest] = feedSegment(req, QStringLiteral("/api/store/notifications/"));
  // The wildcard route also lets other endings through, so the path has to be exactly one id
  // followed by "read".
  if (id.empty() || rest != u"read") return feedRefusal(404, "not_found", "not found");
  for (FeedJson& item : feedItems(b))
    if (item.is_object() && notificationText(item.value("id", FeedJson())) == id) {
      feedMarkRead(b, item);
      // The item goes out after marking, so the caller sees the new "is_read" and "read_at".
      return FakeResponse::json(200, {{"data", item}});
    }
  return feedRefusal(404, "not_found", "Notification not found");
}

FakeResponse feedReadAll(FakeBackend& b)
{
  int n = 0;
  for (FeedJson& item : feedItems(b)) {
    // Counting must come before marking, since a marked item no longer counts as unread. A second
    // call therefore answers 0.
    n += feedUnread(item) ? 1 : 0;
    feedMarkRead(b, item);
  }
  return FakeResponse::json(200, {{"marked", n}});
}

FakeResponse feedDeviceToken(FakeBackend& b, const FakeRequest& req)
{
  const FeedJson body = req.json();
  // A body that is not an object ends up as an empty token and is refused below. Past that check
  // the body is known to be an object, which the later value() calls need, as they throw on other
  // types.
  const std::string token = body.is_object() ? notificationText(body.value("token", FeedJson())) : std::string();
  if (token.empty()) return feedRefusal(422, "invalid_token", "token is required");
  FeedJson& rows = b.seed()["device_tokens"];
  if (!rows.is_array()) rows = FeedJson::array();
  for (FeedJson& row : rows)
    if (notificationText(row.value("token", FeedJson())) == token) {
      // The row keeps its id but takes all three fields from the new body; a field left out
      // becomes null rather than keeping its old value.
      for (const char* key : {"platform", "device_id", "app_type"}) row[key] = body.value(key, FeedJson());
      return FakeResponse::json(200, {{"data", {{"id", row["id"]}}}});
    }
  const std::string id = "dt-" + std::to_string(rows.size() + 1);
  rows.push_back({{"id", id}, {"token", token}, {"platform", body.value("platform", FeedJson())},
                  {"device_id", body.value("device_id", FeedJson())}, {"app_type", body.value("app_type", FeedJson())}});
  return FakeResponse::json(201, {{"data", {{"id", id}}}});
}

FakeResponse feedDropDeviceToken(FakeBackend& b, const FakeRequest& req)
{
  const auto [id, rest] = feedSegment(req, QStringLiteral("/api/store/notifications/device-token/"));
  FeedJson& rows = b.seed()["device_tokens"];
  if (!rows.is_array() || id.empty() || !rest.isEmpty()) return feedRefusal(404, "not_found", "not found");
  for (auto it = rows.begin(); it != rows.end(); ++it)
    if (notificationText(it->value("id", FeedJson())) == id) {
      // The erase invalidates the iterator, so the loop must end here.
      rows.erase(it);
      return FakeResponse::json(200, {{"deleted", true}});
    }
  return feedRefusal(404, "not_found", "Device token not found");
}

// The user's choices per event and channel, with the back end's meta keys
// beside them; a seed that holds no object is answered as it stands.
FakeResponse feedPreferences(FakeBackend& b)
{
  const FeedJson& prefs = b.seed()["notification_preferences"];
  // A missing value reads as null and is answered as an empty object, without the meta keys.
  if (!prefs.is_object()) return FakeResponse::json(200, prefs.is_null() ? FeedJson::object() : prefs);
  // The event list is derived from the keys of the stored object, in their stored order, so saving
  // other preferences changes it too.
  FeedJson events = FeedJson::array();
  for (auto it = prefs.begin(); it != prefs.end(); ++it) events.push_back(it.key());
  return FakeResponse::json(200, {{"preferences", prefs},
                                  {"events", events},
                                  {"locked_events", FeedJson::array()},
                                  {"adjustable_channels", {"in_app", "fcm"}}});
}

FakeResponse feedSavePreferences(FakeBackend& b, const FakeRequest& req)
{
  const FeedJson body = req.json();
  if (!body.is_object()) return feedRefusal(422, "invalid_preferences", "preferences must be an object");
  if (b.seed().value("notification_preferences_refused", false))
    return feedRefusal(422, "preferences_locked", "These preferences cannot be changed now");
  // The body replaces the stored object and is not merged: an event left out of it is gone from
  // the next read.
  b.seed()["notification_preferences"] = body;
  return FakeResponse::json(200, {{"preferences", body}});
}

// Wraps a handler so that the user token is checked on each request before the handler runs. The
// backend is captured by reference and must outlive the routes.
FakeHandler feedSignedIn(FakeBackend& b, std::function<FakeResponse(FakeBackend&, const FakeRequest&)> handler)
{
  return [&b, handler = std::move(handler)](const FakeRequest& req) {
    if (!userByToken(b, req)) return feedRefusal(401, "unauthenticated", "Unauthenticated.");
    return handler(b, req);
  };
}

}  // namespace

void installNotificationRoutes(FakeBackend& b)
{
  b.on("GET", "/api/store/notifications", feedSignedIn(b, feedList));
  b.on("GET", "/api/store/notifications/preferences",
       feedSignedIn(b, [](FakeBackend& fb, const FakeRequest&) { return feedPreferences(fb); }));
  b.on("POST", "/api/store/notifications/preferences", b.idempotent(feedSignedIn(b, feedSavePreferences)));
  b.on("GET", "/api/store/notifications/unread-count",
       feedSignedIn(b, [](FakeBackend& fb, const FakeRequest&) { return feedUnreadCount(fb); }));
  b.on("POST", "/api/store/notifications/mark-all-read",
       b.idempotent(feedSignedIn(b, [](FakeBackend& fb, const FakeRequest&) { return feedReadAll(fb); })));
  b.on("POST", "/api/store/notifications/device-token", b.idempotent(feedSignedIn(b, feedDeviceToken)));
  b.on("DELETE", "/api/store/notifications/device-token/*", feedSignedIn(b, feedDropDeviceToken));
  // This pattern overlaps the POST paths above. If feedRead were given "mark-all-read", it would
  // take it for an id and answer 404, so those paths need their own handlers.
  b.on("POST", "/api/store/notifications/*", b.idempotent(feedSignedIn(b, feedRead)));
}

// Appends copies and leaves the demo section in place, so a second call would add the same items
// and orders again.
void openNotificationsDemo(FakeBackend& b)
{
  const FeedJson demo = b.seed().value("notifications_demo", FeedJson::object());
  if (!demo.is_object()) return;
  // The feed is filled completely before "orders" is looked up, because creating that key may move
  // the seed's members and invalidate this reference.
  FeedJson& items = feedItems(b);
  for (const FeedJson& item : demo.value("feed", FeedJson::array())) items.push_back(item);
  FeedJson& orders = b.seed()["orders"];
  if (!orders.is_array()) orders = FeedJson::array();
  for (const FeedJson& order : demo.value("orders", FeedJson::array())) orders.push_back(order);
}

}  // namespace vtest
