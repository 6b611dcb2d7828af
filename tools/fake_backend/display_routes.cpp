#include "display_routes.h"

#include "fake_backend.h"

namespace vtest {

namespace {

using DisplayJson = nlohmann::ordered_json;

FakeResponse displayUnauthenticated()
{
  return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
}

std::string displayIdText(const DisplayJson& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

void installDisplayRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  if (!b.seed().contains("displays")) b.seed()["displays"] = DisplayJson::array();
  b.on("GET", "/api/store/displays", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer ")) return displayUnauthenticated();
    const QString branch = req.query.queryItemValue(QStringLiteral("branch_id"));
    DisplayJson out = DisplayJson::array();
    for (const DisplayJson& d : be->seed()["displays"]) {
      const bool mine = !d.is_object() || branch.isEmpty() ||
                        displayIdText(d.value("branch_id", DisplayJson())) == branch.toStdString();
      if (mine) out.push_back(d);
    }
    return FakeResponse::json(200, {{"data", out}});
  });
  b.on("POST", "/api/store/displays/pair-code", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer ")) return displayUnauthenticated();
    DisplayJson& seed = be->seed();
    if (seed.contains("display_pair_refusal")) {
      const DisplayJson& refusal = seed["display_pair_refusal"];
      return FakeResponse::json(refusal.value("status", 500), refusal.value("body", DisplayJson::object()));
    }
    const DisplayJson body = req.json();
    if (!body.is_object() || !body.value("type", DisplayJson()).is_string())
      return FakeResponse::json(422, {{"message", "type is required"}});
    const DisplayJson code = seed.value("display_pair_code", DisplayJson("305182"));
    seed["display_pending_codes"][displayIdText(code)] = {{"type", body["type"]},
                                                          {"branch_id", body.value("branch_id", DisplayJson())}};
    return FakeResponse::json(200, {{"data", {{"code", code}, {"ttl_seconds", seed.value("display_pair_ttl", DisplayJson(600))}}}});
  });
}

bool pairDisplayWithCode(FakeBackend& backend, const QString& code, const QString& name)
{
  DisplayJson& seed = backend.seed();
  DisplayJson& pending = seed["display_pending_codes"];
  const std::string key = code.toStdString();
  if (!pending.is_object() || !pending.contains(key)) return false;
  const DisplayJson claim = pending[key];
  pending.erase(key);
  DisplayJson& displays = seed["displays"];
  const std::string id = "disp-" + std::to_string(displays.size() + 1);
  displays.push_back({{"id", id}, {"type", claim["type"]}, {"name", name.toStdString()}, {"online", true},
                      {"branch_id", claim["branch_id"]}});
  return true;
}

}  // namespace vtest
