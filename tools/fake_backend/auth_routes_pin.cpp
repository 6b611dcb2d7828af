// POS PIN paths of the fake back end.
//
// Per-user seed fields (all optional): "pin" (the POS PIN; absent = not set),
// "pos_pin_must_change", "phone", "pos_pin_account_locked", and the counters
// the routes keep: "pos_pin_failures", "pos_pin_cooldown_until" (epoch s).
// Three wrong PINs in a row start a 60 s cool-down (429 "pos_pin_cooldown");
// ten lock the PIN account (423). The WhatsApp reset code is "123456".
#include <QDateTime>
#include <QRegularExpression>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

// The cool-down returns at each multiple of this number, not just once: wrong tries 3, 6 and 9
// start one, and try 10 locks.
constexpr int kCooldownAfter = 3;
constexpr int kLockAfter = 10;
constexpr int kCooldownSecs = 60;

// Lets ids match whether they are numbers or strings: 7 and "7" both read as "7", and null reads
// as empty text.
std::string authRoutesPinText(const Json& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Extra fields such as "retry_after" go to the top level of the body, beside "code" and "message".
FakeResponse refuse(int status, const std::string& code, const std::string& message, Json extra = Json::object())
{
  Json body = {{"code", code}, {"message", message}};
  for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
  return FakeResponse::json(status, body);
}

// Must accept the same tokens that the sign-in routes hand out, since the form is spelled out
// again here. The pointer leads into the live seed, which is how PIN changes and counters last
// between requests.
Json* userFor(FakeBackend& b, const FakeRequest& req)
{
  const QByteArray auth = req.header("Authorization");
  if (!auth.startsWith("Bearer ")) return nullptr;
  const std::string token = auth.mid(7).toStdString();
  for (auto& u : b.seed()["users"])
    if ("demo-token-" + authRoutesPinText(u["id"]) == token || (u.contains("issued_token") && authRoutesPinText(u["issued_token"]) == token))
      return &u;
  return nullptr;
}

FakeResponse unauthenticated() { return refuse(401, "unauthenticated", "Unauthenticated."); }

// The PIN must arrive as a string: the number 1234 is refused, and "0042" keeps its leading zeros.
bool fourDigits(const Json& v)
{
  static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
  return v.is_string() && re.match(QString::fromStdString(v.get<std::string>())).hasMatch();
}

// Reads four characters by index, so call it only after fourDigits has passed. Equal steps of -1,
// 0 or 1 are too easy: "1234" steps by 1, "7777" by 0 and "4321" by -1. "2468" steps by 2 and is
// accepted.
bool trivial(const std::string& p)
{
  const int d1 = p[1] - p[0], d2 = p[2] - p[1], d3 = p[3] - p[2];
  return d1 == d2 && d2 == d3 && d1 >= -1 && d1 <= 1;
}

bool hasPin(const Json& u) { return u.contains("pin") && u["pin"].is_string() && !u["pin"].get<std::string>().empty(); }

// A PIN check with the server's counters; nothing when it matched.
std::optional<FakeResponse> checkPin(Json& u, const Json& pin)
{
  // The lock and the cool-down are tested before the PIN, so even the right one is refused while
  // either holds, and tries made during a cool-down are not counted.
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  if (u.value("pos_pin_account_locked", false))
    return refuse(423, "pos_pin_account_locked", "The PIN is locked.");
  const qint64 until = u.value("pos_pin_cooldown_until", qint64(0));
  if (until > now) return refuse(429, "pos_pin_cooldown", "Wait.", {{"retry_after", until - now}});
  // Reads the stored PIN as a string and would throw on another type, so the caller must have
  // checked hasPin first.
  if (pin.is_string() && pin.get<std::string>() == u["pin"].get<std::string>()) {
    u["pos_pin_failures"] = 0;
    return std::nullopt;
  }
  // The count is not reset by a cool-down, only by a right PIN or a new one; otherwise it could
  // never reach the lock at ten.
  const int failures = u.value("pos_pin_failures", 0) + 1;
  u["pos_pin_failures"] = failures;
  if (failures >= kLockAfter) {
    u["pos_pin_account_locked"] = true;
    return refuse(423, "pos_pin_account_locked", "The PIN is locked.");
  }
  if (failures % kCooldownAfter == 0) {
    u["pos_pin_cooldown_until"] = now + kCooldownSecs;
    return refuse(429, "pos_pin_cooldown", "Too many tries.", {{"retry_after", kCooldownSecs}});
  }
  // Tries left before the next cool-down, not before the lock: after 4 failures, 4 % 3 is 1, so 2
  // are left.
  return refuse(401, "invalid_pos_pin", "Wrong PIN.", {{"attempts_left", kCooldownAfter - failures % kCooldownAfter}});
}

// The checks shared by the resets; nothing when the new PIN is acceptable.
std::optional<FakeResponse> checkNewPin(const Json& body)
{
  // The format comes first because the later checks rely on it: trivial() needs a string of four
  // characters.
  if (!body.is_object() || !fourDigits(body.value("pin", Json()))) return refuse(422, "invalid_pin_format", "4 digits.");
  if (body.value("pin_confirmation", Json()) != body["pin"]) return refuse(422, "pin_mismatch", "PINs differ.");
  if (trivial(body["pin"].get<std::string>())) return refuse(422, "pin_too_easy", "This PIN is too easy to guess.");
  return std::nullopt;
}

// Clears the counters together with the old PIN, so any route that ends here also lifts a
// cool-down and a PIN lock.
void setNewPin(Json& u, const Json& pin)
{
  u["pin"] = pin;
  u["pos_pin_must_change"] = false;
  u["pos_pin_failures"] = 0;
  u.erase("pos_pin_cooldown_until");
  u.erase("pos_pin_account_locked");
}

}  // namespace

void installPinRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;

  b.on("GET", "/api/auth/user/pos-pin/status", [be](const FakeRequest& req) {
    Json* u = userFor(*be, req);
    if (!u) return unauthenticated();
    return FakeResponse::json(200, {{"data", {{"pos_pin_set", hasPin(*u)},
                                              {"pos_pin_must_change", u->value("pos_pin_must_change", false)}}}});
  });

  b.on("POST", "/api/auth/user/pos-pin/verify", [be](const FakeRequest& req) {
    Json* u = userFor(*be, req);
    if (!u) return unauthenticated();
    const Json body = req.json();
    // A malformed request is refused before checkPin and so does not use up a try.
    if (!body.is_object() || !fourDigits(body.value("pin", Json())) || !body.value("device_id", Json()).is_string())
      return refuse(422, "validation_failed", "pin and device_id are required.");
    // Has to come before checkPin, which takes the stored PIN to be a string.
    if (!hasPin(*u)) return refuse(404, "pos_pin_not_set", "No PIN set.");
    if (auto refused = checkPin(*u, body["pin"])) return *refused;
    return FakeResponse::json(200, {{"ok", true}});
  });

  b.on("POST", "/api/auth/user/pos-pin", [be](const FakeRequest& req) {
    Json* u = userFor(*be, req);
    if (!u) return unauthenticated();
    const Json body = req.json();
    if (auto problem = checkNewPin(body)) return *problem;
    // Only replacing a PIN needs the current PIN or the account password; a user without one sets
    // the first with the token alone.
    if (hasPin(*u)) {
      const bool currentOk = body.contains("current_pin") && body["current_pin"] == (*u)["pin"];
      const bool passwordOk = body.contains("password") && u->contains("password") && body["password"] == (*u)["password"];
      if (!currentOk && !passwordOk) {
        // When both were sent and both are wrong, the password error is the one reported.
        if (body.contains("password")) return refuse(422, "invalid_password", "Wrong password.");
        return refuse(422, "invalid_current_pin", "Wrong current PIN.");
      }
      // Asked only here, after the proof has passed; the two reset routes let the old PIN be
      // chosen again.
      if (body["pin"] == (*u)["pin"]) return refuse(422, "pin_same_as_old", "Choose a different PIN.");
    }
    setNewPin(*u, body["pin"]);
    return FakeResponse::json(200, {{"message", "PIN saved."}});
  });

  b.on("POST", "/api/auth/user/pos-pin/reset/request", [be](const FakeRequest& req) {
    Json* u = userFor(*be, req);
    if (!u) return unauthenticated();
    const Json body = req.json();
    if (!body.is_object() || body.value("channel", Json()) != "whatsapp")
      return refuse(422, "validation_failed", "channel must be whatsapp.");
    const std::string phone = authRoutesPinText(u->value("phone", Json()));
    // Also keeps the substr below in range, as it needs at least two characters.
    if (phone.size() < 4) return refuse(422, "no_phone", "No phone on the account.");
    return FakeResponse::json(200, {{"destination_hint", "*******" + phone.substr(phone.size() - 2)}});
  });

  b.on("POST", "/api/auth/user/pos-pin/reset/confirm", [be](const FakeRequest& req) {
    Json* u = userFor(*be, req);
    if (!u) return unauthenticated();
    const Json body = req.json();
    // Compared as JSON, so the code must be a string; the number 123456 is refused.
    if (!body.is_object() || body.value("code", Json()) != "123456")
      return refuse(422, "invalid_code", "Invalid code.", {{"attempts_left", 4}});
    if (auto problem = checkNewPin(body)) return *problem;
    setNewPin(*u, body["pin"]);
    return FakeResponse::json(200, {{"message", "PIN reset."}});
  });

  b.on("GET", "/api/store/users/approvers", [be](const FakeRequest& req) {
    Json* u = userFor(*be, req);
    if (!u) return unauthenticated();
    Json list = Json::array();
    for (const auto& other : be->seed()["users"]) {
      // A missing "store_id" reads as null on both sides, so users without one count as being in
      // the same store. The caller is listed too when they qualify, though the manager reset
      // refuses them as their own approver.
      if (other.value("store_id", Json()) != u->value("store_id", Json())) continue;
      if (other.value("type", "") != "owner" && !other.value("can_manage_security", false)) continue;
      list.push_back({{"id", other["id"]}, {"name", other.value("name", "")}, {"name_ar", other.value("name_ar", "")},
                      {"name_en", other.value("name", "")}});
    }
    return FakeResponse::json(200, {{"data", list}});
  });

  b.on("POST", "/api/auth/user/pos-pin/reset/manager", [be](const FakeRequest& req) {
    Json* u = userFor(*be, req);
    if (!u) return unauthenticated();
    const Json body = req.json();
    if (!body.is_object()) return refuse(422, "validation_failed", "Body required.");
    if (authRoutesPinText(body.value("approver_id", Json())) == authRoutesPinText((*u)["id"]))
      return refuse(422, "approver_is_self", "You cannot approve your own reset.");
    Json* approver = nullptr;
    for (auto& other : be->seed()["users"])
      if (authRoutesPinText(other["id"]) == authRoutesPinText(body.value("approver_id", Json()))) approver = &other;
    // Applies the same owner or "can_manage_security" test as the approvers list; keep the two
    // alike, or the list will offer people who are refused here.
    if (!approver || (approver->value("type", "") != "owner" && !approver->value("can_manage_security", false)))
      return refuse(403, "approver_not_authorized", "This manager may not approve resets.");
    // The approver's "supervisor_pin" is used when the seed has it, otherwise their POS PIN. The
    // is_string test matters when neither is set: a request without "supervisor_pin" would then
    // compare null with null and pass.
    const Json expected = approver->contains("supervisor_pin") ? (*approver)["supervisor_pin"] : approver->value("pin", Json());
    if (!expected.is_string() || body.value("supervisor_pin", Json()) != expected)
      return refuse(422, "invalid_supervisor_pin", "The manager PIN is wrong.");
    if (auto problem = checkNewPin(body)) return *problem;
    setNewPin(*u, body["pin"]);
    return FakeResponse::json(200, {{"message", "PIN reset."}});
  });
}

}  // namespace vtest
