// Kitchen send settings and the fire of held lines on the fake back end.
#include "kitchen_routes.h"

#include <QDateTime>

#include "auth_routes.h"
#include "fake_backend.h"
#include "order_routes.h"

namespace vtest {
namespace {

using KitchenJson = nlohmann::ordered_json;

// Brings ids, PINs and permission names to one text form, so that the number 7 and the string "7"
// compare equal. Null becomes the empty text, which the callers treat as absent.
std::string kitchenText(const KitchenJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

FakeResponse kitchenRefusal(int status, const std::string& code, const std::string& message)
{
  return FakeResponse::json(status, {{"code", code}, {"message", message}});
}

// Returns a pointer into the live seed, so what a caller writes through it stays there; it holds
// only while the orders array is not resized. Null means no order has this id.
KitchenJson* kitchenOrder(FakeBackend& b, const std::string& id)
{
  KitchenJson& list = b.seed()["orders"];
  if (!list.is_array()) return nullptr;
  for (auto& o : list)
    if (kitchenText(o["id"]) == id) return &o;
  return nullptr;
}

// Changes just the items that are both asked for and "held"; others are skipped without an error.
// Asked for 1 and 2 with 2 already sent, it answers fired_item_ids ["1"], as text even when the
// seed holds numbers. When nothing was held the answer is still 200, with an empty list.
FakeResponse fireItems(FakeBackend& b, const FakeRequest& req)
{
  KitchenJson* order = kitchenOrder(b, req.params.value(QStringLiteral("id")).toStdString());
  if (!order) return kitchenRefusal(404, "not_found", "Order not found");
  const KitchenJson body = req.json();
  if (!body.is_object() || !body.value("order_item_ids", KitchenJson()).is_array())
    return kitchenRefusal(422, "invalid_body", "order_item_ids is required");
  std::vector<std::string> wanted;
  for (const auto& id : body["order_item_ids"]) wanted.push_back(kitchenText(id));
  KitchenJson fired = KitchenJson::array();
  // Taken once before the loop, so all items of one fire carry the same sent time.
  const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  KitchenJson& items = (*order)["items"];
  if (items.is_array())
    for (auto& item : items) {
      const std::string id = kitchenText(item.value("id", KitchenJson()));
      if (std::find(wanted.begin(), wanted.end(), id) == wanted.end()) continue;
      if (item.value("kitchen_state", KitchenJson()) != "held") continue;
      item["kitchen_state"] = "sent";
      item["kitchen_sent_at"] = now;
      fired.push_back(id);
    }
  // "kitchen_fire_without_order": the answer names the fired ids alone.
  if (b.seed().value("kitchen_fire_without_order", false)) return FakeResponse::json(200, {{"fired_item_ids", fired}});
  return FakeResponse::json(200, {{"fired_item_ids", fired}, {"data", *order}});
}

}  // namespace

void installKitchenRoutes(FakeBackend& b)
{
  // Puts the sign-in check in front of a handler, so a request without a known user gets 401 and
  // the handler does not run.
  auto authorized = [&b](FakeHandler h) -> FakeHandler {
    return [&b, h = std::move(h)](const FakeRequest& req) {
      if (!userByToken(b, req)) return kitchenRefusal(401, "unauthenticated", "Unauthenticated.");
      return h(req);
    };
  };
  b.on("GET", "/api/store/kitchen-send/settings", authorized([&b](const FakeRequest&) {
         const KitchenJson mode = b.seed().value("kitchen_send_mode", KitchenJson("manual"));
         KitchenJson data{{"kitchen_send_mode", mode}};
         // The store's capabilities come with it, as the till reads them.
         const KitchenJson& store = std::as_const(b).seed().value("store", KitchenJson::object());
         if (store.is_object() && store.contains("capabilities")) data["capabilities"] = store["capabilities"];
         return FakeResponse::json(200, {{"data", data}});
       }));
  // A queued refusal ("kitchen_send_refusals": [{"status", "body"}]) answers
  // first; a store that asks a manager ("kitchen_send_needs_approval")
  // refuses a change without a PIN as the back end does.
  b.on("PUT", "/api/store/kitchen-send/settings", authorized([&b](const FakeRequest& req) {
         // One queued entry is used up by each signed-in PUT, before its body is read, so an
         // invalid body takes one too. An entry with "lose" true closes the connection unanswered;
         // otherwise "status" defaults to 500 and "body" to an empty object.
         KitchenJson& refusals = b.seed()["kitchen_send_refusals"];
         if (refusals.is_array() && !refusals.empty()) {
           // A copy, because the erase on the next line destroys the element.
           const KitchenJson refusal = refusals.front();
           refusals.erase(refusals.begin());
           if (refusal.value("lose", false)) {
             FakeResponse lost;
             lost.dropWithoutResponse = true;
             return lost;
           }
           return FakeResponse::json(refusal.value("status", 500), refusal.value("body", KitchenJson::object()));
         }
         const KitchenJson body = req.json();
         // A body that is not an object gives a null mode, which the next check refuses. The
         // lookups further down rely on that, since value() throws on anything but an object.
         const KitchenJson mode = body.is_object() ? body.value("kitchen_send_mode", KitchenJson()) : KitchenJson();
         if (mode != "manual" && mode != "auto")
           return kitchenRefusal(422, "invalid_mode", "kitchen_send_mode must be manual or auto");
         const std::string pin = kitchenText(body.value("supervisor_pin", KitchenJson()));
         const std::string approverId = kitchenText(body.value("approver_id", KitchenJson()));
         if (b.seed().value("kitchen_send_needs_approval", false) && (pin.empty() || approverId.empty()))
           return FakeResponse::json(403, {{"code", "manager_approval_required"},
                                           {"message", "A manager must approve this change."},
                                           {"manager_approval", true}});
         // An approval that comes with the change is checked as the back end
         // does: a known approver, the right PIN, the settings permission.
         if (!pin.empty()) {
           // Runs for any PIN sent, even when the seed asks for no approval. The pointer refers
           // into the local approvers list, so that list has to live as long as the pointer is
           // used.
           const KitchenJson* approver = nullptr;
           const KitchenJson approvers = statusApprovers(b);
           for (const KitchenJson& a : approvers)
             if (a.is_object() && kitchenText(a.value("id", KitchenJson())) == approverId) approver = &a;
           // An unknown approver and a wrong PIN get the same answer.
           if (!approver || kitchenText(approver->value("supervisor_pin", KitchenJson())) != pin)
             return kitchenRefusal(422, "invalid_supervisor_pin", "The manager PIN is wrong.");
           bool holds = approver->value("is_owner", KitchenJson()) == true;
           for (const KitchenJson& p : approver->value("permissions", KitchenJson::array()))
             holds = holds || kitchenText(p) == "store_settings_manage";
           if (!holds)
             return FakeResponse::json(403, {{"code", "approver_not_authorized"},
                                             {"message", "This approver may not change kitchen settings."},
                                             {"required_permission", "store_settings_manage"}});
         }
         // Stored only after every check has passed, so a refused change leaves the old mode for
         // the next GET.
         b.seed()["kitchen_send_mode"] = mode;
         return FakeResponse::json(200, {{"data", {{"kitchen_send_mode", mode}}}});
       }));
  FakeHandler fire = b.idempotent([&b](const FakeRequest& req) {
    FakeResponse resp = fireItems(b, req);
    KitchenJson& left = b.seed()["kitchen_fire_lose_answers"];
    // The items are already marked sent when the body is cut off, so the client cannot tell that
    // the fire worked. With the knob at 2, two successful fires lose their bodies and the next one
    // answers in full; refusals do not count down.
    if (resp.status == 200 && left.is_number_integer() && left.get<int>() > 0) {
      left = left.get<int>() - 1;
      resp.closeAfterBytes = 0;
    }
    return resp;
  });
  // The sign-in check sits outside the idempotent wrapper, so a 401 is not kept as the first
  // answer for its key.
  b.on("POST", "/api/store/order/:id/kitchen/fire", authorized(fire));
  // Echoes the id from the path without looking the order up, so an unknown id gets 200 as well.
  b.on("POST", "/api/store/kitchen/order/:id/paper-printed", authorized([](const FakeRequest& req) {
         const std::string id = req.params.value(QStringLiteral("id")).toStdString();
         return FakeResponse::json(200, {{"data", {{"order_id", id}, {"paper_printed", true}}}});
       }));
}

}  // namespace vtest
