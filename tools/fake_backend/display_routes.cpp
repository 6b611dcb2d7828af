/*
 * Registers the store display calls on a FakeBackend and keeps their state in its seed, so a test
 * can steer or read them through the same JSON. A pair-code request files a claim under
 * "display_pending_codes", pairDisplayWithCode turns that claim into an entry of "displays", and
 * the list and push handlers then find it there. The handlers read the seed at each request, so a
 * knob changed between two requests takes effect at the next one.
 */
#include "display_routes.h"

#include <QFile>

#include "fake_backend.h"

namespace vtest {

namespace {

using DisplayJson = nlohmann::ordered_json;

FakeResponse displayUnauthenticated()
{
  return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
}

// Ids and codes may be strings or numbers in the seed, while path and query values are text. Both
// "7" and 7 become 7 here, where dump() alone would leave quotes around the string.
std::string displayIdText(const DisplayJson& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// What a customer display was sent, one JSON line per push, for a person
// watching the demo (the seed's "display_push_log" names the file).
void logDisplayPush(const DisplayJson& seed, const DisplayJson& entry)
{
  const DisplayJson path = seed.value("display_push_log", DisplayJson());
  if (!path.is_string()) return;
  QFile file(QString::fromStdString(path.get<std::string>()));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  file.write(QByteArray::fromStdString(entry.dump() + "\n"));
}

// A display's push: unknown displays are refused 404; a fault queued for
// the display ("display_push_faults": {"<id>": [status, ...]}) answers
// first; every push that is taken is kept in "display_pushes".
FakeResponse pushToDisplay(FakeBackend& b, const FakeRequest& req)
{
  DisplayJson& seed = b.seed();
  const std::string id = req.params.value(QStringLiteral("id")).toStdString();
  // operator[] adds a null member when the knob is absent, hence the is_object() test. An insert
  // into an ordered_json object can move its other members, so this reference is not used after
  // the later seed[...] calls.
  DisplayJson& faults = seed["display_push_faults"];
  if (faults.is_object() && faults.contains(id) && faults[id].is_array() && !faults[id].empty()) {
    // Each fault serves one push: with [503, 429] the first push gets 503, the second 429, and the
    // third is handled normally. An entry that is not an integer counts as 500.
    const int status = faults[id].front().is_number_integer() ? faults[id].front().get<int>() : 500;
    faults[id].erase(faults[id].begin());
    return FakeResponse::json(status, {{"message", "display refused the push"}});
  }
  bool known = false;
  // Only an entry of type "cfd" takes pushes; another type with the same id still answers 404.
  for (const DisplayJson& d : seed["displays"])
    if (d.is_object() && displayIdText(d.value("id", DisplayJson())) == id && d.value("type", DisplayJson()) == "cfd")
      known = true;
  if (!known) return FakeResponse::json(404, {{"code", "not_found"}, {"message", "Display not found"}});
  // A body that does not parse comes back as a discarded value, which is no object, so it ends in
  // the 422 below.
  const DisplayJson body = req.json();
  if (!body.is_object() || !body.value("state", DisplayJson()).is_string())
    return FakeResponse::json(422, {{"message", "state is required"}});
  const DisplayJson entry = {{"display_id", id}, {"document", body}};
  seed["display_pushes"].push_back(entry);
  logDisplayPush(seed, entry);
  return FakeResponse::json(200, {{"data", {{"delivered", true}}}});
}

}  // namespace

void installDisplayRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  // Gives the list a start when the seed has none; displays already in the seed stay.
  if (!b.seed().contains("displays")) b.seed()["displays"] = DisplayJson::array();
  b.on("GET", "/api/store/displays", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer ")) return displayUnauthenticated();
    // This knob replaces the whole answer, with no filter and no "data" wrapper added.
    if (be->seed().contains("display_list_answer")) return FakeResponse::json(200, be->seed()["display_list_answer"]);
    QString branch = req.query.queryItemValue(QStringLiteral("branch_id"));
    // The query wins over the header; with neither, branch stays empty and every branch is listed.
    if (branch.isEmpty()) branch = QString::fromUtf8(req.header("X-Branch-Id"));
    const std::string type = req.query.queryItemValue(QStringLiteral("type")).toStdString();
    DisplayJson out = DisplayJson::array();
    for (const DisplayJson& d : be->seed()["displays"]) {
      // Entries that are not objects pass both filters, and the test also keeps value() from
      // throwing on them.
      const bool mine = !d.is_object() || branch.isEmpty() ||
                        displayIdText(d.value("branch_id", DisplayJson())) == branch.toStdString();
      const bool kind = type.empty() || !d.is_object() || d.value("type", DisplayJson()) == type;
      if (mine && kind) out.push_back(d);
    }
    return FakeResponse::json(200, {{"data", out}});
  });
  b.on("POST", "/api/store/displays/:id/cfd", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer ")) return displayUnauthenticated();
    return pushToDisplay(*be, req);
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
    // Asking again while the same code is pending overwrites the earlier claim, so the last type
    // and branch count.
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
  // Copied before the erase, which destroys the original. Erasing makes a code good for one
  // pairing: a second try with it returns false.
  const DisplayJson claim = pending[key];
  pending.erase(key);
  DisplayJson& displays = seed["displays"];
  const std::string id = "disp-" + std::to_string(displays.size() + 1);
  displays.push_back({{"id", id}, {"type", claim["type"]}, {"name", name.toStdString()}, {"online", true},
                      {"branch_id", claim["branch_id"]}});
  return true;
}

}  // namespace vtest
