// The live-sync paths of the fake back end.
#include "sync_feed_routes.h"

#include <QCryptographicHash>
#include <QUrlQuery>

#include "auth_routes.h"
#include "fake_backend.h"
#include "fake_realtime/pusher_auth.h"

namespace vtest {
namespace {

using FeedJson = nlohmann::ordered_json;

// A string comes back bare, null as empty text and other values as their JSON, so the id 7 and the
// id "7" compare equal.
std::string feedText(const FeedJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Adds "order_feed" to the seed when it is absent and replaces a value that is not a list. The
// reference points into the seed, whose keys share one vector, so adding another top-level key may
// move it.
FeedJson& feedJournal(FakeBackend& b)
{
  FeedJson& list = b.seed()["order_feed"];
  if (!list.is_array()) list = FeedJson::array();
  return list;
}

std::string feedCursorOf(const FeedJson& entry) { return feedText(entry["at"]) + "|" + feedText(entry["id"]); }

// "2026-01-01T09:00:00.123000Z": sorts as the instant does.
std::string feedNow(FakeBackend& b)
{
  QDateTime now = QDateTime::currentDateTimeUtc();
  const FeedJson& list = feedJournal(b);
  if (!list.empty()) {
    const QDateTime last = QDateTime::fromString(QString::fromStdString(feedText(list.back()["at"])), Qt::ISODateWithMs);
    // Keeps entry times strictly rising: if the last entry is at .123 and the clock still says
    // .123 or less, the new one gets .124. Two changes in one millisecond would otherwise differ
    // by id alone.
    if (last.isValid() && now <= last) now = last.addMSecs(1);
  }
  // The clock gives three decimals; the added zeros make six, the width feedSinceTime also
  // produces, so the two compare as plain text.
  return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString() + "000Z";
}

FakeResponse feedError(int status, const char* code)
{
  return FakeResponse::json(status, {{"code", code}, {"message", code}});
}

std::optional<int> feedKnob(FakeBackend& b, const char* key)
{
  // Only an integer counts as set: a missing key, null or the text "404" leaves the route to
  // answer normally.
  const FeedJson v = b.seed().value(key, FeedJson());
  if (v.is_number_integer()) return v.get<int>();
  return std::nullopt;
}

// The time part of a cursor as the journal writes it; none when it does not parse.
std::optional<std::string> feedSinceTime(const QString& since)
{
  const QString time = since.section(QLatin1Char('|'), 0, 0);
  const QDateTime at = QDateTime::fromString(time, Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  // QDateTime holds milliseconds, so the decimals are taken from the text itself, padded or cut to
  // six: ".5" becomes "500000", and a time without a dot gets "000000".
  QString fraction;
  const qsizetype dot = time.indexOf(QLatin1Char('.'));
  for (qsizetype i = dot + 1; dot >= 0 && i < time.size() && time[i].isDigit(); ++i) fraction += time[i];
  fraction = fraction.leftJustified(6, QLatin1Char('0')).left(6);
  return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() + "." + fraction.toStdString() + "Z";
}

FeedJson feedPulseBody(FakeBackend& b)
{
  const FeedJson& list = feedJournal(b);
  int pending = 0;
  // Counts over a copy of the orders, so a seed without that list is left as it is and the journal
  // reference above stays valid.
  for (const auto& o : b.seed().value("orders", FeedJson::array()))
    if (o.is_object() && feedText(o.value("status", FeedJson())) == "pos_review") ++pending;
  return {{"orders_cursor", list.empty() ? FeedJson() : FeedJson(feedCursorOf(list.back()))},
          {"pending_approval_count", pending},
          {"kitchen_online", b.seed().value("kitchen_online", false)},
          {"settings_version", b.seed().value("settings_version", FeedJson("1"))},
          {"catalog_version", b.seed().value("catalog_version", FeedJson())}};
}

}  // namespace

QString recordOrderChange(FakeBackend& b, const FeedJson& row)
{
  // feedNow reads the journal's last entry, so the time is taken before this entry is appended.
  FeedJson entry = {{"at", feedNow(b)}, {"id", feedText(row.value("id", FeedJson()))}, {"row", row}};
  feedJournal(b).push_back(entry);
  return QString::fromStdString(feedCursorOf(entry));
}

QString recordOrderRemoval(FakeBackend& b, const QString& orderId)
{
  // The "removed" flag is what sends the id to the "removed" list of the changes answer; there is
  // no row to read.
  FeedJson entry = {{"at", feedNow(b)}, {"id", orderId.toStdString()}, {"removed", true}};
  feedJournal(b).push_back(entry);
  return QString::fromStdString(feedCursorOf(entry));
}

void installSyncFeedRoutes(FakeBackend& b)
{
  // The handlers keep this pointer after the function returns, so the back end must outlive its
  // routes.
  FakeBackend* be = &b;

  b.on("POST", "/api/broadcasting/auth", [be](const FakeRequest& req) {
    FeedJson* user = userByToken(*be, req);
    const QUrlQuery form(QString::fromUtf8(req.body));
    const QString socketId = form.queryItemValue(QStringLiteral("socket_id"), QUrl::FullyDecoded);
    const QString channel = form.queryItemValue(QStringLiteral("channel_name"), QUrl::FullyDecoded);
    if (!user || socketId.isEmpty() || !channel.startsWith(QLatin1String("private-branch.")))
      return feedError(403, "forbidden");
    // 15 is the length of "private-branch.", so "private-branch.3" leaves "3". Ids are compared as
    // text, whether the seed holds numbers or strings.
    const std::string branch = channel.mid(15).toStdString();
    bool holds = false;
    for (const auto& id : user->value("branch_ids", FeedJson::array())) holds = holds || feedText(id) == branch;
    if (!holds) return feedError(403, "forbidden");
    const QString key = QString::fromStdString(feedText(be->seed().value("realtime_key", FeedJson(kFakeRealtimeKey))));
    const QString secret =
        QString::fromStdString(feedText(be->seed().value("realtime_secret", FeedJson(kFakeRealtimeSecret))));
    return FakeResponse::json(200, {{"auth", pusherChannelAuth(key, secret, socketId, channel).toStdString()}});
  });

  b.on("GET", "/api/store/order/changes", [be](const FakeRequest& req) {
    if (!userByToken(*be, req)) return feedError(401, "unauthenticated");
    if (const auto status = feedKnob(*be, "order_feed_status")) return feedError(*status, "order_feed_status");
    const QString since = req.query.queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded);
    const auto time = feedSinceTime(since);
    if (!time) return feedError(422, "cursor_invalid");
    // Compared as text, so the floor must be written like the cursor time, with six decimals and a
    // Z. A cursor exactly at the floor is still served.
    const std::string floor = feedText(be->seed().value("order_feed_floor", FeedJson()));
    if (!floor.empty() && *time < floor) return feedError(410, "cursor_expired");
    const std::string afterId = since.section(QLatin1Char('|'), 1).toStdString();
    // A missing or unreadable limit converts to 0 and is raised to 1, so a page can always move
    // forward.
    const int limit = std::max(1, req.query.queryItemValue(QStringLiteral("limit")).toInt());
    FeedJson rows = FeedJson::array();
    FeedJson removed = FeedJson::array();
    std::string next;
    int taken = 0;
    bool more = false;
    for (const auto& e : feedJournal(*be)) {
      const std::string at = feedText(e["at"]);
      const std::string id = feedText(e["id"]);
      // Skips what the cursor already covers. Within one instant ids compare as text, so seed
      // entries sharing a time must stand in that order, "10" before "9".
      if (at < *time || (at == *time && id <= afterId)) continue;
      // Tested after the skip and before taking the entry, so has_more means a further entry
      // really exists: with limit 2, three newer entries give true and two give false.
      if (taken == limit) {
        more = true;
        break;
      }
      ++taken;
      if (e.value("removed", false)) removed.push_back(id);
      else rows.push_back(e["row"]);
      // Follows removals as well as rows, so a page of removals alone still advances; with nothing
      // newer it stays empty and is answered as null.
      next = feedCursorOf(e);
    }
    return FakeResponse::json(
        200, {{"data", rows}, {"removed", removed}, {"next_cursor", next.empty() ? FeedJson() : FeedJson(next)},
              {"has_more", more}});
  });

  b.on("GET", "/api/store/sync/pulse", [be](const FakeRequest& req) {
    if (!userByToken(*be, req)) return feedError(401, "unauthenticated");
    if (const auto status = feedKnob(*be, "sync_pulse_status")) return feedError(*status, "sync_pulse_status");
    const FeedJson body = feedPulseBody(*be);
    // The tag is a hash of the body's text, so a change in one of the pulse's values changes it.
    // The quotes belong to the tag, and If-None-Match must equal it including them.
    const QByteArray etag =
        '"' + QCryptographicHash::hash(QByteArray::fromStdString(body.dump()), QCryptographicHash::Sha1).toHex() + '"';
    if (req.header("If-None-Match") == etag) {
      FakeResponse r = FakeResponse::raw(304, {});
      return r.withHeader("ETag", etag);
    }
    return FakeResponse::json(200, body).withHeader("ETag", etag);
  });
}

}  // namespace vtest
