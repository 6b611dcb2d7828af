#pragma once
// The printer settings of the fake back end: GET "/api/store/printer-settings"
// (401 without a bearer token) answers {"data": the seed's "printer_settings"}.
// The default settings carry a receipt template, "receipt_version" "1", no
// profiles and no locks. PUT writes the body's "profiles" (at most 20,
// else 422) and "default_profile_id" into the seed and answers the settings.
//
// Seed knob "printer_settings_behaviour" (a test switch, also set with
// setPrinterSettingsBehaviour):
//   "ok"          the answer above (the default);
//   "bare"        the settings object as the whole body, without "data";
//   "not_object"  200 with a JSON list as the body;
//   "error"       500 {"message": "printer settings unavailable"} (GET and PUT);
//   "denied"      PUT answers 403;
//   "no_answer"   the request is held without an answer.
#include <QtCore/QString>

namespace vtest {

class FakeBackend;

void installPrinterSettingsRoutes(FakeBackend& backend);
void setPrinterSettingsBehaviour(FakeBackend& backend, const QString& behaviour);

}  // namespace vtest
