/*
 * Registers the update check, whose handler reads the seed again on each request, so a seed
 * changed between two requests changes the next answer.
 */
#include "app_update_routes.h"

#include <string>

#include "fake_backend.h"

namespace vtest {
namespace {

using UpdateJson = nlohmann::ordered_json;

FakeResponse updateAnswer(FakeBackend& b, const FakeRequest& req)
{
  const UpdateJson& seed = b.seed();
  // A forced status comes before everything else, so "app_update" is not read then; a value that
  // is not an integer is ignored.
  if (seed.contains("app_update_http_status") && seed["app_update_http_status"].is_number_integer())
    return FakeResponse::json(seed["app_update_http_status"].get<int>(), {{"message", "Update check unavailable"}});
  const UpdateJson update = seed.contains("app_update") && seed["app_update"].is_object() ? seed["app_update"]
                                                                                         : UpdateJson::object();
  const std::string asked = req.query.queryItemValue(QStringLiteral("version")).toStdString();
  // With no "latest_version" the asked version stands in for it, so a seed without "app_update"
  // answers "up_to_date".
  const std::string latest = update.value("latest_version", asked);
  UpdateJson body = UpdateJson::object();
  std::string status = update.value("status", latest == asked ? "up_to_date" : "store_update");
  body["status"] = status;
  if (update.contains("update_url")) body["update_url"] = update["update_url"];
  if (status == "up_to_date") {
    body["message_en"] = "Velmora POS " + latest + " is the latest version";
    body["message_ar"] = "نسخة فيلمورا " + latest + " هي أحدث نسخة";
  } else {
    body["message_en"] = "Velmora POS " + latest + " is ready to install";
    body["message_ar"] = "نسخة فيلمورا " + latest + " جاهزة للتثبيت";
  }
  return FakeResponse::json(200, body);
}

}  // namespace

void installAppUpdateRoutes(FakeBackend& backend)
{
  FakeBackend& b = backend;
  // Capturing the reference captures the back end itself, not the local name, so the handler
  // outlives this call; the back end must outlive its routes.
  b.on("GET", "/api/home/app-update", [&b](const FakeRequest& req) { return updateAnswer(b, req); });
}

}  // namespace vtest
