// Order item edits, approvers and risk events of the fake back end.
#include <QUrlQuery>

#include "auth_routes.h"
#include "fake_backend.h"
#include "order_change_routes.h"
#include "order_items_routes.h"

namespace vtest {
namespace {

using Json = nlohmann::ordered_json;

// Ids and PINs are compared as text, so 101 in the seed matches "101" in a request. Null becomes
// empty, which callers take as not given.
std::string itemsText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

FakeResponse itemsRefusal(int status, const std::string& code, const std::string& message) {
  return FakeResponse::json(status, {{"code", code}, {"message", message}});
}

// Adds the key when the seed lacks it and replaces a value that is no list. Adding may move the
// seed's other members, so call it before taking pointers into them.
Json& itemsList(FakeBackend& b, const char* key) {
  Json& list = b.seed()[key];
  if (!list.is_array()) list = Json::array();
  return list;
}

// One person for each way approverHolds can say yes: an owner with no listed permissions, and a
// manager who lists them.
Json defaultApprovers() {
  return Json::array({
      {{"id", 101}, {"name", "Demo Owner"}, {"name_ar", "المالك التجريبي"}, {"name_en", "Demo Owner"},
       {"is_owner", true}, {"supervisor_pin", "2468"}, {"permissions", Json::array()}},
      {{"id", 103}, {"name", "Shift Manager"}, {"name_ar", "مدير الوردية"}, {"name_en", "Shift Manager"},
       {"is_owner", false}, {"supervisor_pin", "1357"}, {"permissions", Json::array({"order_void", "order_refund"})}},
  });
}

// The default people are written into the seed on first use, so the approvers route and the edit
// check see the same ones. An empty list in the seed is kept and means nobody can approve.
Json& approvers(FakeBackend& b) {
  Json& list = b.seed()["approvers"];
  if (!list.is_array()) list = defaultApprovers();
  return list;
}

bool approverHolds(const Json& a, const std::string& permission) {
  if (a.value("is_owner", false) == true) return true;
  const Json perms = a.value("permissions", Json::array());
  for (const auto& p : perms)
    if (itemsText(p) == permission) return true;
  return false;
}

// The pointer leads into the seed's "orders", so edits through it last. The orders must be
// objects, since indexing a text or a number by key throws.
Json* itemsOrder(FakeBackend& b, const std::string& id) {
  for (auto& o : itemsList(b, "orders"))
    if (itemsText(o["id"]) == id) return &o;
  return nullptr;
}

// Runs in two halves: every refusal is returned before the new item list is built, so a refused
// edit leaves the order's lines, prices and voids alone. Only then are lines kept, changed, added
// and repriced.
FakeResponse editItems(FakeBackend& b, const FakeRequest& req) {
  // Made before the order is looked up: a key added to the seed afterwards
  // moves the seed's members, and the order pointer with them. The
  // approvers' list is one such key on a seed that has none.
  const int riskEvents = int(itemsList(b, "risk_events").size());
  const Json& approverList = approvers(b);
  Json* order = itemsOrder(b, req.params.value(QStringLiteral("id")).toStdString());
  if (!order) return itemsRefusal(404, "not_found", "Order not found");
  const Json body = req.json();
  if (!body.is_object() || !body.contains("items") || !body["items"].is_array())
    return itemsRefusal(422, "invalid_body", "items is required");
  // An edit made on an older copy than the order's own is refused.
  const std::string expected = itemsText(body.value("expected_updated_at", Json()));
  // A request without "expected_updated_at", or with null there, skips this check.
  if (!expected.empty() && expected != itemsText(order->value("updated_at", Json())))
    return itemsRefusal(409, "order_changed", "The order was changed since it was loaded");
  Json& items = (*order)["items"];
  if (!items.is_array()) items = Json::array();
  // A copy, because the list is overwritten below and repriceItemEdit still needs the lines as
  // they were.
  const Json itemsBefore = items;

  std::vector<std::string> removing;
  for (const auto& id : body.value("remove_item_ids", Json::array())) removing.push_back(itemsText(id));
  Json sent = Json::array();
  for (const auto& id : removing) {
    bool found = false;
    for (const auto& item : items)
      if (itemsText(item["id"]) == id) {
        found = true;
        // The id is pushed as text, so a numeric 9001 goes back as "9001" in "void_item_ids".
        if (item.value("sent_to_kitchen", false) == true) sent.push_back(id);
      }
    // One unknown id refuses the whole edit, before any approval is asked for.
    if (!found) return itemsRefusal(422, "item_not_found", "The order has no item " + id);
  }
  if (!sent.empty()) {
    const std::string approverId = itemsText(body.value("approver_id", Json()));
    const std::string pin = itemsText(body.value("supervisor_pin", Json()));
    // A missing approver or PIN gets its own code, so a client can tell "ask a manager" from "the
    // PIN was wrong".
    if (approverId.empty() || pin.empty()) {
      Json answer = {{"code", "void_approval_required"},
                     {"message", "Voiding items sent to the kitchen needs a manager"},
                     {"void_item_ids", sent}};
      if (b.seed().value("order_items_omit_permission", false) != true) {
        answer["required_permission"] = "order_void";
        answer["message_ar"] = "الصنف اتبعت للمطبخ: محتاج موافقة المدير";
        answer["message_en"] = "This item was sent to the kitchen: a manager must approve";
      }
      return FakeResponse::json(422, answer);
    }
    const Json* approver = nullptr;
    for (const auto& a : approverList)
      if (itemsText(a["id"]) == approverId) approver = &a;
    // The null test must come first, since the other two read the approver. An unknown person, a
    // missing permission and a wrong PIN all get the same answer.
    if (!approver || !approverHolds(*approver, "order_void") || itemsText((*approver)["supervisor_pin"]) != pin)
      return FakeResponse::json(422, {{"code", "invalid_supervisor_pin"},
                                      {"message", "Wrong manager PIN"},
                                      {"message_ar", "رمز المدير غلط"},
                                      {"message_en", "Wrong manager PIN"}});
  }
  Json kept = Json::array();
  for (const auto& item : items)
    if (std::find(removing.begin(), removing.end(), itemsText(item["id"])) == removing.end()) kept.push_back(item);
  // With 2 lines kept and 1 risk event in the seed, the first new line gets 9003 and the next
  // 9004.
  int next = 9000 + int(kept.size()) + riskEvents;
  for (const auto& add : body["items"]) {
    // An entry naming a line the order has changes that line.
    if (add.contains("id") && !add.contains("product_id")) {
      for (auto& have : kept)
        if (itemsText(have["id"]) == itemsText(add["id"]))
          for (auto it = add.begin(); it != add.end(); ++it)
            if (it.key() != "id") have[it.key()] = it.value();
      // An id that matches no kept line, such as one removed by this same edit, changes nothing
      // and adds nothing.
      continue;
    }
    Json item = add;
    // Replaces any id the client sent along with a "product_id".
    item["id"] = next++;
    item["order_id"] = (*order)["id"];
    // Holds new lines only; lines already on the order keep their kitchen state.
    if (body.value("hold_kitchen", false) == true) item["kitchen_state"] = "held";
    kept.push_back(item);
  }
  items = kept;
  // Needs the new list already in the order, and must run before the answer copies the order.
  repriceItemEdit(b.seed(), *order, itemsBefore);
  if (!removing.empty()) {
    // Adding this key can move the order's members, so the items reference above must not be used
    // from here on.
    Json& voids = (*order)["voids"];
    if (!voids.is_array()) voids = Json::array();
    // One entry for the whole edit, also when no removed line needed approval; "approver_id" is
    // then null unless one was sent.
    voids.push_back({{"item_ids", body.value("remove_item_ids", Json::array())},
                     {"approver_id", body.value("approver_id", Json())},
                     {"void_reason", body.value("void_reason", Json())}});
  }
  return FakeResponse::json(200, {{"message", "Order updated"}, {"order", *order}});
}

}  // namespace

void installOrderItemsRoutes(FakeBackend& b) {
  // The outermost wrapper: a request without a valid token reaches neither the edit nor the knobs'
  // counters.
  auto authorized = [&b](FakeHandler h) -> FakeHandler {
    return [&b, h = std::move(h)](const FakeRequest& req) {
      if (!userByToken(b, req)) return itemsRefusal(401, "unauthenticated", "Unauthenticated.");
      return h(req);
    };
  };
  FakeHandler edit = b.idempotent([&b](const FakeRequest& req) {
    FakeResponse resp = editItems(b, req);
    // Indexing adds a null member when the knob is absent, which may move the seed's members; by
    // now editItems has finished with its pointers. Null is no integer, so the knob stays off.
    Json& left = b.seed()["order_items_lose_answers"];
    if (resp.status == 200 && left.is_number_integer() && left.get<int>() > 0) {
      left = left.get<int>() - 1;
      resp.closeAfterBytes = 0;
    }
    return resp;
  });
  // The edit applied and remembered under its key, then answered 502.
  FakeHandler editThenFault = [&b, edit](const FakeRequest& req) {
    // The fault sits outside the idempotent handler, which therefore sees the real 200 and not the
    // 502. Any 200 from the edit uses up one count, a repeated request's included.
    FakeResponse resp = edit(req);
    Json& left = b.seed()["order_items_502_after_apply"];
    if (resp.status == 200 && left.is_number_integer() && left.get<int>() > 0) {
      left = left.get<int>() - 1;
      return itemsRefusal(502, "bad_gateway", "Bad gateway");
    }
    return resp;
  };
  b.on("PATCH", "/api/store/order/:id/items", authorized(editThenFault));
  b.on("GET", "/api/store/users/approvers", authorized([&b](const FakeRequest& req) {
         const std::string permission =
             req.query.queryItemValue(QStringLiteral("permission"), QUrl::FullyDecoded).toStdString();
         Json list = Json::array();
         for (const auto& a : approvers(b)) {
           // Without a permission in the query everybody is listed.
           if (!permission.empty() && !approverHolds(a, permission)) continue;
           Json shown = a;
           // Erased from the copy only; editItems still needs the PIN and permissions in the seed.
           shown.erase("supervisor_pin");
           shown.erase("permissions");
           list.push_back(shown);
         }
         return FakeResponse::json(200, {{"data", list}});
       }));
  b.on("POST", "/api/store/risk-events", authorized([&b](const FakeRequest& req) {
         const Json body = req.json();
         if (!body.is_object() || !body.value("events", Json()).is_array())
           return itemsRefusal(422, "invalid_body", "events is required");
         // The length of this list also feeds the ids editItems gives to new lines.
         Json& kept = itemsList(b, "risk_events");
         for (const auto& e : body["events"]) kept.push_back(e);
         return FakeResponse::json(200, {{"accepted", body["events"].size()}});
       }));
}

}  // namespace vtest
