/*
 * Answers order receipt links and store logo images out of the seed, and can leave a request of
 * either kind hanging. Installing fills in default logos when the seed has none, while the links
 * stay optional and an unlisted order gets a made-up one. The link route asks for a bearer token;
 * the logo route does not. Both look at the seed on each request, so a test can change an answer
 * after installing.
 */
#include "receipt_routes.h"

#include <QtCore/QUrl>

#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

// Held long past any client's time-out; the connection closes with the fake.
constexpr int kNoAnswerDelayMs = 10 * 60 * 1000;

FakeResponse heldWithoutAnswer()
{
  FakeResponse r = FakeResponse::raw(200, {});
  r.delayMs = kNoAnswerDelayMs;
  r.dropWithoutResponse = true;
  return r;
}

Json defaultLogos()
{
  return Json{{"logo.png", {{"status", 200}, {"base64", defaultStoreLogoBytes().toBase64().toStdString()}}},
              {"missing.png", {{"status", 404}}},
              {"empty.png", {{"status", 200}, {"base64", ""}}},
              {"silent.png", {{"no_answer", true}}}};
}

}  // namespace

QByteArray defaultStoreLogoBytes()
{
  // A 1 x 1 PNG.
  return QByteArray::fromBase64(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=");
}

void installReceiptRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  if (!b.seed().contains("store_logos")) b.seed()["store_logos"] = defaultLogos();

  b.on("GET", "/api/store/receipt/*", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    // The order id is one path segment as sent; more segments name no order.
    const QString prefix = QStringLiteral("/api/store/receipt/");
    const QString segment = req.encodedPath.mid(prefix.size());
    if (!req.encodedPath.startsWith(prefix) || segment.isEmpty() || segment.contains(u'/'))
      return FakeResponse::json(404, {{"message", "not found"}});
    // The lookup uses the decoded id, so "a%20b" finds the seed's "a b".
    const std::string id = QUrl::fromPercentEncoding(segment.toUtf8()).toStdString();
    const Json& seed = be->seed();
    if (const auto links = seed.find("receipt_links"); links != seed.end() && links->is_object()) {
      if (const auto it = links->find(id); it != links->end()) {
        if (it->is_string() && it->get<std::string>() == "no_answer") return heldWithoutAnswer();
        return FakeResponse::json(200, *it);
      }
    }
    // Built from the segment as sent, not the decoded id, so an escaped character stays escaped in
    // the link.
    return FakeResponse::json(200, {{"public_receipt_url", "https://receipts.velmora.test/r/" + segment.toStdString()}});
  });

  b.on("GET", "/media/logos/:name", [be](const FakeRequest& req) {
    const Json& logos = be->seed()["store_logos"];
    const auto it = logos.find(req.params.value("name").toStdString());
    // An entry that is not an object counts as an unknown name.
    if (it == logos.end() || !it->is_object()) return FakeResponse::raw(404, "no such logo");
    if (it->value("no_answer", false)) return heldWithoutAnswer();
    const int status = it->value("status", 200);
    // Without "base64" the body is empty, as for "missing.png", whose entry holds just a status.
    const QByteArray body = QByteArray::fromBase64(QByteArray::fromStdString(it->value("base64", std::string())));
    return FakeResponse::raw(status, body, "image/png");
  });
}

}  // namespace vtest
