/*
 * Keeps a short list of customers per store inside one JSON preference. Reading and writing share
 * the same lenient steps, document first and then the store's list, so damaged data counts as
 * empty in both. remember() builds a new list with the customer in front and writes the whole
 * document back; exceptions are reported and turned into false or an empty list.
 */
#include "features/cart/data/recent_customers.h"

#include <QtCore/QPromise>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

using RecentJson = nlohmann::ordered_json;

// Gives an already finished future, so the paths that store nothing return the same type as a real
// write.
QFuture<bool> recentNothingStored() {
  QPromise<bool> p;
  p.start();
  p.addResult(false);
  p.finish();
  return p.future();
}

// Ids are compared trimmed, so " 17 " and "17" are one customer; a blank id counts as none.
std::optional<QString> recentIdOf(const Customer& c) {
  if (!c.id || c.id->trimmed().isEmpty()) return std::nullopt;
  return c.id->trimmed();
}

// Only these fields survive to a later load; an absent one is written as null.
RecentJson recentEntryOf(const Customer& c) {
  const auto field = [](const std::optional<QString>& v) { return v ? RecentJson(v->toStdString()) : RecentJson(); };
  RecentJson j = RecentJson::object();
  j["id"] = field(c.id);
  j["name"] = field(c.name);
  j["name_ar"] = field(c.nameAr);
  j["name_en"] = field(c.nameEn);
  j["phone"] = field(c.phone);
  j["country_code"] = field(c.countryCode);
  j["email"] = field(c.email);
  j["avatar"] = field(c.avatar);
  return j;
}

// The stored document as an object by store id. A plain list is the
// signed-in store's; anything unreadable counts as nothing stored.
RecentJson recentDocument(const CacheHelper& prefs, const QString& currentStore) {
  const auto raw = prefs.getDataString(RecentCustomers::kKey);
  if (!raw || raw->trimmed().isEmpty()) return RecentJson::object();
  RecentJson j = RecentJson::parse(raw->toStdString(), nullptr, false);
  if (j.is_object()) return j;
  RecentJson doc = RecentJson::object();
  if (j.is_array()) doc[currentStore.toStdString()] = std::move(j);
  return doc;
}

// Returns a copy, not a reference: load() passes a temporary document, which is gone before its
// loop begins.
RecentJson recentListOf(const RecentJson& doc, const QString& storeId) {
  const auto it = doc.find(storeId.toStdString());
  if (it == doc.end() || !it->is_array()) return RecentJson::array();
  return *it;
}

}  // namespace

std::optional<QString> RecentCustomers::signedInStoreId(const CacheHelper& prefs) {
  try {
    const auto login = CachingData::getCachedUserData(prefs);
    if (!login || !login->user) return std::nullopt;
    // The store record's id comes first; a missing or blank one falls through to the user's own
    // store id.
    for (const auto& id : {login->user->store ? login->user->store->id : std::nullopt, login->user->storeId})
      if (id && !id->trimmed().isEmpty()) return id->trimmed();
  } catch (...) {
    reportCaught(u"recent customers: signed-in store");
  }
  return std::nullopt;
}

QFuture<bool> RecentCustomers::remember(CacheHelper& prefs, const Customer& customer) {
  const auto store = signedInStoreId(prefs);
  if (!store) return recentNothingStored();
  return remember(prefs, customer, *store);
}

QFuture<bool> RecentCustomers::remember(CacheHelper& prefs, const Customer& customer, const QString& storeIdText) {
  const auto id = recentIdOf(customer);
  const QString storeId = storeIdText.trimmed();
  if (!id || storeId.isEmpty()) return recentNothingStored();
  try {
    RecentJson doc = recentDocument(prefs, storeId);
    RecentJson list = RecentJson::array();
    list.push_back(recentEntryOf(customer));
    for (const auto& old : recentListOf(doc, storeId)) {
      // The new entry already counts towards the limit. With six stored, a new customer pushes out
      // the sixth; one who was fourth just moves to the front and the other five stay.
      if (int(list.size()) >= kMax) break;
      if (!old.is_object()) continue;
      // Skipping the old entry of the same id prevents duplicates and lets the newly given details
      // replace the stored ones.
      if (recentIdOf(Customer::fromJson(old)) == id) continue;
      list.push_back(old);
    }
    // Only this store's list is replaced; the other stores' lists go back as they were read.
    doc[storeId.toStdString()] = std::move(list);
    return prefs.putString(kKey, QString::fromStdString(doc.dump()));
  } catch (...) {
    // A list that cannot be written only loses the shortcut.
    reportCaught(u"recent customers: remember");
    return recentNothingStored();
  }
}

std::vector<Customer> RecentCustomers::load(const CacheHelper& prefs) {
  const auto store = signedInStoreId(prefs);
  if (!store) return {};
  return load(prefs, *store);
}

std::vector<Customer> RecentCustomers::load(const CacheHelper& prefs, const QString& storeIdText) {
  std::vector<Customer> out;
  const QString storeId = storeIdText.trimmed();
  if (storeId.isEmpty()) return out;
  try {
    for (const auto& entry : recentListOf(recentDocument(prefs, storeId), storeId))
      if (entry.is_object()) out.push_back(Customer::fromJson(entry));
  } catch (...) {
    reportCaught(u"recent customers: load");
    // A failure halfway gives an empty list rather than a partial one.
    out.clear();
  }
  return out;
}

}  // namespace vel
