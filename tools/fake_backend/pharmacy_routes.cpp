// The pharmacy's batches and the pharmacist PIN check on the fake back end.
#include "pharmacy_routes.h"

#include <QDate>

#include <algorithm>
#include <utility>

#include "catalog_routes.h"
#include "fake_backend.h"
#include "order_routes.h"

namespace vtest {
namespace {

using PharmacyRouteJson = nlohmann::ordered_json;

// Lets ids, PINs and barcodes be numbers or text in the seed and the request: 1357 and "1357"
// compare equal. Null becomes empty text.
std::string pharmacyRouteText(const PharmacyRouteJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Tells whether a batch has stock and has not expired. The last day counts as good, and a batch
// with no readable expiry date is taken as not expiring.
bool pharmacyRouteSellable(const PharmacyRouteJson& batch, const QDate& today)
{
  const PharmacyRouteJson q = batch.value("quantity", PharmacyRouteJson());
  const double quantity = q.is_number() ? q.get<double>() : QString::fromStdString(pharmacyRouteText(q)).toDouble();
  // Written as a negation so that a NaN quantity is turned away along with zero and negative ones.
  if (!(quantity > 0)) return false;
  const QString expiry = QString::fromStdString(pharmacyRouteText(batch.value("expiry_date", PharmacyRouteJson())));
  // Only the first ten characters are read, so a full timestamp counts by its day.
  const QDate day = QDate::fromString(expiry.left(10), Qt::ISODate);
  return !day.isValid() || day >= today;
}

FakeResponse pharmacyBatches(FakeBackend& b, const FakeRequest& req)
{
  const std::string id = req.query.queryItemValue(QStringLiteral("product_id")).toStdString();
  // A missing or unreadable "per_page" parses as 0 and is raised to 1, so a caller that leaves it
  // out gets one batch at most.
  const int perPage = std::max(1, req.query.queryItemValue(QStringLiteral("per_page")).toInt());
  const bool sellable = req.query.queryItemValue(QStringLiteral("sellable")) == QLatin1String("1");
  // Read in place, the day once: a benchmark reads the list thousands of
  // times.
  const PharmacyRouteJson& seed = std::as_const(b).seed();
  // find() on the const seed adds no key, unlike operator[] on a mutable one. An unknown product
  // ends in an empty list with 200.
  const auto all = seed.find("pharmacy_batches");
  const QDate today = QDate::currentDate();
  PharmacyRouteJson list = PharmacyRouteJson::array();
  if (all != seed.end() && all->is_object())
    if (const auto batches = all->find(id); batches != all->end() && batches->is_array())
      for (const PharmacyRouteJson& batch : *batches)
        if (int(list.size()) < perPage && (!sellable || pharmacyRouteSellable(batch, today))) list.push_back(batch);
  return FakeResponse::json(200, {{"data", list}});
}

// Checks run in a fixed order: known approver, then PIN, then permission. A wrong PIN therefore
// answers 422 even for an approver who also lacks the permission.
FakeResponse pharmacyManagerCheck(FakeBackend& b, const FakeRequest& req)
{
  // Answers as a back end without this route would, before the body is looked at.
  if (b.seed().value("manager_check_mode", std::string()) == "404")
    return FakeResponse::json(404, {{"message", "Not Found"}});
  const PharmacyRouteJson body = req.json();
  if (!body.is_object()) return FakeResponse::json(422, {{"code", "validation_failed"}, {"message", "Body required."}});
  const std::string approver = pharmacyRouteText(body.value("approver_id", PharmacyRouteJson()));
  // Without its own "pharmacists", the store's managers approve with their
  // PINs, as the demo's do.
  PharmacyRouteJson pharmacists = b.seed().value("pharmacists", PharmacyRouteJson());
  // The table is built in a local copy keyed by id text, so the seed gets no "pharmacists" of its
  // own and the managers are read afresh on each check.
  if (pharmacists.is_null()) {
    pharmacists = PharmacyRouteJson::object();
    for (const PharmacyRouteJson& m : statusApprovers(b))
      if (m.is_object() && m.contains("id")) {
        PharmacyRouteJson who{{"pin", m.value("supervisor_pin", PharmacyRouteJson())}};
        // Only keys the manager has are copied. A missing "permissions" must stay missing, because
        // the check below reads that as no limit, whereas an empty list refuses every permission.
        for (const char* key : {"is_owner", "permissions"})
          if (m.contains(key)) who[key] = m[key];
        pharmacists[pharmacyRouteText(m["id"])] = who;
      }
  }
  if (!pharmacists.is_object() || !pharmacists.contains(approver))
    return FakeResponse::json(403, {{"code", "approver_not_authorized"},
                                    {"message", "This approver may not do that."},
                                    {"required_permission", pharmacyRouteText(body.value("permission", PharmacyRouteJson()))}});
  const PharmacyRouteJson& who = pharmacists[approver];
  if (pharmacyRouteText(who.value("pin", PharmacyRouteJson())) != pharmacyRouteText(body.value("supervisor_pin", PharmacyRouteJson())))
    return FakeResponse::json(422, {{"code", "invalid_supervisor_pin"}, {"message", "The PIN is wrong."}});
  // The owner holds every permission; an approver with a list of them only
  // those.
  const std::string permission = pharmacyRouteText(body.value("permission", PharmacyRouteJson()));
  const PharmacyRouteJson granted = who.value("permissions", PharmacyRouteJson());
  // Both forms are tested because a JSON true and a JSON 1 do not compare equal.
  const bool owner = who.value("is_owner", PharmacyRouteJson()) == true || who.value("is_owner", PharmacyRouteJson()) == 1;
  // Only an array limits the approver. With a list lacking the asked permission the answer is 403,
  // unless the approver is the owner.
  if (!owner && granted.is_array() && std::find(granted.begin(), granted.end(), PharmacyRouteJson(permission)) == granted.end())
    return FakeResponse::json(403, {{"code", "approver_not_authorized"},
                                    {"message", "This approver may not do that."},
                                    {"required_permission", permission}});
  PharmacyRouteJson answer{{"approver_id", approver}};
  // Passed on only if the record has it, so approvers built from the managers above give an answer
  // without this key.
  if (who.contains("can_dispense_controlled")) answer["can_dispense_controlled"] = who["can_dispense_controlled"];
  return FakeResponse::json(200, answer);
}

// Digits only, 6 to 20 of them: "12345" is too short, "0123456" passes, and "12345A" fails on its
// letter.
bool pharmacyRouteLinkable(const std::string& code)
{
  return code.size() >= 6 && code.size() <= 20 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Puts the same text in the general message and under the "barcode" field's errors, for both
// reasons a code can be refused.
FakeResponse pharmacyLinkRefused(const char* text)
{
  return FakeResponse::json(422, {{"message", text}, {"errors", {{"barcode", {text}}}}});
}

// POST "/store/pharmacy/products/:id/barcode" {"barcode"}: the product's
// barcode becomes the code, which then scans to it.
FakeResponse pharmacyLinkBarcode(FakeBackend& b, const FakeRequest& req)
{
  if (!req.header("Authorization").startsWith("Bearer ")) return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated."}});
  const PharmacyRouteJson body = req.json();
  const std::string code = body.is_object() ? pharmacyRouteText(body.value("barcode", PharmacyRouteJson())) : std::string();
  if (!pharmacyRouteLinkable(code)) return pharmacyLinkRefused("The barcode must be 6 to 20 digits.");
  const std::string id = req.params.value(QStringLiteral("id")).toStdString();
  PharmacyRouteJson& products = storeProducts(b);
  PharmacyRouteJson* product = nullptr;
  // The loop does not stop at the wanted product, since a later one may already hold the code. A
  // code held elsewhere is thus refused before an unknown id gets its 404.
  for (PharmacyRouteJson& p : products) {
    if (!p.is_object()) continue;
    const std::string own = pharmacyRouteText(p.value("id", PharmacyRouteJson()));
    // The product's own barcode is not compared, so linking the same code to it again succeeds.
    if (own == id) product = &p;
    else if (pharmacyRouteText(p.value("barcode", PharmacyRouteJson())) == code)
      return pharmacyLinkRefused("This barcode is already linked to another product.");
  }
  if (!product) return FakeResponse::json(404, {{"message", "Product not found."}});
  (*product)["barcode"] = code;
  // The change was made through a pointer into the list from storeProducts(), so the answer reads
  // the id from the entry just changed.
  return FakeResponse::json(200, {{"message", "Barcode linked to the catalog."}, {"data", {{"id", (*product)["id"]}, {"barcode", code}}}});
}

}  // namespace

void installPharmacyRoutes(FakeBackend& b)
{
  // Linking is the handler here that writes to the catalog, and it is the one wrapped in
  // idempotent().
  b.on("POST", "/api/store/pharmacy/products/:id/barcode",
       b.idempotent([&b](const FakeRequest& req) { return pharmacyLinkBarcode(b, req); }));
  b.on("GET", "/api/store/pharmacy/batches", [&b](const FakeRequest& req) { return pharmacyBatches(b, req); });
  b.on("POST", "/api/store/kitchen/manager-check", [&b](const FakeRequest& req) { return pharmacyManagerCheck(b, req); });
}

}  // namespace vtest
