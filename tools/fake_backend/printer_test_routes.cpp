// Test prints asked from the dashboard and kitchen test tickets.
#include "printer_test_routes.h"

#include <QtCore/QUrl>

#include "fake_backend.h"

namespace vtest {
namespace {

using PrinterTestJson = nlohmann::ordered_json;

// A response to be dropped unsent after 60000 ms, one minute, for a claim that is to stay
// unanswered.
FakeResponse printerTestHeld() {
  FakeResponse r;
  r.dropWithoutResponse = true;
  r.delayMs = 60000;
  return r;
}

bool printerTestAuthorised(const FakeRequest& req) { return req.header("Authorization").startsWith("Bearer "); }

FakeResponse printerTestUnauthorised() {
  return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
}

// Finds the knob without adding it to the seed. A missing one, or one that is not an object, reads
// as an empty object. The caller gets its own copy, so its iterators do not depend on the seed.
PrinterTestJson printerTestKnob(FakeBackend& b, const char* name) {
  const PrinterTestJson& seed = b.seed();
  const auto it = seed.find(name);
  return it != seed.end() && it->is_object() ? *it : PrinterTestJson::object();
}

}  // namespace

void installPrinterTestRoutes(FakeBackend& b) {
  FakeBackend* be = &b;
  b.on("POST", "/api/store/printer-settings/test-print/*", [be](const FakeRequest& req) {
    if (!printerTestAuthorised(req)) return printerTestUnauthorised();
    const QString prefix = QStringLiteral("/api/store/printer-settings/test-print/");
    // Split before decoding, so an encoded slash stays inside the id: "a%2Fb/claim" gives "a%2Fb"
    // and "claim", and the id becomes "a/b". Empty parts are kept, so a missing id shows up as an
    // empty first part.
    const QStringList rest = req.encodedPath.mid(prefix.size()).split(u'/');
    if (!req.encodedPath.startsWith(prefix) || rest.size() != 2 || rest[0].isEmpty() ||
        (rest[1] != u"claim" && rest[1] != u"ack"))
      return FakeResponse::json(404, {{"message", "not found"}});
    const std::string id = QUrl::fromPercentEncoding(rest[0].toUtf8()).toStdString();
    // An ack is answered before the claims knob is read, so an id listed as "refuse" is still
    // acknowledged.
    if (rest[1] == u"ack") return FakeResponse::json(200, {{"data", {{"id", id}, {"acknowledged", true}}}});
    const PrinterTestJson claims = printerTestKnob(*be, "test_print_claims");
    const auto it = claims.find(id);
    if (it != claims.end() && *it == "no_answer") return printerTestHeld();
    if (it != claims.end() && *it == "refuse")
      return FakeResponse::json(409, {{"code", "already_claimed"}, {"message", "Claimed by another device"}});
    return FakeResponse::json(200, {{"data", {{"id", id}, {"claimed", true}}}});
  });

  b.on("POST", "/api/store/kitchen/test-ticket", [be](const FakeRequest& req) {
    if (!printerTestAuthorised(req)) return printerTestUnauthorised();
    PrinterTestJson& knob = be->seed()["kitchen_test_ticket"];
    if (!knob.is_object()) knob = PrinterTestJson::object();
    const int status = knob.value("status", 200);
    if (status != 200) return FakeResponse::json(status, {{"message", "no kitchen test tickets"}});
    // A new ticket starts the poll count again, so "ack_after" counts from the latest POST that
    // succeeded.
    knob["polls"] = 0;
    return FakeResponse::json(200, {{"data", {{"id", knob.value("id", std::string("kt-1"))}}}});
  });

  b.on("GET", "/api/store/kitchen/test-ticket/:id", [be](const FakeRequest& req) {
    if (!printerTestAuthorised(req)) return printerTestUnauthorised();
    PrinterTestJson& knob = be->seed()["kitchen_test_ticket"];
    if (!knob.is_object()) knob = PrinterTestJson::object();
    const int pollStatus = knob.value("poll_status", 200);
    if (pollStatus != 200) return FakeResponse::json(pollStatus, {{"message", "unknown ticket"}});
    // The count lives in the seed between polls and is shared by whatever id is asked for; a poll
    // refused by "poll_status" does not reach it. With "ack_after" 3, polls 1 and 2 answer false,
    // poll 3 and later ones true.
    const int polls = knob.value("polls", 0) + 1;
    knob["polls"] = polls;
    const int after = knob.value("ack_after", 0);
    const bool acknowledged = after > 0 && polls >= after;
    return FakeResponse::json(
        200, {{"data", {{"id", req.params.value(QStringLiteral("id")).toStdString()}, {"acknowledged", acknowledged}}}});
  });
}

}  // namespace vtest
