// The stop list of the fake back end.
#include "stop_list_routes.h"

#include <nlohmann/json.hpp>

#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

Json& stopList(FakeBackend& b) {
  Json& seed = b.seed();
  if (!seed.contains("stop_list") || !seed["stop_list"].is_object()) seed["stop_list"] = Json::object();
  Json& list = seed["stop_list"];
  for (const char* key : {"data", "options"})
    if (!list.contains(key) || !list[key].is_array()) list[key] = Json::array();
  return list;
}

std::string idText(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

FakeResponse changeStop(FakeBackend& b, const FakeRequest& req, bool option) {
  const std::string id = req.params.value("id").toStdString();
  Json& entries = stopList(b)[option ? "options" : "data"];
  const char* idKey = option ? "option_id" : "product_id";
  Json kept = Json::array();
  for (const Json& e : entries)
    if (!e.is_object() || idText(e.value(idKey, Json())) != id) kept.push_back(e);
  if (req.method == "POST") {
    const Json body = req.json();
    const bool soldOut = body.is_object() && body.value("mode", Json()) == "sold_out_today";
    Json entry = {{idKey, id}, {"stock_status", soldOut ? "sold_out_today" : "stopped"}};
    if (soldOut) entry["resume_at"] = "2026-01-02T03:00:00Z";
    kept.push_back(entry);
  }
  entries = kept;
  return FakeResponse::json(200, {{"message", req.method == "POST" ? "Stopped" : "Available again"}});
}

}  // namespace

void installStopListRoutes(FakeBackend& b) {
  b.on("GET", "/api/store/stop-list", [&b](const FakeRequest&) { return FakeResponse::json(200, stopList(b)); });
  for (const QByteArray& method : {QByteArray("POST"), QByteArray("DELETE")}) {
    b.on(method, "/api/store/product/:id/stop", [&b](const FakeRequest& req) { return changeStop(b, req, false); });
    b.on(method, "/api/store/option/:id/stop", [&b](const FakeRequest& req) { return changeStop(b, req, true); });
  }
}

}  // namespace vtest
