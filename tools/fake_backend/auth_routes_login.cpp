// Sign-in paths of the fake back end.
//
// Seed knobs a test may set (all optional):
//   users[i]."must_change_password": true   -> 403 password_must_change (+ access_token)
//   users[i]."pos_pin_must_change": true    -> the sign-in reply says so
//   "devices": {"<device_id>": "pending"|"denied"} -> device refusals
//   users[i]."phone": the mobile for the WhatsApp-code sign-in (code "123456")
// Five wrong passwords or PINs in a row lock the account for 15 minutes (423).
#include <QDateTime>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

// Turns ids and optional fields into text that can be compared: the number 7 and the string "7"
// both give "7", and null, which stands for an absent field at most call sites, gives empty text.
std::string str(const Json& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// The extra fields land beside "code" and "message" at the top level of the body. They are written
// last, so an extra with one of those two names would replace it.
FakeResponse error(int status, const std::string& code, const std::string& message, Json extra = Json::object())
{
  Json body = {{"code", code}, {"message", message}};
  for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
  return FakeResponse::json(status, body);
}

// The token is derived from the id and stored nowhere: user 7 has "demo-token-7". The PIN routes
// build the same text on their own in userFor, so a change of form must be made in both places or
// signed-in users get 401 there.
std::string tokenFor(const Json& user) { return "demo-token-" + str(user["id"]); }

}  // namespace

// Returns a pointer into the live seed, so what a route writes through it is seen by later
// requests. Use it within the request: adding or removing users can move the array's elements and
// leave it dangling.
nlohmann::ordered_json* userByToken(FakeBackend& b, const FakeRequest& req)
{
  const QByteArray auth = req.header("Authorization");
  if (!auth.startsWith("Bearer ")) return nullptr;
  // The prefix "Bearer ", with its space, is 7 characters; the rest must equal the derived token
  // or the user's "issued_token". A "pending-" token matches neither form and is accepted by the
  // password change alone.
  const std::string token = auth.mid(7).toStdString();
  for (auto& u : b.seed()["users"])
    if (tokenFor(u) == token || (u.contains("issued_token") && str(u["issued_token"]) == token)) return &u;
  return nullptr;
}

namespace {

// The outer loop runs over the seed's branches, so the answer keeps their order and not that of
// the user's "branch_ids", and an id without a seed branch drops out. Ids are compared as JSON
// values here, so the number 3 does not match the string "3".
Json branchesOf(FakeBackend& b, const Json& user)
{
  Json list = Json::array();
  for (const auto& br : b.seed()["branches"]) {
    for (const auto& id : user.value("branch_ids", Json::array()))
      if (id == br["id"]) {
        Json branch = {{"id", br["id"]},
                       {"name", br.value("name", "")},
                       {"name_en", br.value("name", "")},
                       {"name_ar", br.value("name_ar", "")},
                       {"address", br.value("address", "")}};
        // What a receipt's header prints of its branch, when the seed has it.
        for (const char* key : {"phone", "commercial_registration_number"})
          if (br.contains(key)) branch[key] = br[key];
        list.push_back(std::move(branch));
      }
  }
  return list;
}

}  // namespace

// Renames on the way out: the seed's "name" becomes "name_en", and the store's "store_code"
// becomes "pos_code". The "store" object is filled from the seed's store even when the user's own
// "store_id" is null.
Json signedInUser(FakeBackend& b, const Json& user)
{
  const Json& store = b.seed()["store"];
  Json u = {{"id", user["id"]},
            {"name_en", user.value("name", "")},
            {"name_ar", user.value("name_ar", "")},
            {"email", user.value("email", "")},
            // A user the seed books to no store ("store_id": null) signs in without one.
            {"store_id", user.contains("store_id") && user["store_id"].is_null() ? Json() : store["id"]},
            {"is_onboarding_completed", true},
            {"permission_names", user.value("permission_names", Json::array())},
            {"is_store_owner", user.value("type", "") == "owner"},
            {"store",
             {{"id", store["id"]},
              {"name", store.value("name", "")},
              {"pos_code", store.value("store_code", "")},
              {"currency", store.value("currency", "")},
              {"require_open_shift", store.value("require_open_shift", false)}}}};
  // These two are left out when the seed user lacks them, not sent as null, so a reader must test
  // for the key.
  if (user.contains("branch_id")) u["branch_id"] = user["branch_id"];
  if (user.contains("role")) u["role"] = user["role"];
  // The rest of the store the real sign-in answers, when the seed's store
  // has it: its names, address and phone (a receipt's header), its VAT as a
  // fraction (which the till prices with until it has read the tax rules),
  // its VAT registration number, country and e-invoicing (the e-invoice QR
  // of a Saudi store's receipts), its kind of business and the modules it
  // does without, its scanner and catalog settings, and whether a pharmacy
  // asks its cashiers to confirm a prescription-only medicine's
  // prescription.
  for (const char* key : {"name_ar", "name_en", "address", "phone", "logo", "vat", "tax_registration_number", "country",
                          "zatca_phase2_enabled", "business_vertical", "disabled_modules", "scanner_config", "catalog_profile",
                          "rx_soft_confirm"})
    if (store.contains(key)) u["store"][key] = store[key];
  return u;
}

namespace {

// The email, employee and phone sign-ins all answer with this body, so a field added here reaches
// all three. "pos_pin_must_change" appears only when it is true; "expires_in" is in seconds, 86400
// being 24 hours.
Json signInReply(FakeBackend& b, const Json& user)
{
  Json reply = {{"access_token", tokenFor(user)}, {"token_type", "Bearer"}, {"expires_in", 86400}, {"user", signedInUser(b, user)},
                {"branches", branchesOf(b, user)}};
  if (user.value("pos_pin_must_change", false)) reply["pos_pin_must_change"] = true;
  return reply;
}

// Shared checks of both sign-ins, after the credentials were matched.
std::optional<FakeResponse> deviceAndAccountChecks(FakeBackend& b, Json& user, const Json& body, bool credentialsOk)
{
  // The order decides the answer: a running lock refuses even the right password, then the
  // credentials are judged, then the device, and last the forced password change. Device and
  // password-change refusals therefore reach only a caller whose credentials matched.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  if (user.contains("locked_until")) {
    const QDateTime until = QDateTime::fromString(QString::fromStdString(str(user["locked_until"])), Qt::ISODate);
    if (until.isValid() && until > now)
      return error(423, "account_locked", "Account locked", {{"locked_until", str(user["locked_until"])}});
    // Reached when the lock has run out or its time cannot be parsed. The count must restart with
    // it: left at 5, the next wrong try would make 6 and lock the account again at once.
    user.erase("locked_until");
    user["failed_attempts"] = 0;
  }
  if (!credentialsOk) {
    // The user is a reference into the seed, so the count lasts between requests. With 4 stored,
    // this try makes 5 and locks; with 3 stored it makes 4 and answers a plain 401.
    const int failed = user.value("failed_attempts", 0) + 1;
    user["failed_attempts"] = failed;
    if (failed >= 5) {
      // The lock ends 900 seconds from now, kept as ISO text in UTC, the format the check above
      // parses back on the next request.
      const std::string until = now.addSecs(15 * 60).toString(Qt::ISODate).toStdString();
      user["locked_until"] = until;
      return error(423, "account_locked", "Account locked", {{"locked_until", until}});
    }
    return error(401, "invalid_credentials", "Invalid credentials");
  }
  // The streak is cleared as soon as the credentials match, before the device is looked at, so a
  // device refusal below still resets it.
  user["failed_attempts"] = 0;
  const std::string device = str(body.value("device_id", Json()));
  // The conditional yields a temporary copy, which the const reference keeps alive to the end of
  // the function. A seed without "devices", or a device not listed in it, passes.
  const Json& devices = b.seed().contains("devices") ? b.seed()["devices"] : Json::object();
  if (devices.is_object() && devices.contains(device)) {
    const std::string st = str(devices[device]);
    if (st == "pending") return error(403, "device_pending", "Device waiting for approval");
    if (st == "denied")
      return error(403, "device_not_authorized", "Device denied", {{"device_status", "denied"}});
    // A third device state beside "pending" and "denied". It shares status 423 with the account
    // lock, so a client has to read "code" to tell them apart.
    if (st == "conflict") return error(423, "device_conflict", "Account bound to another device");
  }
  // The token handed out here, such as "pending-demo-token-7", is not found by userByToken; the
  // password change route takes it and answers with the ordinary one.
  if (user.value("must_change_password", false))
    return error(403, "password_must_change", "Password must change", {{"access_token", "pending-" + tokenFor(user)}});
  return std::nullopt;
}

// True when the body cannot be used: not an object, or a named key absent, not a string or empty.
// "device_id" is held to less, as it must be a string but may be empty.
bool missing(const Json& body, std::initializer_list<const char*> keys)
{
  if (!body.is_object()) return true;
  for (const char* k : keys)
    if (!body.contains(k) || !body[k].is_string() || body[k].get<std::string>().empty()) return true;
  return !body.contains("device_id") || !body["device_id"].is_string();
}

// Needs 10 bytes or more and all four kinds of character. Whatever is not an ASCII letter or digit
// counts as a symbol, including a space and each byte of an Arabic letter. "Abcdefgh1!" passes
// with exactly 10; "Abcdefghi1" has the length but no symbol.
bool strongPassword(const std::string& p)
{
  bool up = false, low = false, dig = false, sym = false;
  for (unsigned char c : p) {
    if (c >= 'A' && c <= 'Z') up = true;
    else if (c >= 'a' && c <= 'z') low = true;
    else if (c >= '0' && c <= '9') dig = true;
    else sym = true;
  }
  return p.size() >= 10 && up && low && dig && sym;
}

}  // namespace

void installLoginRoutes(FakeBackend& b)
{
  // The handlers copy this pointer and run long after this function has returned, so the back end
  // must outlive them.
  FakeBackend* be = &b;

  b.on("POST", "/api/auth/user/login", [be](const FakeRequest& req) {
    const Json body = req.json();
    // A malformed body is refused before any user is looked up, so it does not count towards the
    // lock.
    if (missing(body, {"email", "password"})) return error(422, "validation_failed", "The given data was invalid.");
    const std::string email = str(body["email"]);
    for (auto& u : be->seed()["users"]) {
      // Employees are passed over, so an employee's email ends in the 404 below. The email must
      // match exactly, letter case included.
      if (u.value("type", "") == "employee" || str(u.value("email", Json())) != email) continue;
      // A wrong password is handed on as false instead of being refused here, so that the lock is
      // checked first and the failure counted. A user without a password reads as empty text,
      // which cannot match because missing() has refused an empty one.
      if (auto refusal = deviceAndAccountChecks(*be, u, body, str(u["password"]) == str(body["password"])))
        return *refusal;
      return FakeResponse::json(200, signInReply(*be, u));
    }
    return error(404, "account_not_found", "No account for this email");
  });

  b.on("POST", "/api/auth/user/employee-login", [be](const FakeRequest& req) {
    const Json body = req.json();
    if (missing(body, {"store_code", "employee_code", "pin"})) return error(422, "validation_failed", "The given data was invalid.");
    for (auto& u : be->seed()["users"]) {
      // Store code and employee number must both match. An unknown pair gets the same 401 as a
      // wrong PIN, but with no user found there is no count to raise.
      if (str(u.value("store_code", Json())) != str(body["store_code"]) ||
          str(u.value("employee_number", Json())) != str(body["employee_code"]))
        continue;
      // Failures here go into "failed_attempts", shared with the password sign-in. The PIN routes
      // count theirs apart, in "pos_pin_failures", so neither lock sets off the other.
      if (auto refusal = deviceAndAccountChecks(*be, u, body, str(u["pin"]) == str(body["pin"]))) return *refusal;
      return FakeResponse::json(200, signInReply(*be, u));
    }
    return error(401, "invalid_credentials", "Invalid credentials");
  });

  // A known token is renewed as itself: the demo tokens never expire, and a
  // refreshed request must still find its user.
  b.on("POST", "/api/auth/user/refresh", [be](const FakeRequest& req) {
    Json* user = userByToken(*be, req);
    if (!user) return error(401, "token_invalid", "Unauthenticated.");
    // The token is sent back as it came, which also keeps an "issued_token" working. Cutting 7
    // characters is sound because userByToken finds a user only behind the "Bearer " prefix.
    const QByteArray token = req.header("Authorization").mid(7);
    return FakeResponse::json(200, {{"access_token", token.toStdString()}, {"token_type", "bearer"}});
  });

  b.on("POST", "/api/auth/user/select-branch", [be](const FakeRequest& req) {
    Json* user = userByToken(*be, req);
    if (!user) return error(401, "unauthenticated", "Unauthenticated.");
    const Json body = req.json();
    if (!body.is_object() || !body.contains("branch_id")) return error(422, "validation_failed", "branch_id is required");
    // Compared as text, so "3" finds the number 3; the reply carries the id in the seed's own
    // type. The choice is not stored in the seed.
    const std::string wanted = str(body["branch_id"]);
    for (const auto& id : user->value("branch_ids", Json::array()))
      if (str(id) == wanted) return FakeResponse::json(200, {{"branch_id", id}});
    return error(403, "branch_not_allowed", "This branch is not available to you.");
  });

  // Employee sign-in by a WhatsApp code sent to the mobile on file
  // (users[i]."phone"); the code is "123456". Seed "phone_channel_unavailable":
  // true answers 503.
  b.on("POST", "/api/auth/user/phone/request-otp", [be](const FakeRequest& req) {
    const Json body = req.json();
    // value() throws on a body that is not an object, so such a body gives an empty phone. The
    // length test below then refuses it before "channel" is read from the same body.
    const std::string phone = body.is_object() ? str(body.value("phone", Json())) : std::string();
    if (phone.size() < 6 || phone.find_first_not_of("+0123456789") != std::string::npos ||
        str(body.value("channel", Json())) != "whatsapp")
      return error(422, "invalid_phone", "A valid mobile number is required.");
    // Tested after the number, so a malformed one gets 422 even while the channel is down.
    if (be->seed().value("phone_channel_unavailable", false))
      return error(503, "phone_channel_unavailable", "WhatsApp codes are not available now.");
    // Known and unknown numbers get the same answer, so numbers cannot be probed.
    return FakeResponse::json(200, {{"destination_hint", "*******" + phone.substr(phone.size() - 2)}});
  });

  b.on("POST", "/api/auth/user/phone/verify-otp", [be](const FakeRequest& req) {
    const Json body = req.json();
    if (!body.is_object() || !body.contains("phone") || !body.contains("code") || !body.contains("device_id"))
      return error(422, "validation_failed", "phone, code and device_id are required");
    for (auto& u : be->seed()["users"]) {
      if (str(u.value("phone", Json())) != str(body["phone"])) continue;
      // A wrong code returns before the shared checks, so it does not add to "failed_attempts";
      // "attempts_left" is a fixed 4 and does not count down.
      if (str(body["code"]) != "123456") return error(422, "invalid_code", "Invalid code", {{"attempts_left", 4}});
      // The code stands in for the password, hence true; a lock, a refused device or a forced
      // password change still stops the sign-in.
      if (auto refusal = deviceAndAccountChecks(*be, u, body, true)) return *refusal;
      return FakeResponse::json(200, signInReply(*be, u));
    }
    return error(422, "invalid_code", "Invalid code");
  });

  b.on("POST", "/api/auth/user/forgot-password", [be](const FakeRequest& req) {
    const Json body = req.json();
    if (!body.is_object() || (!body.contains("email") && !body.contains("phone")))
      return error(422, "validation_failed", "email or phone is required");
    (void)be;
    // The seed is not consulted, so known and unknown accounts get the same answer.
    return FakeResponse::json(200, {{"message", "If the account exists, a code was sent."}, {"resend_after", 60}});
  });

  b.on("POST", "/api/auth/user/reset-password", [be](const FakeRequest& req) {
    const Json body = req.json();
    if (!body.is_object() || !body.contains("token")) return error(422, "validation_failed", "token is required");
    if (str(body["token"]) != "123456") return error(422, "invalid_code", "Invalid code", {{"attempts_left", 4}});
    const std::string pw = str(body.value("password", Json()));
    if (!strongPassword(pw)) return error(422, "validation_failed", "The password must contain an uppercase letter.");
    for (auto& u : be->seed()["users"]) {
      if (body.contains("email") && str(u.value("email", Json())) == str(body["email"])) {
        u["password"] = pw;
        // Without this the next sign-in would still be refused with "password_must_change",
        // although the password is new.
        u.erase("must_change_password");
        return FakeResponse::json(200, {{"data", {{"user", {{"email", u["email"]}}}}}});
      }
    }
    return FakeResponse::json(200, {{"message", "Password reset."}});
  });

  b.on("POST", "/api/auth/user/password/change", [be](const FakeRequest& req) {
    const QByteArray auth = req.header("Authorization");
    Json* user = nullptr;
    // Does its own lookup because it must also take the "pending-" token from a refused sign-in,
    // the only one a user with a forced change has been given.
    for (auto& u : be->seed()["users"])
      if (auth == QByteArray("Bearer ") + QByteArray::fromStdString(tokenFor(u)) ||
          auth == QByteArray("Bearer pending-") + QByteArray::fromStdString(tokenFor(u)))
        user = &u;
    if (!user) return error(401, "unauthenticated", "Unauthenticated.");
    const Json body = req.json();
    if (!body.is_object()) return error(422, "validation_failed", "The given data was invalid.");
    if (str(body.value("current_password", Json())) != str(user->value("password", Json())))
      return error(422, "validation_failed", "The current password is incorrect.");
    const std::string next = str(body.value("new_password", Json()));
    // This refusal and the next carry "errors" keyed by field and no "code", unlike those made by
    // error(), so a client must handle both shapes.
    if (next != str(body.value("new_password_confirmation", Json())))
      return FakeResponse::json(422, {{"message", "The given data was invalid."},
                                      {"errors", {{"new_password", {"The new password confirmation does not match."}}}}});
    if (!strongPassword(next))
      return FakeResponse::json(422, {{"message", "The given data was invalid."},
                                      {"errors", {{"new_password", {"The new password must contain a symbol."}}}}});
    (*user)["password"] = next;
    user->erase("must_change_password");
    // The token depends on the id alone, so the new password does not change it; a caller who came
    // with a "pending-" token gets the ordinary one here.
    return FakeResponse::json(200, {{"message", "Password changed."}, {"access_token", tokenFor(*user)}});
  });
}

void installAuthRoutes(FakeBackend& backend)
{
  installLoginRoutes(backend);
  installPinRoutes(backend);
}

}  // namespace vtest
