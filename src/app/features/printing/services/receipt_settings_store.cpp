/*
 * Produces the settings a print uses by layering a cached template, the device overrides and the
 * country rules, and keeps the template current from the server. load answers at once from memory
 * or preferences and may start a refresh; the refresh fetches, stores locks and template, merges
 * printer profiles and finally mirrors the result into the printer service. A scope string built
 * from the session picks the cached documents, while the overrides are shared by every scope on
 * the device. save and setPaperSize write overrides and mirror again.
 */
#include "features/printing/services/receipt_settings_store.h"

#include <QCoroTask>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/printing/models/receipt_legal_policy.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// The text form of a scalar, trimmed; none for a missing, null or structured value.
std::optional<QString> settingsStoreText(const Json& j, const char* key)
{
  // Numbers and booleans go through dump, so an id sent as 7 or as "7" reads the same. A blank
  // string comes back as an engaged empty text, not as none; callers that need a real value add
  // settingsStoreNonBlank.
  const auto it = j.find(key);
  if (it == j.end() || it->is_null() || it->is_structured()) return std::nullopt;
  const QString text = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                       : QString::fromStdString(it->dump());
  return text.trimmed();
}

std::optional<QString> settingsStorePref(const CacheHelper& prefs, const QString& key)
{
  // To the callers a throwing read looks the same as an absent key.
  try {
    return prefs.getDataString(key);
  } catch (...) {
    return std::nullopt;
  }
}

void settingsStorePut(CacheHelper& prefs, const QString& key, const QString& value)
{
  try {
    prefs.putString(key, value);
  } catch (...) {
  }
}

std::optional<QString> settingsStoreNonBlank(std::optional<QString> text)
{
  // The argument is the function's own copy, so trimming it leaves the caller's text alone: " 12 "
  // gives "12" and "   " gives none.
  if (text) *text = text->trimmed();
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

// Runs a refresh in the background; callers of load do not wait for it.
QCoro::Task<void> settingsStoreBackgroundRefresh(ReceiptSettingsStore* store)
{
  // load drops the task without awaiting it, so an exception has no receiver beyond this point and
  // must end here.
  try {
    co_await store->refresh();
  } catch (...) {
    // A failed background refresh tries again at the next load.
  }
}

}  // namespace

// --- ReceiptLock

std::optional<ReceiptLock> ReceiptLock::fromJson(const Json& j)
{
  if (!j.is_object()) return std::nullopt;
  ReceiptLock lock;
  // lockReasons reads back through this function what toJson wrote, so the field names in the two
  // must stay the same.
  lock.key = settingsStoreText(j, "key").value_or(QString());
  if (lock.key.isEmpty()) return std::nullopt;
  lock.reasonAr = settingsStoreText(j, "reason_ar").value_or(QString());
  lock.reasonEn = settingsStoreText(j, "reason_en").value_or(QString());
  return lock;
}

Json ReceiptLock::toJson() const
{
  // nlohmann makes an object of this brace list only because every element is a pair that begins
  // with a string; an element of another shape would turn the whole value into an array.
  return Json{{"key", key.toStdString()}, {"reason_ar", reasonAr.toStdString()}, {"reason_en", reasonEn.toStdString()}};
}

// --- ReceiptDeviceOverrides

ReceiptDeviceOverrides ReceiptDeviceOverrides::fromJson(const Json& j)
{
  ReceiptDeviceOverrides o;
  if (!j.is_object()) return o;
  // An unknown name leaves the width unset. The names must match what printerPaperSizeName gives
  // toJson, or a saved width would be lost on reading.
  if (const auto it = j.find("paper_size"); it != j.end() && it->is_string()) {
    if (*it == "mm58") o.paperSize = PrinterPaperSize::mm58;
    if (*it == "mm80") o.paperSize = PrinterPaperSize::mm80;
  }
  // Strict on type: 1 or "true" counts as unset, and the template's value then applies.
  const auto flag = [&](const char* key) -> std::optional<bool> {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
  };
  o.invertColors = flag("invert_colors");
  o.autoPrintOnOrderCreate = flag("auto_print_on_order_create");
  o.autoPrintIncomingOrders = flag("auto_print_incoming_orders");
  if (const auto it = j.find("copies"); it != j.end() && it->is_number()) {
    const double v = it->get<double>();
    // Clamped while still a double, so the cast to int cannot overflow: 2.9 gives 2, 0 gives 1 and
    // 1e12 gives 5.
    o.copies = int(std::clamp<double>(std::trunc(v), 1, 5));
  }
  return o;
}

Json ReceiptDeviceOverrides::toJson() const
{
  // Starts as an object so that no overrides at all dump as {} and not null; readOverrides takes
  // only an object as a stored document and would seed anew otherwise.
  Json j = Json::object();
  if (paperSize) j["paper_size"] = printerPaperSizeName(*paperSize).toStdString();
  if (invertColors) j["invert_colors"] = *invertColors;
  if (autoPrintOnOrderCreate) j["auto_print_on_order_create"] = *autoPrintOnOrderCreate;
  if (autoPrintIncomingOrders) j["auto_print_incoming_orders"] = *autoPrintIncomingOrders;
  if (copies) j["copies"] = *copies;
  return j;
}

ReceiptSettings ReceiptDeviceOverrides::applyTo(const ReceiptSettings& settings) const
{
  ReceiptSettings::Changes c;
  c.paperSize = paperSize;
  c.invertColors = invertColors;
  c.autoPrintOnOrderCreate = autoPrintOnOrderCreate;
  c.autoPrintIncomingOrders = autoPrintIncomingOrders;
  c.copies = copies;
  return settings.copyWith(c);
}

// --- PrinterSettingsPayload

Json PrinterSettingsPayload::payloadObject(const Json& body)
{
  if (!body.is_object()) return Json::object();
  if (const auto data = body.find("data"); data != body.end() && data->is_object()) return *data;
  return body;
}

PrinterSettingsPayload PrinterSettingsPayload::parse(const Json& body)
{
  PrinterSettingsPayload p;
  if (!body.is_object()) {
    p.wasObject = false;
    return p;
  }
  const Json o = payloadObject(body);
  // The effective receipt wins over the plain one. With neither, the receipt stays an empty object
  // and a refresh builds its template from that.
  if (const auto it = o.find("receipt_effective"); it != o.end() && it->is_object())
    p.receipt = *it;
  else if (const auto r = o.find("receipt"); r != o.end() && r->is_object())
    p.receipt = *r;
  // Entries that are not objects are skipped, but an object of the wrong shape throws and ends the
  // whole parse.
  if (const auto it = o.find("profiles"); it != o.end() && it->is_array())
    for (const Json& item : *it)
      if (item.is_object()) p.profiles.append(PrinterProfile::fromJson(item));
  p.defaultProfileId = settingsStoreText(o, "default_profile_id");
  if (const auto it = o.find("branding"); it != o.end() && it->is_object()) p.branding = *it;
  // A blank version becomes none, which makes refreshOnce apply the template without comparing
  // versions.
  p.version = settingsStoreNonBlank(settingsStoreText(o, "receipt_version"));
  if (const auto it = o.find("locks"); it != o.end() && it->is_array())
    for (const Json& item : *it)
      if (std::optional<ReceiptLock> lock = ReceiptLock::fromJson(item)) p.locks.push_back(*lock);
  return p;
}

// --- PrinterSettingsRemoteDataSource

QCoro::Task<Json> PrinterSettingsRemoteDataSource::fetchRaw()
{
  const QString token = http_.token();
  const QString path = QStringLiteral("/store/printer-settings");
  HttpResult result = co_await http_.getDataWithToken(token, path);
  if (!result.ok()) throw TransportError(result.error());
  co_return PrinterSettingsPayload::payloadObject(result.data());
}

QCoro::Task<PrinterSettingsPayload> PrinterSettingsRemoteDataSource::fetch()
{
  const QString token = http_.token();
  const QString path = QStringLiteral("/store/printer-settings");
  HttpResult result = co_await http_.getDataWithToken(token, path);
  if (!result.ok()) throw TransportError(result.error());
  // Parsing happens inside the fetch, so a malformed profile fails the refresh just as a network
  // error does, before refreshOnce has written anything.
  co_return PrinterSettingsPayload::parse(result.data());
}

// --- ReceiptSettingsStore

ReceiptSettingsStore::ReceiptSettingsStore(CacheHelper& prefs, std::shared_ptr<BluetoothPosPrinterService> printer,
                                           std::shared_ptr<PrinterSettingsRemoteDataSource> remote)
    : prefs_(prefs), printer_(std::move(printer)), remote_(std::move(remote))
{
}

ReceiptSettingsStore::Session ReceiptSettingsStore::session(const CacheHelper& prefs)
{
  Session s;
  try {
    const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(prefs);
    // These raw pointers reach into the login object and are valid only while the shared pointer
    // above is in scope.
    const User* user = login && login->user ? &*login->user : nullptr;
    const Store* store = user && user->store ? &*user->store : nullptr;
    // The store's own id comes first, then the user's; a blank id counts as missing, so it falls
    // through to the next source.
    s.storeId = settingsStoreNonBlank(store ? store->id : std::nullopt);
    if (!s.storeId && user) s.storeId = settingsStoreNonBlank(user->storeId);
    // The branch is looked for under two preference keys before the user's own record, so a stored
    // branch wins over the one in the login.
    s.branchId = settingsStoreNonBlank(settingsStorePref(prefs, QStringLiteral("branchId")));
    if (!s.branchId) s.branchId = settingsStoreNonBlank(settingsStorePref(prefs, QStringLiteral("branch_id")));
    if (!s.branchId && user) s.branchId = settingsStoreNonBlank(user->branchId);
    if (store) {
      s.country = store->country;
      const std::optional<QString> vat = settingsStoreNonBlank(store->taxRegistrationNumber);
      // A tax number of "0" is treated as no number at all.
      if (vat && *vat != QStringLiteral("0")) s.vatNumber = vat;
    }
  } catch (...) {
    // A fresh session rather than the half-filled one, which could name a store without its branch
    // and so lead to another scope's documents.
    return Session{};
  }
  return s;
}

QString ReceiptSettingsStore::scopeOf(const Session& s)
{
  // Store 12 with branch 3 gives "12:3", so its template lies under "receipt_settings_v2:12:3";
  // store 12 alone gives "12:store", and no session gives "-:store".
  return s.storeId.value_or(QStringLiteral("-")) + QLatin1Char(':') + s.branchId.value_or(QStringLiteral("store"));
}

QString ReceiptSettingsStore::currentScope(const CacheHelper& prefs) { return scopeOf(session(prefs)); }

ReceiptSettings ReceiptSettingsStore::readCachedTemplate(const QString& scope)
{
  try {
    const std::optional<QString> stored = settingsStorePref(prefs_, kTemplatePrefix + scope);
    if (stored && !stored->trimmed().isEmpty()) return ReceiptSettings::decode(*stored);
    // The old key carries no scope: the first scope read without a template of its own takes it
    // over, and removing it below keeps a second scope from inheriting it.
    const std::optional<QString> legacy = settingsStorePref(prefs_, kLegacyTemplateKey);
    if (legacy && !legacy->trimmed().isEmpty()) {
      const ReceiptSettings old = ReceiptSettings::decode(*legacy);
      settingsStorePut(prefs_, kTemplatePrefix + scope, old.encode());
      prefs_.removeData(kLegacyTemplateKey);
      prefs_.removeData(kLegacyFetchedKey);
      // Overrides already present win. Otherwise the old template's device values become
      // overrides, so a later store template does not replace them; incoming-order printing and
      // copies stay unset and follow the template.
      if (!prefs_.get(kOverridesKey)) {
        ReceiptDeviceOverrides seeded;
        seeded.paperSize = old.paperSize;
        seeded.invertColors = old.invertColors;
        seeded.autoPrintOnOrderCreate = old.autoPrintOnOrderCreate;
        settingsStorePut(prefs_, kOverridesKey, QString::fromStdString(seeded.toJson().dump()));
      }
      // No fetch time: the migrated template is stale.
      return old;
    }
  } catch (...) {
  }
  return ReceiptSettings{};
}

ReceiptSettings ReceiptSettingsStore::cachedOrRead(const QString& scope)
{
  // Memory holds one scope at a time, so a change of store or branch reads again. Defaults are
  // cached too, and a scope with nothing stored is not looked up on each load.
  if (!cache_ || cacheScope_ != scope) {
    cache_ = readCachedTemplate(scope);
    cacheScope_ = scope;
  }
  return *cache_;
}

ReceiptDeviceOverrides ReceiptSettingsStore::readOverrides()
{
  try {
    const std::optional<QString> text = settingsStorePref(prefs_, kOverridesKey);
    if (text && !text->trimmed().isEmpty()) {
      // Parsing without exceptions gives a discarded value for broken text; that is not an object,
      // so it falls through to seeding. A stored {} is an object and is kept as it is.
      const Json j = Json::parse(text->toStdString(), nullptr, false);
      if (j.is_object()) return ReceiptDeviceOverrides::fromJson(j);
    }
    // The printer service's polarity is reset together with the seeded false below, so the two
    // agree from the start.
    printer_->saveInvertPrintPolarity(false);
    ReceiptDeviceOverrides seeded;
    seeded.paperSize = printer_->loadPaperSize();
    seeded.invertColors = false;
    seeded.autoPrintOnOrderCreate = printer_->loadAutoPrintAfterOrder();
    settingsStorePut(prefs_, kOverridesKey, QString::fromStdString(seeded.toJson().dump()));
    return seeded;
  } catch (...) {
    return ReceiptDeviceOverrides{};
  }
}

bool ReceiptSettingsStore::isStale(const QString& scope) const
{
  try {
    const std::optional<qint64> at = prefs_.getDataInt(kFetchedPrefix + scope);
    // Never fetched counts as stale. The limit itself is still fresh: 1,800,000 ms is not stale,
    // 1,800,001 ms is.
    return !at || Clock::nowMs() - *at > kStaleAfterMs;
  } catch (...) {
    // Unreadable preferences count as fresh, so they do not start a server call on every load.
    return false;
  }
}

void ReceiptSettingsStore::storeTemplate(const QString& scope, const ReceiptSettings& settings)
{
  // The cache first: a load while the writes run already sees the new template.
  cache_ = settings;
  cacheScope_ = scope;
  settingsStorePut(prefs_, kTemplatePrefix + scope, settings.encode());
  try {
    prefs_.putInt(kFetchedPrefix + scope, Clock::nowMs());
  } catch (...) {
  }
}

ReceiptSettings ReceiptSettingsStore::effective(const ReceiptSettings& templ, const ReceiptDeviceOverrides& overrides,
                                                const Session& s) const
{
  // The overrides go in before the policy, which therefore has the last word over a device value.
  return ReceiptLegalPolicy::apply(overrides.applyTo(templ), s.country, s.vatNumber);
}

void ReceiptSettingsStore::mirror(const ReceiptSettings& e)
{
  // One guard covers the three writes: if one throws, those after it are skipped and the caller
  // carries on.
  try {
    printer_->savePaperSize(e.paperSize);
    printer_->saveInvertPrintPolarity(e.invertColors);
    printer_->saveAutoPrintAfterOrder(e.autoPrintOnOrderCreate);
  } catch (...) {
  }
}

ReceiptSettings ReceiptSettingsStore::load(bool allowBackgroundRefresh)
{
  const Session s = session(prefs_);
  const QString scope = scopeOf(s);
  // Must come before readOverrides: taking over an old template may seed the overrides, which
  // would otherwise be seeded from the printer service.
  const ReceiptSettings templ = cachedOrRead(scope);
  // The template was copied above, so what this refresh brings shows up in a later load, not
  // necessarily in this result.
  if (allowBackgroundRefresh && isStale(scope) && !flight_.isRunning()) settingsStoreBackgroundRefresh(this);
  return effective(templ, readOverrides(), s);
}

QCoro::Task<ReceiptSettings> ReceiptSettingsStore::refresh()
{
  // refreshOnce is reached only through the flight, so two refreshes cannot interleave their
  // writes to the cache and the preferences. The lambda is a named local so that it lives as long
  // as the wait.
  auto work = [this] { return refreshOnce(); };
  co_return co_await flight_.run(work);
}

QCoro::Task<ReceiptSettings> ReceiptSettingsStore::refreshOnce()
{
  const Session s = session(prefs_);
  const QString scope = scopeOf(s);
  // These copies live in the coroutine frame. The store may be destroyed during the fetch; the
  // data source then stays alive through its copy, and the weak pointer tells whether members may
  // still be touched.
  const std::weak_ptr<bool> alive = alive_;
  const std::shared_ptr<PrinterSettingsRemoteDataSource> remote = remote_;
  PrinterSettingsPayload payload = co_await remote->fetch();
  // Has to come before the first use of a member after the wait; the same check follows the
  // profile merge.
  if (alive.expired()) throw std::runtime_error("the receipt settings store is gone");
  // The session may have changed while the answer was on its way; the
  // answer belongs to the scope it was asked for.
  const ReceiptSettings base = cachedOrRead(scope);
  if (!payload.wasObject) co_return effective(base, readOverrides(), s);

  // Locks are replaced as a whole even when the version is unchanged. An empty list is stored as
  // [], which clears the earlier locks.
  Json locks = Json::array();
  for (const ReceiptLock& lock : payload.locks) locks.push_back(lock.toJson());
  settingsStorePut(prefs_, kLocksPrefix + scope, QString::fromStdString(locks.dump()));

  ReceiptSettings templ = base;
  const std::optional<QString> storedVersion = settingsStorePref(prefs_, kVersionPrefix + scope);
  // With "7" stored, an answer of "7" keeps the cached template, while "8" or no version rebuilds
  // it from the payload.
  if (!payload.version || payload.version != storedVersion) {
    templ = ReceiptSettings::fromJson(payload.receipt);
    // A boolean "printed" decides; failing that, "hidden" is negated, so {"hidden": false} gives
    // true. With neither, branding is off, whatever the receipt object says.
    bool branding = false;
    if (payload.branding) {
      const auto printed = payload.branding->find("printed");
      const auto hidden = payload.branding->find("hidden");
      if (printed != payload.branding->end() && printed->is_boolean())
        branding = printed->get<bool>();
      else if (hidden != payload.branding->end() && hidden->is_boolean())
        branding = !hidden->get<bool>();
    }
    ReceiptSettings::Changes c;
    c.brandingPrinted = branding;
    templ = templ.copyWith(c);
    storeTemplate(scope, templ);
    // Written after the template: if the process stops in between, the old version is still stored
    // and the next refresh rebuilds the template. An answer without a version removes the stored
    // one, so the next versioned answer is applied.
    if (payload.version)
      settingsStorePut(prefs_, kVersionPrefix + scope, *payload.version);
    else
      prefs_.removeData(kVersionPrefix + scope);
  } else {
    // The template is unchanged; storing it again renews the fetch time, so the scope stops being
    // stale.
    storeTemplate(scope, base);
  }
  co_await mergeProfiles(payload);
  if (alive.expired()) throw std::runtime_error("the receipt settings store is gone");
  // Overrides are read after the last wait, so a change the user made during the refresh is
  // included.
  const ReceiptSettings result = effective(templ, readOverrides(), s);
  mirror(result);
  co_return result;
}

QCoro::Task<void> ReceiptSettingsStore::mergeProfiles(PrinterSettingsPayload payload)
{
  // Without pushed profiles the device is not marked as configured, and the default id is ignored
  // as well.
  if (payload.profiles.isEmpty()) co_return;
  // After the wait below only this copy, the payload and the merged list are used, no members, so
  // the merge can finish even if the store is gone.
  const std::shared_ptr<BluetoothPosPrinterService> printer = printer_;
  printer->markPrinterConfigured();
  QList<PrinterProfile> merged = co_await printer->loadProfiles();
  // Matched by id, a pushed profile replaces the local one whole, and profiles known only here
  // stay: local 1 and 2 with pushed 2 and 3 give 1, the new 2, and 3.
  for (const PrinterProfile& pushed : payload.profiles) {
    const auto local = std::find_if(merged.begin(), merged.end(), [&](const auto& p) { return p.id == pushed.id; });
    if (local != merged.end())
      *local = pushed;
    else
      merged.append(pushed);
  }
  // Default flags change only when the named profile is in the list; an unknown id would otherwise
  // leave no default at all.
  if (payload.defaultProfileId &&
      std::any_of(merged.begin(), merged.end(), [&](const auto& p) { return p.id == *payload.defaultProfileId; })) {
    for (PrinterProfile& p : merged) {
      PrinterProfile::Changes c;
      c.isDefault = p.id == *payload.defaultProfileId;
      p = p.copyWith(c);
    }
  }
  printer->saveProfiles(merged);
  // The pushed default becomes active only where no profile is active yet, so a choice made on
  // this device stands.
  if (!printer->loadActiveProfileId() && payload.defaultProfileId)
    printer->saveActiveProfileId(payload.defaultProfileId);
}

ReceiptSettings ReceiptSettingsStore::loadTemplate()
{
  // Called for its effect of filling the cache for the current scope; its result is dropped
  // because it includes the overrides.
  load(false);
  const Session s = session(prefs_);
  return ReceiptLegalPolicy::apply(cache_.value_or(ReceiptSettings{}), s.country, s.vatNumber);
}

std::vector<ReceiptLock> ReceiptSettingsStore::lockReasons()
{
  std::vector<ReceiptLock> out;
  try {
    const std::optional<QString> text = settingsStorePref(prefs_, kLocksPrefix + currentScope(prefs_));
    if (!text || text->trimmed().isEmpty()) return out;
    const Json list = Json::parse(text->toStdString(), nullptr, false);
    if (!list.is_array()) return out;
    for (const Json& item : list)
      if (std::optional<ReceiptLock> lock = ReceiptLock::fromJson(item)) out.push_back(*lock);
  } catch (...) {
    // A throw midway gives no locks rather than part of the list.
    out.clear();
  }
  return out;
}

void ReceiptSettingsStore::save(const ReceiptSettings& settings)
{
  const Session s = session(prefs_);
  const QString scope = scopeOf(s);
  const ReceiptSettings templ = cache_ ? *cache_ : readCachedTemplate(scope);
  ReceiptDeviceOverrides overrides = readOverrides();
  // The comparison is with what the user saw, rules included. A field left alone gets no new
  // override and goes on following the template; with 1 copy in effect, saving 2 stores an
  // override of 2, and saving 1 later stores 1 rather than removing it.
  const ReceiptSettings present = effective(templ, overrides, s);
  if (settings.paperSize != present.paperSize) overrides.paperSize = settings.paperSize;
  if (settings.invertColors != present.invertColors) overrides.invertColors = settings.invertColors;
  if (settings.autoPrintOnOrderCreate != present.autoPrintOnOrderCreate)
    overrides.autoPrintOnOrderCreate = settings.autoPrintOnOrderCreate;
  if (settings.autoPrintIncomingOrders != present.autoPrintIncomingOrders)
    overrides.autoPrintIncomingOrders = settings.autoPrintIncomingOrders;
  if (settings.copies != present.copies) overrides.copies = std::clamp(settings.copies, 1, 5);
  settingsStorePut(prefs_, kOverridesKey, QString::fromStdString(overrides.toJson().dump()));
  mirror(effective(templ, overrides, s));
}

void ReceiptSettingsStore::setPaperSize(PrinterPaperSize paper)
{
  ReceiptDeviceOverrides overrides = readOverrides();
  // Set without comparing, unlike in save: choosing the width the template already has still pins
  // it against later template changes.
  overrides.paperSize = paper;
  settingsStorePut(prefs_, kOverridesKey, QString::fromStdString(overrides.toJson().dump()));
  const Session s = session(prefs_);
  const ReceiptSettings templ = cache_ ? *cache_ : readCachedTemplate(scopeOf(s));
  mirror(effective(templ, overrides, s));
}

}  // namespace vel
