// The offline queue's batch upload on the fake back end.
#include "offline_sync_routes.h"

#include "auth_routes.h"
#include "fake_backend.h"
#include "order_pricing.h"

namespace vtest {
namespace {

using SyncRouteJson = nlohmann::ordered_json;

// Lets ids match across JSON types: the number 17 and the string "17" give the same text, and null
// or a missing id gives an empty one.
std::string syncRouteText(const SyncRouteJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// The live order list of the seed, created when missing. Orders already in it take part in both
// the duplicate check and the numbering of new orders.
SyncRouteJson& syncRouteOrders(FakeBackend& b)
{
  SyncRouteJson& list = b.seed()["orders"];
  if (!list.is_array()) list = SyncRouteJson::array();
  return list;
}

// The status that refuses the whole upload for one of its orders, or 0.
int syncRoutePoisoned(FakeBackend& b, const SyncRouteJson& body)
{
  const SyncRouteJson poison = b.seed().value("batch_sync_poison", SyncRouteJson::object());
  if (!poison.is_object() || poison.empty()) return 0;
  for (const auto& o : body.value("orders", SyncRouteJson::array())) {
    const std::string id = syncRouteText(o.value("client_order_id", SyncRouteJson()));
    // The first order in the batch with an integer status decides. The check runs before any order
    // is stored, so a refused upload leaves nothing behind.
    if (poison.contains(id) && poison[id].is_number_integer()) return poison[id].get<int>();
  }
  return 0;
}

// Handles one sale in a fixed order: known id, refusal by id, refusal by product, pricing,
// storing. Each way out raises exactly one counter in summary and returns one result. As the
// duplicate check comes first, a sale already stored is reported as such even if the seed now
// refuses its id.
SyncRouteJson syncRouteOne(FakeBackend& b, const SyncRouteJson& o, const SyncRouteJson& branch, SyncRouteJson& summary)
{
  const std::string clientId = syncRouteText(o.value("client_order_id", SyncRouteJson()));
  SyncRouteJson& list = syncRouteOrders(b);
  // A sale without a client id cannot be recognised again, so it skips this check and is stored
  // each time it is sent.
  if (!clientId.empty())
    for (const auto& known : list)
      if (syncRouteText(known.value("client_order_id", SyncRouteJson())) == clientId) {
        summary["duplicate"] = summary["duplicate"].get<int>() + 1;
        return {{"client_order_id", clientId},
                {"status", "duplicate"},
                {"server_order_id", known["id"]},
                {"order_number", known.value("order_number", SyncRouteJson())}};
      }
  const SyncRouteJson refuse = b.seed().value("batch_sync_refuse", SyncRouteJson::object());
  if (refuse.is_object() && refuse.contains(clientId)) {
    summary["failed"] = summary["failed"].get<int>() + 1;
    SyncRouteJson r = {{"client_order_id", clientId}, {"status", "failed"}};
    // Only keys the seed gives are passed on; without them the result is a bare "failed".
    for (const char* key : {"error", "retryable"})
      if (refuse[clientId].contains(key)) r[key] = refuse[clientId][key];
    return r;
  }
  // A sale that sells a product named in "batch_sync_refuse_products" is
  // refused as one the till cannot know the client id of up front.
  const SyncRouteJson refuseProducts = b.seed().value("batch_sync_refuse_products", SyncRouteJson::object());
  if (refuseProducts.is_object() && !refuseProducts.empty())
    for (const auto& line : o.value("products", SyncRouteJson::array())) {
      const std::string product = line.is_object() ? syncRouteText(line.value("product_id", SyncRouteJson())) : std::string();
      // The first line with a refused product fails the whole sale, and nothing of it is stored.
      if (!refuseProducts.contains(product)) continue;
      summary["failed"] = summary["failed"].get<int>() + 1;
      SyncRouteJson r = {{"client_order_id", clientId}, {"status", "failed"}};
      for (const char* key : {"error", "retryable"})
        if (refuseProducts[product].contains(key)) r[key] = refuseProducts[product][key];
      return r;
    }
  // Priced as place-order prices, at the prices the till sold at; a sale
  // with a line the store does not sell is refused for good.
  const OrderPricing priced = priceOrder(b.seed(), o, syncRouteText(branch));
  if (!priced.priced()) {
    summary["failed"] = summary["failed"].get<int>() + 1;
    return {{"client_order_id", clientId},
            {"status", "failed"},
            {"error", priced.refusal},
            {"retryable", false}};
  }
  // The number follows the length of the list: with four orders present the new one is 5, with the
  // id "ord-5".
  const int number = int(list.size()) + 1;
  SyncRouteJson order = {{"id", "ord-" + std::to_string(number)},
                         {"store_id", 1},
                         {"order_number", number},
                         {"client_order_id", clientId},
                         {"order_type", o.value("order_type", SyncRouteJson("take_away"))},
                         {"status", o.value("status", SyncRouteJson("placed"))},
                         {"payment_status", o.value("paymentStatus", SyncRouteJson("paid"))},
                         {"method", o.value("method", SyncRouteJson())}};
  // The totals are written after the basic fields, so on a shared key the computed value wins.
  for (const auto& [key, value] : priced.totals.items()) order[key] = value;
  order["captured_at"] = o.value("captured_at", SyncRouteJson());
  // This is the time of the upload, taken from the system clock in whole seconds; the till's own
  // time of sale is in "captured_at".
  order["created_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  order["branch_id"] = branch;
  order["offline"] = true;
  // The key stays absent, rather than null, when the till sent no shift.
  if (o.contains("shift_id")) order["shift_id"] = o["shift_id"];
  SyncRouteJson items = SyncRouteJson::array();
  int line = 1;
  for (const auto& pricedLine : priced.items) {
    // Item ids are built from the order number: order 5 has 501, 502 and so on. They stay clear of
    // the next order's ids for up to 100 lines.
    SyncRouteJson item = {{"id", number * 100 + line++}, {"order_id", order["id"]}};
    for (const auto& [key, value] : pricedLine.items()) item[key] = value;
    items.push_back(item);
  }
  order["items"] = items;
  // The list takes a copy, so the order must be complete by now. Storing it at once lets a repeat
  // later in the same batch be found as a duplicate.
  list.push_back(order);
  summary["synced"] = summary["synced"].get<int>() + 1;
  return {{"client_order_id", clientId},
          {"status", "synced"},
          {"server_order_id", order["id"]},
          {"order_number", number}};
}

// Results keep the order of the upload. Entries that are not objects are skipped and appear
// neither in the results nor in the counts. Two sales with the same client id give one synced and
// one duplicate.
SyncRouteJson syncRouteBatch(FakeBackend& b, const SyncRouteJson& body, const SyncRouteJson& branch)
{
  SyncRouteJson summary = {{"synced", 0}, {"duplicate", 0}, {"failed", 0}};
  SyncRouteJson results = SyncRouteJson::array();
  for (const auto& o : body.value("orders", SyncRouteJson::array()))
    if (o.is_object()) results.push_back(syncRouteOne(b, o, branch, summary));
  return {{"summary", summary}, {"results", results}};
}

}  // namespace

void installOfflineSyncRoutes(FakeBackend& b)
{
  // Both handlers share the kept answers through this pointer, which lives as long as they do.
  // Neither the answers nor the poll counts are part of the seed.
  auto batches = std::make_shared<SyncRouteJson>(SyncRouteJson::object());
  auto polls = std::make_shared<QHash<QString, int>>();
  b.on("POST", "/api/store/order/batch-sync", [&b, batches](const FakeRequest& req) {
    if (!userByToken(b, req)) return FakeResponse::json(401, {{"message", "Unauthenticated."}});
    const SyncRouteJson body = req.json();
    if (!body.is_object() || !body.value("orders", SyncRouteJson()).is_array())
      return FakeResponse::json(422, {{"code", "invalid_body"}, {"message", "orders is required"}});
    SyncRouteJson& faults = b.seed()["batch_sync_faults"];
    std::string fault;
    // Each upload that passes the token and body checks uses up one fault from the front. With
    // "5xx" then "lose", the first upload stores nothing, the second stores its sales but loses
    // the answer, and a third with the same client ids is told they are duplicates. A name not
    // handled below has no effect.
    if (faults.is_array() && !faults.empty()) {
      fault = syncRouteText(faults.front());
      faults.erase(faults.begin());
    }
    if (fault == "5xx") return FakeResponse::json(503, {{"code", "server_unavailable"}, {"message", "Service unavailable"}});
    if (fault == "400" || fault == "413")
      return FakeResponse::json(std::stoi(fault), {{"code", "batch_rejected"}, {"message", "batch rejected"}});
    if (fault == "422_bare") return FakeResponse::raw(422, QByteArray());
    if (const int refused = syncRoutePoisoned(b, body))
      return FakeResponse::json(refused, {{"code", "order_rejected"}, {"message", "order rejected"}});
    const QByteArray branchHeader = req.header("X-Branch-Id");
    // No branch header gives a null branch on the stored orders, not an empty string.
    const SyncRouteJson branch =
        branchHeader.isEmpty() ? SyncRouteJson() : SyncRouteJson(branchHeader.toStdString());
    // From here on the sales are stored. The faults above this line leave no trace, so a retry can
    // still sync; those below only spoil the answer, so a retry finds duplicates.
    const SyncRouteJson answer = syncRouteBatch(b, body, branch);
    if (fault == "5xx_after") return FakeResponse::json(500, {{"code", "server_error"}, {"message", "Internal error"}});
    if (fault == "stall") {
      FakeResponse stalled = FakeResponse::json(200, answer);
      stalled.held = true;
      return stalled;
    }
    if (fault == "lose") {
      FakeResponse lost = FakeResponse::json(200, answer);
      lost.closeAfterBytes = 0;
      return lost;
    }
    // Only the answer is deferred: the sales are already in the list when the 202 goes out. The
    // result is kept under its batch id for the polling route.
    if (b.seed().value("batch_sync_async", false) == true) {
      const std::string id = "batch-" + std::to_string(batches->size() + 1);
      (*batches)[id] = answer;
      return FakeResponse::json(202, {{"data", {{"batch_id", id}, {"status", "queued"}}}});
    }
    return FakeResponse::json(200, answer);
  });
  b.on("GET", "/api/store/order/batch-sync/:id", [&b, batches, polls](const FakeRequest& req) {
    if (!userByToken(b, req)) return FakeResponse::json(401, {{"message", "Unauthenticated."}});
    const QString id = req.params.value(QStringLiteral("id"));
    if (!batches->contains(id.toStdString())) return FakeResponse::json(404, {{"message", "No such batch"}});
    // Polls are counted per batch, starting from 0 for a new id; unknown batches have already left
    // with 404 and are not counted.
    const int seen = ++(*polls)[id];
    const int empty = b.seed().value("batch_sync_empty_polls", 0);
    // With "batch_sync_empty_polls" at 2, polls one and two show empty results without a summary,
    // and the third delivers the kept answer, as do later ones.
    if (seen <= empty) return FakeResponse::json(200, {{"data", {{"results", SyncRouteJson::array()}}}});
    return FakeResponse::json(200, {{"data", (*batches)[id.toStdString()]}});
  });
}

}  // namespace vtest
