/*
 * Serves the printer settings straight out of the backend's seed, the one store both handlers
 * share. Installing puts default settings there when a test has not seeded its own; a GET reads
 * them and a PUT changes two of their keys, so a later GET shows what was written. Both handlers
 * check the bearer token first and then read the behaviour knob afresh, so a test can switch it
 * between two requests.
 */
#include "printer_settings_routes.h"

#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kPrinterSettingsHoldMs = 10 * 60 * 1000;

Json defaultPrinterSettings()
{
  return Json{{"receipt", {{"schema", 2}, {"copies", 1}, {"paper_size", "mm80"}, {"qr_mode", "none"}}},
              {"receipt_version", "1"},
              {"profiles", Json::array()},
              {"default_profile_id", nullptr},
              {"branding", {{"printed", true}}},
              {"locks", Json::array()}};
}

}  // namespace

void setPrinterSettingsBehaviour(FakeBackend& backend, const QString& behaviour)
{
  backend.seed()["printer_settings_behaviour"] = behaviour.toStdString();
}

void installPrinterSettingsRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  // The GET handler looks this key up through a const reference, which cannot add it, so it has to
  // exist before a request comes.
  if (!b.seed().contains("printer_settings")) b.seed()["printer_settings"] = defaultPrinterSettings();
  b.on("GET", "/api/store/printer-settings", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    const Json& seed = be->seed();
    const std::string behaviour = seed.value("printer_settings_behaviour", std::string("ok"));
    if (behaviour == "error") return FakeResponse::json(500, {{"message", "printer settings unavailable"}});
    if (behaviour == "not_object") return FakeResponse::json(200, Json::array({"not", "an", "object"}));
    if (behaviour == "no_answer") {
      FakeResponse held = FakeResponse::raw(200, {});
      held.delayMs = kPrinterSettingsHoldMs;
      held.dropWithoutResponse = true;
      return held;
    }
    const Json& settings = seed["printer_settings"];
    if (behaviour == "bare") return FakeResponse::json(200, settings);
    return FakeResponse::json(200, {{"data", settings}});
  });
  b.on("PUT", "/api/store/printer-settings", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    Json& seed = be->seed();
    const std::string behaviour = seed.value("printer_settings_behaviour", std::string("ok"));
    if (behaviour == "error") return FakeResponse::json(500, {{"message", "printer settings unavailable"}});
    // The PUT knows just two of the knob's values; with "no_answer" or "bare" it stores and
    // answers as usual.
    if (behaviour == "denied") return FakeResponse::json(403, {{"message", "This action is unauthorized."}});
    const Json body = req.json();
    if (!body.is_object() || !body.contains("profiles") || !body["profiles"].is_array())
      return FakeResponse::json(422, {{"message", "profiles must be a list"}});
    // A list of 20 passes and one of 21 is refused, before anything is stored.
    if (body["profiles"].size() > 20) return FakeResponse::json(422, {{"message", "too many printers"}});
    Json& settings = seed["printer_settings"];
    settings["profiles"] = body["profiles"];
    // A body without this key stores null, so leaving it out clears the default profile.
    settings["default_profile_id"] = body.value("default_profile_id", Json());
    return FakeResponse::json(200, {{"data", settings}});
  });
}

}  // namespace vtest
