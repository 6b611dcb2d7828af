// The kitchen screens' requests: the three routes, the order of the checks
// each request passes, the answers and refusals the screens rely on, ticket
// paging, status posts, the screens heard from, and the lock on an address
// that keeps guessing the code.
#include "core/lan_link/lan_hub.h"

#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "core/lan_link/lan_http_server.h"
#include "core/time/clock.h"

namespace vel {

namespace {

using LanReqJson = nlohmann::ordered_json;

const QString kLanPingPath = QStringLiteral("/lan/v1/ping");
const QString kLanTicketsPath = QStringLiteral("/lan/v1/tickets");
const QString kLanStatusPath = QStringLiteral("/lan/v1/status");

// Serves every refusal but the 401s; those go through refusal(), which adds the till's scope and
// clock to the body.
LanHttpReply lanReqRefusal(int status, const char* word)
{
  return LanHttpReply{status, LanReqJson{{"ok", false}, {"error", word}}};
}

// An absent value becomes JSON null, so the key still stands in the answer.
LanReqJson lanReqText(const std::optional<QString>& v) { return v ? LanReqJson(v->toStdString()) : LanReqJson(); }

// A member's text, trimmed; a number as it is written; empty otherwise.
QString lanReqMember(const LanReqJson& obj, const char* key)
{
  const auto it = obj.find(key);
  if (it == obj.end()) return QString();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).trimmed();
  if (it->is_number()) return QString::fromStdString(it->dump());
  return QString();
}

}  // namespace

// The path is judged before the method: an unknown path is 404 whatever the method, while a POST
// to the ping path is 405. It reads no hub state, so the head alone is enough.
std::optional<LanHttpReply> LanHub::refuseRoute(const LanHttpRequest& head)
{
  const QString& path = head.path;
  QByteArray wanted;
  if (path == kLanPingPath || path == kLanTicketsPath) wanted = "GET";
  else if (path == kLanStatusPath) wanted = "POST";
  else return lanReqRefusal(404, "not_found");
  if (head.method != wanted) return lanReqRefusal(405, "method");
  return std::nullopt;
}

// `now` is the till's clock in milliseconds, so a screen refused over its time can see how far its
// own is off.
LanHttpReply LanHub::refusal(LanAuthResult verdict, qint64 nowMs) const
{
  LanReqJson body;
  body["ok"] = false;
  body["error"] = lanAuthErrorWord(verdict).toStdString();
  body["pos"] = lanReqText(pos_);
  body["store"] = lanReqText(store_);
  body["branch"] = lanReqText(branch_);
  body["now"] = nowMs;
  return LanHttpReply{401, std::move(body)};
}

LanHttpReply LanHub::handle(const LanHttpRequest& request, int generation)
{
  try {
    // The server refused a wrong route or a body too large before this.
    if (const auto refused = refuseRoute(request)) return *refused;
    // A request taken in under an earlier start of the server, or after it stopped, ends here,
    // before the key, the replay memory or the log is touched.
    if (generation != generation_ || !server_) return lanReqRefusal(503, "stopped");
    // A header the signature or the device list reads, sent twice, could be
    // read two ways.
    for (const QByteArray& name : {LanProtocol::kTsHeader, LanProtocol::kSigHeader, LanProtocol::kDeviceHeader})
      if (request.headerCount(name) > 1) return lanReqRefusal(500, "server");
    // Malformed UTF-8 is verified as it decodes, with replacement characters.
    const QString body = QString::fromUtf8(request.body);
    const qint64 now = Clock::nowMs();
    const QString address = request.remoteAddress;
    // Refused ahead of verify(), so even a right signature does not pass during the lock. These
    // refusals are not counted either, so repeated tries do not lengthen it. The answer is the one
    // a wrong signature gets.
    if (lockedOut(address, now)) return refusal(LanAuthResult::badSig, now);
    const LanAuthResult verdict = verify(request, QString::fromLatin1(request.method), body);
    // Has to come before the refusal returns, or wrong signatures would never be counted.
    noteGuess(address, verdict, now);
    if (verdict != LanAuthResult::ok) return refusal(verdict, now);
    seen(request, std::nullopt);
    if (request.path == kLanPingPath) return LanHttpReply{200, pingBody()};
    if (request.path == kLanTicketsPath) {
      std::optional<QString> since;
      if (request.query) {
        const QUrlQuery query(*request.query);
        if (query.hasQueryItem(QStringLiteral("since"))) since = query.queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded);
      }
      return LanHttpReply{200, ticketsBody(since)};
    }
    // refuseRoute() let only three paths through, so what is left is the status post.
    return status(body, generation, request);
  } catch (...) {
    return lanReqRefusal(500, "server");
  }
}

LanReqJson LanHub::pingBody()
{
  LanReqJson body;
  body["ok"] = true;
  body["v"] = LanProtocol::kVersion;
  body["pos"] = lanReqText(pos_);
  body["store"] = lanReqText(store_);
  body["branch"] = lanReqText(branch_);
  // A connection check that throws counts as offline; the ping is still answered.
  bool online = false;
  try {
    online = ports_.online();
  } catch (...) {
    online = false;
  }
  body["online"] = online;
  body["seq"] = log_.seq();
  return body;
}

LanReqJson LanHub::ticketsBody(const std::optional<QString>& sinceText)
{
  const qint64 head = log_.seq();
  bool number = false;
  qint64 since = sinceText.value_or(QString()).trimmed().toLongLong(&number);
  // Missing, unreadable or negative text means from the start of the log.
  if (!number || since < 0) since = 0;
  // A screen can hold a number past the log's head, say 55 when the head is 40. It is then served
  // from 0 with `reset` set.
  const bool reset = since > head;
  if (reset) since = 0;
  const QList<LanTicket> page = log_.since(since);
  // A full page that ends exactly at the head has nothing after it. The size test comes first, so
  // last() is not called on an empty page.
  const bool more = page.size() == LanTicketLog::kPageSize && page.last().seq < head;
  // The number the screen sends as its next `since`. An empty page keeps the screen where it was,
  // except on a reset, where its number was too high and the head replaces it.
  const qint64 next = !page.isEmpty() ? page.last().seq : reset ? head : since;
  LanReqJson body;
  body["ok"] = true;
  body["seq"] = next;
  body["head"] = head;
  body["more"] = more;
  if (reset) body["reset"] = true;
  LanReqJson tickets = LanReqJson::array();
  for (const LanTicket& t : page) tickets.push_back(t.toWire());
  body["tickets"] = std::move(tickets);
  return body;
}

LanHttpReply LanHub::status(const QString& text, int generation, const LanHttpRequest& request)
{
  // Parsing with exceptions off gives a discarded value for bad text, which is answered as 400
  // rather than falling into handle()'s 500.
  const LanReqJson body = LanReqJson::parse(text.toStdString(), nullptr, false);
  if (body.is_discarded() || !body.is_object()) return lanReqRefusal(400, "bad_json");
  const QString clientOrderId = lanReqMember(body, "client_order_id");
  const QString next = lanReqMember(body, "status");
  std::optional<QString> deviceId;
  if (body.contains("kds_device_id")) deviceId = lanReqMember(body, "kds_device_id");
  if (clientOrderId.isEmpty() || clientOrderId.size() > kMaxIdLength) return lanReqRefusal(422, "client_order_id");
  if (next != u"preparing" && next != u"ready" && next != u"served") return lanReqRefusal(422, "status");
  const QDateTime now = Clock::now();
  // Stays at the till's time when `at` is missing, of another type or unreadable. A whole number
  // is read as milliseconds since the epoch.
  QDateTime at = now;
  if (const auto it = body.find("at"); it != body.end()) {
    if (it->is_number_integer()) {
      at = QDateTime::fromMSecsSinceEpoch(it->get<qint64>());
    } else if (it->is_string()) {
      if (const auto parsed = lanParseTime(QString::fromStdString(it->get<std::string>()))) at = parsed->toLocalTime();
    }
  }
  // A screen's clock a day off says nothing about when the kitchen acted.
  if (!at.isValid() || std::abs(at.msecsTo(now)) > kStatusWindowMs) at = now;
  // handle() has already filed the screen by its header or address; this files it again under the
  // id in the body.
  if (deviceId && !deviceId->isEmpty()) seen(request, deviceId);
  // Checked again because seen() publishes state in between; if the link has stopped or restarted
  // by now, the status is not recorded.
  if (generation != generation_) return lanReqRefusal(503, "stopped");
  // Three outcomes: true for a change, false for an order the log does not know, none for a status
  // it already had.
  const std::optional<bool> changed = log_.setStatus(clientOrderId, next, at);
  if (changed && !*changed) return lanReqRefusal(404, "unknown_order");
  const std::optional<LanTicket> ticket = log_.byClientId(clientOrderId);
  if (changed) {
    emit statusEvent(LanStatusEvent{ticket ? ticket->serverOrderId : std::nullopt, next});
    // The answer does not wait for the back end: 200 means the till has recorded the status, not
    // that it was accepted further on.
    flushOutbox();
  }
  LanReqJson answer;
  answer["ok"] = true;
  if (!changed) answer["duplicate"] = true;
  answer["seq"] = ticket ? ticket->seq : log_.seq();
  return LanHttpReply{200, std::move(answer)};
}

void LanHub::seen(const LanHttpRequest& request, const std::optional<QString>& deviceId)
{
  const QString address = request.remoteAddress;
  QString id = (deviceId ? *deviceId : request.header(LanProtocol::kDeviceHeader).value_or(QString())).trimmed();
  if (id.isEmpty()) id = address;
  if (id.isEmpty()) return;
  if (id.size() > kMaxIdLength) id.truncate(kMaxIdLength);
  const auto filedAt = [&](const QString& key) {
    return std::find_if(deviceMap_.begin(), deviceMap_.end(), [&](const LanKdsDevice& d) { return d.id == key; });
  };
  if (id != address && !address.isEmpty()) {
    // First heard without its id, the screen was filed under its address.
    if (const auto old = filedAt(address); old != deviceMap_.end()) deviceMap_.erase(old);
  }
  // A request without an id from an address already listed counts as that screen's, so one screen
  // does not appear twice.
  if (id == address) {
    const auto known = std::find_if(deviceMap_.cbegin(), deviceMap_.cend(),
                                    [&](const LanKdsDevice& d) { return d.address == address; });
    if (known != deviceMap_.cend()) id = known->id;
  }
  const QDateTime now = Clock::now();
  if (const auto found = filedAt(id); found != deviceMap_.end()) {
    if (!address.isEmpty()) found->address = address;
    found->lastSeen = now;
  } else {
    if (deviceMap_.size() >= kMaxDevices) {
      // The one heard from least recently goes; of equal times, the later.
      qsizetype oldest = 0;
      for (qsizetype i = 1; i < deviceMap_.size(); ++i)
        if (deviceMap_.at(i).lastSeen <= deviceMap_.at(oldest).lastSeen) oldest = i;
      deviceMap_.remove(oldest);
    }
    deviceMap_.push_back(LanKdsDevice{id, address, now});
  }
  LanHubState next = state_;
  next.devices = deviceMap_;
  publish(std::move(next));
}

bool LanHub::lockedOut(const QString& address, qint64 nowMs) const
{
  // constFind adds no entry for an address that never guessed wrong.
  const auto it = guesses_.constFind(address);
  return it != guesses_.cend() && nowMs < it->lockedUntilMs;
}

void LanHub::noteGuess(const QString& address, LanAuthResult verdict, qint64 nowMs)
{
  // Dropping the whole entry also sets the lock length back to the first one. Verdicts other than
  // these two neither count nor clear.
  if (verdict == LanAuthResult::ok) {
    guesses_.remove(address);
    return;
  }
  if (verdict != LanAuthResult::badSig) return;
  if (!guesses_.contains(address) && guesses_.size() >= kMaxGuessers) {
    // Full: those not locked out go first, then anyone.
    for (auto it = guesses_.begin(); it != guesses_.end();)
      it = nowMs >= it->lockedUntilMs ? guesses_.erase(it) : std::next(it);
    // Reached when all are locked out; whichever comes first in the hash goes, and its lock with
    // it.
    if (guesses_.size() >= kMaxGuessers) guesses_.erase(guesses_.begin());
  }
  Guesses& g = guesses_[address];
  // Times ahead of the clock, left after it was set back, are dropped too, as they would otherwise
  // linger.
  g.recent.removeIf([&](qint64 t) { return nowMs - t >= kGuessWindowMs || t > nowMs; });
  g.recent.push_back(nowMs);
  // With nine wrong signatures still inside the minute, this one makes ten and locks the address.
  if (g.recent.size() < kGuessesPerMinute) return;
  g.recent.clear();
  g.lockedUntilMs = nowMs + g.nextLockMs;
  // Locks run 60, 120, 240 and 480 seconds, then 900, since 960 is over the cap. The length
  // outlives the lock, so the next ten wrong signatures cost more.
  g.nextLockMs = std::min(g.nextLockMs * 2, kLongestLockMs);
}

}  // namespace vel
