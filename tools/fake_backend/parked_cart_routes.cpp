// Parked carts of the fake back end.
#include "parked_cart_routes.h"

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using Json = nlohmann::ordered_json;

FakeResponse parkedRefusal(int status, const std::string& code, const std::string& message) {
  return FakeResponse::json(status, {{"code", code}, {"message", message}});
}

// Ids are compared as text, so a cart stored with the number 7 is found by the path text "7". Null
// gives empty text, which storeCart refuses as no id.
std::string parkedId(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// The reference points into the seed itself, so changes through it are the store's state. A
// missing or non-array value is first made an empty list.
Json& parkedCarts(FakeBackend& b) {
  Json& list = b.seed()["parked_carts"];
  if (!list.is_array()) list = Json::array();
  return list;
}

// Counts a seed number down by one and tells whether there was one to take: 2 answers 1, 1, then 0
// from there on. A missing, non-integer or spent knob answers 0.
int takeKnob(FakeBackend& b, const char* knob) {
  Json& left = b.seed()[knob];
  if (!left.is_number_integer() || left.get<int>() <= 0) return 0;
  left = left.get<int>() - 1;
  return 1;
}

FakeResponse storeCart(FakeBackend& b, const FakeRequest& req) {
  const Json body = req.json();
  if (!body.is_object() || parkedId(body.value("id", Json())).empty() || !body.value("payload", Json()).is_object())
    return parkedRefusal(422, "invalid_body", "id and payload are required");
  const std::string id = parkedId(body["id"]);
  Json& list = parkedCarts(b);
  // The search for the same id comes before the cap, so a full store can still save a cart it
  // already holds.
  for (Json& entry : list)
    if (parkedId(entry["id"]) == id) {
      entry = body;
      return FakeResponse::json(200, {{"data", body}});
    }
  // With a cap of 2 and two carts held, 2 >= 2 refuses the third. A cap that is not an integer
  // sets no limit.
  const Json cap = b.seed().value("parked_carts_cap", Json(50));
  if (cap.is_number_integer() && int(list.size()) >= cap.get<int>())
    return parkedRefusal(422, "parked_carts_full", "This store holds as many parked carts as it may");
  list.push_back(body);
  return FakeResponse::json(201, {{"data", body}});
}

FakeResponse claimCart(FakeBackend& b, const FakeRequest& req) {
  const std::string id = req.params.value(QStringLiteral("id")).toStdString();
  Json& list = parkedCarts(b);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (parkedId((*it)["id"]) == id) {
      // Copied out first, since erase() destroys the entry that the answer has to carry.
      Json entry = *it;
      list.erase(it);
      return FakeResponse::json(200, {{"data", entry}});
    }
  return parkedRefusal(404, "not_found", "Parked cart not found");
}

}  // namespace

void installParkedCartRoutes(FakeBackend& b) {
  // Wraps a handler so that it runs only for a request whose token finds a user. The backend is
  // held by reference and must outlive the handlers.
  auto authorized = [&b](FakeHandler h) -> FakeHandler {
    return [&b, h = std::move(h)](const FakeRequest& req) {
      if (!userByToken(b, req)) return parkedRefusal(401, "unauthenticated", "Unauthenticated.");
      return h(req);
    };
  };
  b.on("GET", "/api/store/parked-carts", authorized([&b](const FakeRequest&) {
         return FakeResponse::json(200, {{"data", parkedCarts(b)}});
       }));
  b.on("POST", "/api/store/parked-carts", authorized([&b](const FakeRequest& req) { return storeCart(b, req); }));
  b.on("POST", "/api/store/parked-carts/:id/claim", authorized([&b](const FakeRequest& req) {
         // The same till claiming again (same key) is given its first answer.
         const QByteArray key = req.header("Idempotency-Key").trimmed();
         const QString memo = QStringLiteral("parked-claim:") + QString::fromUtf8(key);
         FakeResponse resp;
         // A request without a key is neither looked up nor remembered, so its repeat gets 404
         // once the cart is gone. With a key, a refusal is remembered as well.
         if (auto seen = key.isEmpty() ? std::nullopt : b.remembered(memo)) {
           resp = *seen;
         } else {
           resp = claimCart(b, req);
           if (!key.isEmpty()) b.remember(memo, resp);
         }
         // Comes after remember(), so the memo is made from the uncut answer. With the knob at 1,
         // the first claim takes the cart and loses its answer, and a repeat with the same key
         // gets the cart.
         if (takeKnob(b, "parked_carts_lose_claim_answers")) resp.closeAfterBytes = 0;
         return resp;
       }));
  // Nothing is remembered here, so deleting the same cart twice answers 200, then 404.
  b.on("DELETE", "/api/store/parked-carts/:id", authorized([&b](const FakeRequest& req) {
         const std::string id = req.params.value(QStringLiteral("id")).toStdString();
         Json& list = parkedCarts(b);
         for (auto it = list.begin(); it != list.end(); ++it)
           if (parkedId((*it)["id"]) == id) {
             list.erase(it);
             return FakeResponse::json(200, {{"ok", true}});
           }
         return parkedRefusal(404, "not_found", "Parked cart not found");
       }));
}

}  // namespace vtest
