// The demo's control of the fake back end.
#include "demo_control_routes.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <array>

#include "fake_backend.h"
#include "fake_realtime/pusher_auth.h"
#include "order_pricing.h"
#include "sync_feed_routes.h"

namespace vtest {
namespace {

using DemoJson = nlohmann::ordered_json;

// A string comes back without its quotes, null as empty text and anything else as its JSON text.
// So the id 7 and the id "7" compare equal, and a field read with a null default counts as empty
// when it is absent.
std::string demoText(const DemoJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// The members of `extra` are copied in after "message", so one of that name would replace the line
// for the person.
FakeResponse demoAnswer(int status, const std::string& message, DemoJson extra = DemoJson::object())
{
  DemoJson body = {{"message", message}};
  for (auto& [key, value] : extra.items()) body[key] = value;
  return FakeResponse::json(status, body);
}

// The seed's list under `key`, made one when it is none. A reference into
// the seed: taken after every other member the caller adds.
DemoJson& demoList(FakeBackend& b, const char* key)
{
  // The non-const operator[] adds a missing key. An ordered_json keeps its members in a vector, so
  // adding one can move the others and leave earlier references into them dangling.
  DemoJson& list = b.seed()[key];
  if (!list.is_array()) list = DemoJson::array();
  return list;
}

// Gives the first order whose id has this text, as a pointer into the seed: it holds only until
// "orders" grows or the seed gains a member. An order without an id reads as empty text, so
// callers pass an id that is not empty.
DemoJson* demoOrderById(FakeBackend& b, const std::string& id)
{
  for (auto& o : demoList(b, "orders"))
    if (o.is_object() && demoText(o.value("id", DemoJson())) == id) return &o;
  return nullptr;
}

// The branch a delivery app sends its orders to: the seed's main one, else
// its first.
DemoJson demoMainBranch(const DemoJson& seed)
{
  const DemoJson branches = seed.value("branches", DemoJson::array());
  // Without a list of branches the id is the number 11, the same fallback as for a branch that
  // carries no id.
  if (!branches.is_array() || branches.empty()) return DemoJson(11);
  for (const auto& branch : branches)
    if (branch.is_object() && branch.value("is_main", false) == true) return branch.value("id", DemoJson(11));
  return branches.front().is_object() ? branches.front().value("id", DemoJson(11)) : DemoJson(11);
}

// Now, to the millisecond, and after `before` (an order's last change), so
// that every change of an order is newer than the one before it.
std::string demoStamp(const DemoJson& before = DemoJson())
{
  QDateTime at = QDateTime::currentDateTimeUtc();
  const QDateTime last = QDateTime::fromString(QString::fromStdString(demoText(before)), Qt::ISODateWithMs);
  // Two changes within one millisecond would otherwise share a stamp: with a last change at
  // 10:00:00.500 and the clock at the same instant, the result is 10:00:00.501. The same step
  // covers a last change that lies ahead of the clock. A missing or unreadable `before` is not
  // valid and leaves the clock's time.
  if (last.isValid() && at <= last) at = last.addMSecs(1);
  return at.toString(Qt::ISODateWithMs).toStdString();
}

// The catalog's products a delivery app sells without a question to the
// customer: by the piece, without variants, options or sell units.
std::vector<DemoJson> demoPieceProducts(const DemoJson& seed)
{
  std::vector<DemoJson> found;
  const DemoJson products = seed.value("products", DemoJson::array());
  if (!products.is_array()) return found;
  for (const auto& p : products) {
    if (!p.is_object() || !p.contains("id")) continue;
    const DemoJson available = p.value("is_available", DemoJson(true));
    // JSON false and the number 0 are different values to the library, so both are compared. A
    // product that says nothing about it counts as available.
    if (available == false || available == 0) continue;
    if (demoText(p.value("sell_by", DemoJson())) == "weight") continue;
    // One list with entries is enough to leave the product out; an empty list, or a member that is
    // no list, offers no choice and does not.
    bool choices = false;
    for (const char* key : {"variants", "option_groups", "sell_units"})
      choices = choices || (p.contains(key) && p[key].is_array() && !p[key].empty());
    if (!choices) found.push_back(p);
  }
  return found;
}

struct DemoCustomer {
  const char* name;
  const char* phone;
  const char* address;
};

// Picked by the order number modulo the size of the list, so they take turns: order 4 gets the
// entry at index 4 % 3 = 1, the second.
constexpr std::array<DemoCustomer, 3> kDemoCustomers = {{
    {"Noura Saleh", "+966500000011", "Olaya Street 12, Riyadh"},
    {"Khalid Omar", "+966500000012", "Tahlia Street 4, Riyadh"},
    {"Lina Fahad", "+966500000013", "Prince Sultan Road 30, Riyadh"},
}};

// The status an order moves on to, as the kitchen and the driver move it;
// none once it is closed.
std::optional<std::string> demoNextStatus(const std::string& status, const std::string& orderType)
{
  const bool delivery = orderType == "delivery";
  // The closed statuses have to be caught before the fallback at the end, which would otherwise
  // open them again as "placed". A delivery order from "pos_review" passes placed, preparing,
  // ready, out_for_delivery, delivered and completed, so the seventh step finds nothing left.
  if (status == "completed" || status == "canceled" || status == "rejected") return std::nullopt;
  if (status == "placed") return "preparing";
  if (status == "preparing") return "ready";
  // Only a delivery order goes on to the driver; any other type is completed straight from
  // "ready".
  if (status == "ready") return delivery ? "out_for_delivery" : "completed";
  if (status == "out_for_delivery") return "delivered";
  if (status == "delivered" || status == "served") return "completed";
  // A failed delivery is tried again instead of being closed.
  if (status == "delivery_failed") return "out_for_delivery";
  // Reached by "pos_review", where this step is the store's approval, and also by an empty or
  // unknown status.
  return "placed";
}

// Tells the channel's subscribers, as a back end does: through the channel
// server's HTTP API, signed with the application's secret.
void demoAnnounce(QNetworkAccessManager* nam, const FakeRealtimeApp& app, const DemoJson& branch,
                  const DemoJson& data)
{
  if (app.api.isEmpty()) return;
  const QString channel = QStringLiteral("private-branch.") + QString::fromStdString(demoText(branch));
  // The event's data travels as a string that itself holds JSON, hence the inner dump(): the
  // channel protocol wants text there, not a nested object.
  const QByteArray body = QByteArray::fromStdString(
      DemoJson{{"name", "order.changed"}, {"channel", channel.toStdString()}, {"data", data.dump()}}.dump());
  QUrl url = app.api;
  url.setPath(QStringLiteral("/apps/") + app.appId + QStringLiteral("/events"));
  // The signature is made over these exact bytes, so the same `body` must be signed and posted;
  // serializing it a second time in another form would no longer match. The current time in
  // seconds goes into the query as well.
  url.setQuery(pusherSignedEventsQuery(app.appId, app.key, app.secret, body, QDateTime::currentSecsSinceEpoch()));
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  // post() returns at once, so the demo command is answered without waiting for the channel
  // server, and a failed announcement cannot change that answer.
  QNetworkReply* reply = nam->post(request, body);
  // The handler runs after this function has returned, so it captures the channel by value. With
  // the reply as context, the connection ends when the reply does.
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, channel] {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A failure is only logged: the order and its feed entry stay. The status is 0 when no HTTP
    // answer came at all.
    if (reply->error() != QNetworkReply::NoError || status != 200)
      qWarning("announcing order.changed on %s failed: %d %s", qPrintable(channel), status,
               qPrintable(reply->errorString()));
    // The reply is still emitting its signal here, so it is deleted later from the event loop and
    // not on the spot.
    reply->deleteLater();
  });
}

FakeResponse demoOrder(FakeBackend& b, QNetworkAccessManager* nam, const FakeRealtimeApp& app)
{
  demoList(b, "order_feed");
  const DemoJson& seed = std::as_const(b).seed();
  const DemoJson branch = demoMainBranch(seed);
  const int number = int(demoList(b, "orders").size()) + 1;
  std::string id = "app-" + std::to_string(number);
  // Only the id skips taken values, the number stays: with four orders of which one is already
  // "app-5", the new order is number 5 with the id "app-6".
  for (int more = number + 1; demoOrderById(b, id); ++more) id = "app-" + std::to_string(more);

  const std::vector<DemoJson> sold = demoPieceProducts(seed);
  DemoJson lines = DemoJson::array();
  // Starting at the order number varies the basket. With five products, order 3 takes indexes 3
  // and 4 in quantities 1 and 2. The limit of min(2, size) keeps the two lines on different
  // products, and with nothing to sell the loop never reaches the modulo by zero.
  for (std::size_t i = 0; i < std::min<std::size_t>(2, sold.size()); ++i)
    lines.push_back({{"product_id", sold[(std::size_t(number) + i) % sold.size()]["id"]}, {"quantity", int(i) + 1}});
  const OrderPricing priced = priceOrder(seed, {{"order_type", "delivery"}, {"products", lines}}, demoText(branch));
  // Leaves before anything is added to "orders", so an order that cannot be priced is neither
  // stored, recorded nor announced.
  if (!priced.priced()) return demoAnswer(500, "The demo order could not be priced: " + priced.message);

  const DemoCustomer& customer = kDemoCustomers[std::size_t(number) % kDemoCustomers.size()];
  const std::string at = demoStamp();
  DemoJson order = {{"id", id},
                    {"store_id", seed.value("store", DemoJson::object()).value("id", DemoJson(1))},
                    {"branch_id", branch},
                    {"order_number", number},
                    {"order_type", "delivery"},
                    {"status", "pos_review"},
                    {"payment_status", "paid"},
                    {"method", "online"},
                    {"customer", {{"name", customer.name}, {"phone", customer.phone}}},
                    {"delivery_address", customer.address}};
  // The totals come after the fixed members and win over one of the same name; the two stamps are
  // set after them and so stay equal to each other.
  for (const auto& [key, value] : priced.totals.items()) order[key] = value;
  order["created_at"] = at;
  order["updated_at"] = at;
  DemoJson items = DemoJson::array();
  for (std::size_t i = 0; i < priced.items.size(); ++i) {
    DemoJson item = {{"id", number * 100 + int(i) + 1}, {"order_id", id}, {"quantity", lines[i]["quantity"]}};
    for (const auto& [key, value] : priced.items[i].items()) item[key] = value;
    items.push_back(item);
  }
  order["items"] = items;
  // Stored first, then recorded, then announced: the event needs the cursor that recording
  // returns, and a till that reacts to it must find the order in place.
  demoList(b, "orders").push_back(order);
  const QString cursor = recordOrderChange(b, order);
  demoAnnounce(nam, app, branch,
               {{"type", "created"},
                {"order_id", id},
                {"branch_id", branch},
                {"status", "pos_review"},
                {"payment_status", "paid"},
                {"cursor", cursor.toStdString()},
                {"updated_at", at}});
  return demoAnswer(200,
                    "New delivery order #" + std::to_string(number) + " (id " + id + ", " +
                        demoText(order.value("total_price", DemoJson())) + " " +
                        demoText(seed.value("store", DemoJson::object()).value("currency", DemoJson())) + ") from " +
                        customer.name +
                        ", waiting at the till to be accepted",
                    {{"order", order}});
}

FakeResponse demoComplaint(FakeBackend& b)
{
  // Made before the reference to it is taken below, because creating "orders" after that could
  // move it.
  demoList(b, "order_issues");
  // A copy, so that `order` stays valid whatever is added to the seed afterwards. The newest order
  // is the last one, since new orders are appended.
  const DemoJson orders = demoList(b, "orders");
  if (orders.empty() || !orders.back().is_object())
    return demoAnswer(409, "There is no order yet to complain about: make one first (scripts/demo.sh order)");
  const DemoJson& order = orders.back();
  DemoJson& issues = demoList(b, "order_issues");
  const int number = int(issues.size()) + 1;
  static constexpr std::array<const char*, 4> kReasons = {"missing", "wrong", "quality", "late"};
  // The reasons take turns with the count of complaints: the first is "missing", the fourth "late"
  // and the fifth "missing" again.
  const char* reason = kReasons[std::size_t(number - 1) % kReasons.size()];
  const DemoJson items = order.value("items", DemoJson::array());
  DemoJson claimed = DemoJson::array();
  // The whole order's total is claimed unless the order has a first item to complain about; then
  // the claim shrinks to that item's total and names it as the one claimed line.
  DemoJson requested = order.value("total_price", DemoJson("0"));
  if (items.is_array() && !items.empty() && items.front().is_object()) {
    const DemoJson& item = items.front();
    const DemoJson product = item.value("product", DemoJson::object());
    requested = item.value("total_price", DemoJson("0"));
    claimed.push_back({{"name_en", product.value("name_en", product.value("name", DemoJson("")))},
                       {"name_ar", product.value("name_ar", DemoJson(""))},
                       {"quantity", item.value("quantity", DemoJson(1))},
                       {"claim_amount", requested}});
  }
  const DemoJson customer = order.value("customer", DemoJson::object());
  const std::string orderNumber = "#" + demoText(order.value("order_number", order.value("id", DemoJson())));
  DemoJson issue = {{"id", "iss-demo-" + std::to_string(number)},
                    {"status", "submitted"},
                    {"reason", reason},
                    {"requested_amount", requested},
                    {"order_id", order.value("id", DemoJson())},
                    {"order",
                     {{"id", order.value("id", DemoJson())},
                      {"order_number", orderNumber},
                      {"customer_name", customer.is_object() ? customer.value("name", DemoJson("")) : DemoJson("")},
                      {"customer_phone", customer.is_object() ? customer.value("phone", DemoJson("")) : DemoJson("")}}},
                    {"lines", claimed},
                    {"note", "Sent from the delivery app"},
                    {"created_at", demoStamp()}};
  issues.push_back(issue);
  return demoAnswer(200,
                    "New complaint (" + std::string(reason) + ") about order " + orderNumber +
                        ": open the Complaints tab of the orders screen",
                    {{"issue", issue}});
}

FakeResponse demoOrderChanged(FakeBackend& b, QNetworkAccessManager* nam, const FakeRealtimeApp& app,
                              const FakeRequest& req)
{
  const DemoJson body = req.json();
  const std::string id = body.is_object() ? demoText(body.value("id", DemoJson())) : std::string();
  if (id.empty()) return demoAnswer(422, "order-changed needs the order's id");
  // Comes before the lookup: adding this member to the seed later could move the orders and leave
  // `found` pointing nowhere.
  demoList(b, "order_feed");
  DemoJson* found = demoOrderById(b, id);
  // dump() quotes and escapes the id, so odd characters in it show up readably in the message.
  if (!found) return demoAnswer(404, "There is no order with the id " + DemoJson(id).dump());
  const std::string was = demoText(found->value("status", DemoJson()));
  const auto next = demoNextStatus(was, demoText(found->value("order_type", DemoJson())));
  const std::string number = "#" + demoText(found->value("order_number", DemoJson(id)));
  if (!next) return demoAnswer(409, "Order " + number + " is " + was + " already: nothing is left to change");
  // Based on the order's own last change, so the new stamp is strictly later even when two
  // commands arrive within one millisecond.
  const std::string at = demoStamp(found->value("updated_at", DemoJson()));
  (*found)["status"] = *next;
  (*found)["updated_at"] = at;
  // Set only on the step that leaves the review, so later steps keep the time of approval.
  if (was == "pos_review") (*found)["approved_at"] = at;
  // Copied before the change is recorded, since `found` must not be used once the seed may have
  // grown.
  const DemoJson order = *found;
  const QString cursor = recordOrderChange(b, order);
  const DemoJson branch = order.value("branch_id", demoMainBranch(std::as_const(b).seed()));
  demoAnnounce(nam, app, branch,
               {{"type", "status_changed"},
                {"order_id", id},
                {"branch_id", branch},
                {"status", *next},
                {"previous_status", was},
                {"payment_status", order.value("payment_status", DemoJson())},
                {"cursor", cursor.toStdString()},
                {"updated_at", at}});
  return demoAnswer(200, "Order " + number + " moved from " + was + " to " + *next, {{"order", order}});
}

}  // namespace

std::optional<FakeRealtimeApp> fakeRealtimeAppAt(const QString& socketUrl)
{
  const QUrl url(socketUrl, QUrl::StrictMode);
  QHostAddress host;
  // setAddress() takes only a literal address, so "localhost" is refused although it names this
  // machine. A missing port reads as -1 and is refused as well, as is "wss".
  if (!url.isValid() || url.scheme() != u"ws" || !host.setAddress(url.host()) || !host.isLoopback() ||
      url.port() <= 0)
    return std::nullopt;
  const FakeRealtimeCredentials credentials = FakeRealtimeCredentials::fromEnvironment();
  FakeRealtimeApp app;
  app.api.setScheme(QStringLiteral("http"));
  app.api.setHost(url.host());
  app.api.setPort(url.port());
  app.appId = credentials.appId;
  app.key = credentials.key;
  app.secret = credentials.secret;
  return app;
}

std::optional<int> demoControlRefusal(const FakeRequest& request)
{
  QHostAddress peer;
  // A peer whose address cannot be read counts as a caller from elsewhere. This test comes first,
  // so such a caller gets 403 whatever its content type.
  if (!peer.setAddress(request.peer) || !peer.isLoopback()) return 403;
  const QByteArray type = request.header("Content-Type").trimmed().toLower();
  // Parameters after a semicolon are allowed, as in "application/json; charset=utf-8", while a
  // longer name such as "application/jsonp" is not.
  if (type != "application/json" && !type.startsWith("application/json;")) return 415;
  return std::nullopt;
}

// The pharmacist PIN check switched off (a back end without it, which
// answers 404) or on again; {"state": "off"} or {"state": "on"}.
FakeResponse demoPharmacistCheck(FakeBackend& b, const FakeRequest& req)
{
  const DemoJson body = req.json();
  const std::string state = body.is_object() ? demoText(body.value("state", DemoJson())) : std::string();
  if (state == "off") {
    // The switch lives in the seed as the text "404" and stays until "on" erases it. Repeating
    // either command changes nothing more, as erasing an absent key does nothing.
    b.seed()["manager_check_mode"] = "404";
    return demoAnswer(200, "The back end has no manager PIN check now (it answers 404): no pharmacist can approve a controlled medicine",
                      {{"state", "off"}});
  }
  if (state == "on") {
    b.seed().erase("manager_check_mode");
    return demoAnswer(200, "The back end checks pharmacist PINs again", {{"state", "on"}});
  }
  return demoAnswer(422, "pharmacist-check takes off or on");
}

// The store's dashboard asks the till to turn its sound back on: the next
// heartbeat answer carries the request's time, which a till applies once.
FakeResponse demoUnmute(FakeBackend& b)
{
  // A missing "heartbeat_answer" is created on the way. The time is in milliseconds, so a later
  // command leaves a newer value.
  b.seed()["heartbeat_answer"]["unmute_requested_at"] = QDateTime::currentMSecsSinceEpoch();
  return demoAnswer(200, "The dashboard asked the till to turn its sound on: a muted till unmutes at its next heartbeat "
                         "(within a minute) and says so under its sound button");
}

void installDemoControlRoutes(FakeBackend& b, FakeRealtimeApp realtime)
{
  // Owned by the back end and destroyed with it. The handler below keeps plain pointers to both,
  // so it must not run once the back end is gone; `realtime` is copied into it.
  auto* nam = new QNetworkAccessManager(&b);
  // The channel server is on this machine: no proxy of the environment's.
  nam->setProxy(QNetworkProxy::NoProxy);
  FakeBackend* be = &b;
  b.on("POST", "/demo/:verb", [be, nam, realtime](const FakeRequest& req) {
    // Checked before the verb is read, so a refused caller gets the same answer for a known and an
    // unknown command.
    if (const auto refused = demoControlRefusal(req))
      return demoAnswer(*refused, *refused == 403 ? "The demo control answers only callers on this machine"
                                                  : "The demo control takes a JSON body");
    const QString verb = req.params.value(QStringLiteral("verb"));
    if (verb == u"order") return demoOrder(*be, nam, realtime);
    if (verb == u"complaint") return demoComplaint(*be);
    if (verb == u"order-changed") return demoOrderChanged(*be, nam, realtime, req);
    if (verb == u"pharmacist-check") return demoPharmacistCheck(*be, req);
    if (verb == u"unmute") return demoUnmute(*be);
    return demoAnswer(404, "No such demo command; the commands are order, complaint, order-changed, "
                           "pharmacist-check and unmute");
  });
}

}  // namespace vtest
