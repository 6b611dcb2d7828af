/*
 * Keeps the cached user's rights, store settings and branch pricing in step with the server.
 * Periodic, event-driven and direct requests meet in refresh(), which throttles the unforced ones
 * and hands the rest to one SingleFlight. A run reads the profile, then the branch pricing, then
 * the tax rules, with the theme refresh alongside. Answers are merged into a new copy of the
 * cached user, which is saved when a compared value differs. The refresher or its session can end
 * during an await, so the code after one checks a QPointer and the generation that stop() raises.
 */
#include "core/session/entitlements_refresher.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPointer>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/async/async.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "core/session/pos_display_defaults.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Makes ids comparable whether they arrive as numbers or strings: 12 and " 12 " both give "12",
// and null gives an empty text.
QString textOf(const Json& v) {
  if (v.is_string()) return QString::fromStdString(v.get<std::string>()).trimmed();
  if (v.is_number_integer() || v.is_number_unsigned()) return QString::number(v.get<qint64>());
  if (v.is_null()) return {};
  return QString::fromStdString(v.dump());
}

// The result points into v, so it holds only while v lives and is not changed.
const Json* objectAt(const Json& v, const char* key) {
  if (!v.is_object()) return nullptr;
  auto it = v.find(key);
  return it != v.end() && it->is_object() ? &*it : nullptr;
}

// Blank text counts as absent: "  " gives nullopt, and " 7 " gives "7".
std::optional<QString> nonEmpty(const std::optional<QString>& v) {
  if (!v) return std::nullopt;
  const QString t = v->trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

std::optional<QString> storeIdOf(const User& u) {
  // The user's own storeId comes first; the nested store's id is used only when that is missing or
  // blank.
  if (auto id = nonEmpty(u.storeId)) return id;
  if (u.store) return nonEmpty(u.store->id);
  return std::nullopt;
}

// Sorted so that order does not count: b,a and a,b give the same array. A missing list stays null,
// distinct from an empty one.
Json listOrNull(const std::optional<QStringList>& list) {
  if (!list) return nullptr;
  QStringList sorted = *list;
  sorted.sort();
  Json arr = Json::array();
  for (const auto& s : sorted) arr.push_back(s.toStdString());
  return arr;
}

// The shared_ptr parameter lives in the coroutine frame and keeps the ports alive until the theme
// is done. Failures are reported here, so awaiting this task later does not throw them into the
// run.
QCoro::Task<void> guardedTheme(std::shared_ptr<ProfileRefreshPorts> p) {
  try {
    co_await p->refreshTheme();
  } catch (...) {
    reportCaught(u"refreshing the store theme");
  }
}

QCoro::Task<void> detachedRefresh(QPointer<EntitlementsRefresher> refresher, bool force) {
  try {
    if (refresher) co_await refresher->refresh(force);
  } catch (...) {
    reportCaught(u"the profile refresh");
  }
}

// The fresh user object names the same person in the same store as the cache.
bool sameUserAndStore(const User& cached, const User& fresh) {
  const auto cachedId = nonEmpty(cached.id);
  const auto freshId = nonEmpty(fresh.id);
  // A missing id on either side is a mismatch, never a wildcard; the stores below follow the same
  // rule.
  if (!cachedId || !freshId || *cachedId != *freshId) return false;
  const auto cachedStore = storeIdOf(cached);
  const auto freshStore = storeIdOf(fresh);
  return cachedStore && freshStore && *cachedStore == *freshStore;
}

// The "user" object of a profile answer (its "data" when that is an object).
std::optional<Json> freshUserObject(const Json& body) {
  const Json* user = objectAt(body, "user");
  if (!user) return std::nullopt;
  if (const Json* data = objectAt(*user, "data")) return *data;
  return *user;
}

}  // namespace

void EntitlementsRefresher::addProfileListener(std::shared_ptr<ProfileAnswerListener> listener) {
  if (listener) profileListeners_.push_back(std::move(listener));
}

// These defaults do nothing, so the plain ProfileRefreshPorts that the constructor falls back to
// is usable as it is.
QCoro::Task<void> ProfileRefreshPorts::refreshTaxRules(QString, QString) { co_return; }

QCoro::Task<void> ProfileRefreshPorts::refreshTheme() { co_return; }

EntitlementsRefresher::EntitlementsRefresher(HttpHelper& http, CacheHelper& prefs,
                                             std::shared_ptr<ProfileRefreshPorts> parts, RealtimeService& realtime,
                                             SyncListener& sync, PosDisplayDefaults& displayDefaults,
                                             StoreCapabilities& capabilities, QObject* parent)
    : QObject(parent), http_(http), prefs_(prefs), realtime_(&realtime), sync_(&sync), displayDefaults_(&displayDefaults),
      capabilities_(&capabilities),
      flight_(std::make_unique<SingleFlight<bool>>()),
      parts_(parts ? parts : std::make_shared<ProfileRefreshPorts>()), ownParts_(parts != nullptr) {
  // Stands in for refreshes turned away by the floor in refresh(). It asks with force, so the late
  // request is not held up by the floor again.
  deferred_ = new ClockTimer(this);
  deferred_->setSingleShot(true);
  connect(deferred_, &ClockTimer::timeout, this, [this] {
    deferred_->stop();
    requestRefresh(true);
  });
}

EntitlementsRefresher::~EntitlementsRefresher() = default;

void EntitlementsRefresher::start() {
  // The checks on periodic_ and settingsSub_ make a repeated start() add neither a second timer
  // nor a second subscription.
  if (!periodic_) {
    periodic_ = new ClockTimer(this);
    connect(periodic_, &ClockTimer::timeout, this, [this] { requestRefresh(true); });
    periodic_->start(kPeriodMs);
  }
  if (capabilities_) capabilities_->install();
  if (!settingsSub_ && realtime_) {
    settingsSub_ = connect(realtime_.data(), &RealtimeService::storeSettingsEvent, this,
                           [this](const StoreSettingsEvent& event) {
                             const QString& reason = event.reason;
                             // A changed PIN leads to no refresh at all.
                             if (reason == QLatin1String("pin_changed")) return;
                             // These reasons skip the floor; the cut-off "capabilit" matches both
                             // "capability" and "capabilities". Other reasons ask without force
                             // and may be deferred.
                             const bool force = reason.contains(QLatin1String("capabilit")) ||
                                                reason.contains(QLatin1String("delivery")) ||
                                                reason.contains(QLatin1String("kds"));
                             requestRefresh(force);
                           });
  }
}

void EntitlementsRefresher::stop() {
  if (periodic_) {
    periodic_->stop();
    // Deleted later rather than at once, so stop() may also be reached from the timer's own
    // timeout.
    periodic_->deleteLater();
    periodic_ = nullptr;
  }
  deferred_->stop();
  if (settingsSub_) disconnect(settingsSub_);
  settingsSub_ = {};
  // A run still out belongs to the stopped session: its answers are dropped
  // and the next refresh starts a run of its own.
  ++generation_;
  flight_ = std::make_unique<SingleFlight<bool>>();
}

bool EntitlementsRefresher::isRunning() const { return periodic_ != nullptr; }
bool EntitlementsRefresher::deferredArmed() const { return deferred_->isActive(); }
bool EntitlementsRefresher::refreshing() const { return flight_->isRunning(); }

void EntitlementsRefresher::requestRefresh(bool force) { detachedRefresh(QPointer<EntitlementsRefresher>(this), force); }

QCoro::Task<void> EntitlementsRefresher::refresh(bool force) {
  // The floor counts from the end of the last run and holds back only unforced calls while no run
  // is out. If kFloorMs were 10000 and the last run ended 4000 ms ago, the timer would be set to
  // 6000 ms; further calls in that time leave the armed timer alone.
  if (!flight_->isRunning() && !force && lastFinishedMs_ && Clock::nowMs() - *lastFinishedMs_ < kFloorMs) {
    if (!deferred_->isActive()) deferred_->start(kFloorMs - (Clock::nowMs() - *lastFinishedMs_));
    co_return;
  }
  // Taken now, so that a stop() during the run makes this number stale and its answers are
  // dropped.
  const quint64 generation = generation_;
  // Named, not a temporary of the co_await expression: g++ 12 destroys such
  // a temporary closure twice, and the QPointer it holds with it.
  QPointer<EntitlementsRefresher> self(this);
  const auto factory = [self, generation]() { return self->runOnce(generation); };
  co_await flight_->run(factory);
}

QCoro::Task<bool> EntitlementsRefresher::runOnce(quint64 generation) {
  QPointer<EntitlementsRefresher> self(this);
  std::exception_ptr failure;
  try {
    co_await oneRefresh(generation);
  } catch (...) {
    failure = std::current_exception();
  }
  // Stamped after a failure too, so unforced calls cannot repeat a failing refresh faster than the
  // floor allows.
  if (self) self->lastFinishedMs_ = Clock::nowMs();
  if (failure) std::rethrow_exception(failure);
  co_return true;
}

// The steps fail separately: an error in the profile, pricing or tax step is reported and the next
// step still runs. The token read at the start serves the whole run.
QCoro::Task<void> EntitlementsRefresher::oneRefresh(quint64 generation) {
  const QString token = http_.token();
  if (token.isEmpty()) co_return;
  QPointer<EntitlementsRefresher> self(this);

  // Starts at once and runs beside the steps below. Each later return or throw awaits it first, so
  // the run does not end before the theme does.
  QCoro::Task<void> theme = guardedTheme(parts_);

  try {
    const HttpResult r = co_await http_.getDataWithToken(token, QStringLiteral("/auth/user/profile"));
    if (self && r.ok() && generation == generation_) co_await applyProfile(r.data(), generation);
  } catch (...) {
    reportCaught(u"reading the profile");
  }
  // The profile step may have outlasted the session or the refresher; from here on members are
  // touched only when both still stand.
  if (!self || generation != generation_) {
    co_await std::move(theme);
    co_return;
  }

  try {
    co_await refreshBranchPricing(token, generation);
  } catch (...) {
    reportCaught(u"refreshing the branch pricing");
  }
  if (!self || generation != generation_) {
    co_await std::move(theme);
    co_return;
  }

  // An undecodable cached user is the one failure the callers see.
  QString error;
  const auto cached = CachingData::getCachedUserDataCopy(prefs_, &error);
  // No cached user without an error text is a normal case and just skips the tax rules.
  if (!cached && !error.isEmpty()) {
    co_await std::move(theme);
    throw std::runtime_error("cached user unreadable: " + error.toStdString());
  }
  if (cached && cached->user) {
    std::optional<QString> storeId;
    // The nested store's id is preferred here and the user's own storeId is the fallback, the
    // other way round from storeIdOf().
    if (cached->user->store) storeId = nonEmpty(cached->user->store->id);
    if (!storeId) storeId = nonEmpty(cached->user->storeId);
    if (storeId) {
      try {
        // A local share keeps the ports alive while their coroutine is suspended, even if the
        // refresher goes.
        const auto p = parts_;
        co_await p->refreshTaxRules(*storeId, token);
      } catch (...) {
        reportCaught(u"refreshing the tax rules");
      }
    }
  }
  co_await std::move(theme);
}

// The body is taken by value because the coroutine uses it across suspensions. The cached copy
// read here only decides whether the answer fits; mergeUser() reads its own.
QCoro::Task<void> EntitlementsRefresher::applyProfile(Json body, quint64 generation) {
  // Only an answer about the cached person in the cached store may change
  // anything: another user's rights, capabilities or settings never land here.
  const auto cached = CachingData::getCachedUserDataCopy(prefs_);
  if (!cached || !cached->user) co_return;
  const auto freshObject = freshUserObject(body);
  if (!freshObject) co_return;
  std::optional<User> fresh;
  try {
    fresh = User::fromJson(*freshObject);
  } catch (...) {
    // The user kept from before stays as it was.
    reportCaught(u"reading the refreshed profile");
    co_return;
  }
  if (!sameUserAndStore(*cached->user, *fresh)) co_return;

  QPointer<EntitlementsRefresher> self(this);
  if (capabilities_) capabilities_->applyFrom(body);
  if (displayDefaults_) displayDefaults_->applyFrom(body);
  for (const auto& listener : profileListeners_) {
    // Each listener is guarded by itself, so one that throws does not keep the answer from the
    // next.
    try {
      listener->applyProfileAnswer(body);
    } catch (...) {
    }
  }
  try {
    // An answer without the flag sets it to false rather than leaving the old value.
    if (const QPointer<SyncListener> sync = sync_) co_await sync->setFlag(realtimeSyncV2From(body));
  } catch (...) {
    reportCaught(u"setting the realtime sync flag");
  }
  if (!self || generation != generation_) co_return;
  co_await mergeUser(*freshObject, generation);
}

QCoro::Task<void> EntitlementsRefresher::mergeUser(Json freshJson, quint64 generation) {
  // Read and matched again, since the cached user may have changed while the sync flag was being
  // set.
  auto copy = CachingData::getCachedUserDataCopy(prefs_);
  if (!copy || !copy->user) co_return;
  const User fresh = User::fromJson(freshJson);
  if (!sameUserAndStore(*copy->user, fresh)) co_return;

  // The before values must be taken ahead of the merge, because user refers into the same copy
  // that is edited below.
  const QString signatureBefore = rightsSignature(*copy);
  const QStringList navBefore = parts_->visibleNavIds();
  User& user = *copy->user;
  const QString scannerBefore =
      user.store && user.store->scannerConfig ? QString::fromStdString(user.store->scannerConfig->dump()) : QString();
  // True stands in for a missing store both before and after, so having no store never looks like
  // a change.
  const bool rxBefore = user.store ? user.store->rxSoftConfirm : true;

  // The raw JSON decides whether a field was sent: an answer without "role" keeps the cached role,
  // while one that holds the key takes over the parsed value, even an empty one.
  if (freshJson.contains("permission_names")) user.permissionNames = fresh.permissionNames;
  if (freshJson.contains("role")) user.role = fresh.role;
  if (freshJson.contains("is_store_owner")) user.isStoreOwner = fresh.isStoreOwner;

  const Json* freshStoreJson = objectAt(freshJson, "store");
  // Both sides need a store; one that the cached user lacks is not added here.
  if (freshStoreJson && fresh.store && user.store) {
    Store& store = *user.store;
    const Store& freshStore = *fresh.store;
    // A key sent without a usable list becomes an empty list, so nothing stays disabled from
    // before.
    if (freshStoreJson->contains("disabled_modules")) store.disabledModules = freshStore.disabledModules.value_or(QStringList{});
    if (freshStoreJson->contains("business_vertical") && freshStore.businessVertical)
      store.businessVertical = freshStore.businessVertical;
    if (freshStoreJson->contains("scanner_config")) store.scannerConfig = freshStore.scannerConfig;
    if (freshStoreJson->contains("rx_soft_confirm")) store.rxSoftConfirm = freshStore.rxSoftConfirm;
    // A flat owner_id wins over the nested owner: {"id": 7} gives "7" only when owner_id is
    // absent, and a nested owner without an id clears the field.
    if (freshStoreJson->contains("owner_id")) {
      store.ownerId = freshStore.ownerId;
    } else if (const Json* owner = objectAt(*freshStoreJson, "owner")) {
      const QString id = textOf(owner->value("id", Json()));
      store.ownerId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    }
  }

  QPointer<EntitlementsRefresher> self(this);
  // The rights flags follow the stored user even when the refresher went
  // meanwhile, as long as the store is there.
  const QPointer<CacheHelper> prefs(&prefs_);
  // Changed rights save the user, set the flags and send the signal. Without such a change, only
  // the scanner settings or the soft-confirm flag can still cause a save, and then no signal
  // follows.
  if (rightsSignature(*copy) != signatureBefore) {
    co_await CachingData::replaceCachedUserData(prefs_, *copy);
    const bool manage = user.permissionNames.contains(QStringLiteral("manage_availability"));
    // The wider right includes the narrower one: manage_availability sets both flags,
    // branch_busy_toggle alone sets only the second.
    const bool busy = manage || user.permissionNames.contains(QStringLiteral("branch_busy_toggle"));
    if (prefs) {
      prefs->putBool(QStringLiteral("can_manage_availability"), manage);
      prefs->putBool(QStringLiteral("can_branch_busy_toggle"), busy);
    }
    if (!self || generation != generation_) co_return;
    // Set before the signal, so receivers find the navigation ids from before the merge in place.
    lastChange_ = EntitlementsChange{navBefore};
    emit lastChangeChanged();
    co_return;
  }
  const QString scannerAfter =
      user.store && user.store->scannerConfig ? QString::fromStdString(user.store->scannerConfig->dump()) : QString();
  const bool rxAfter = user.store ? user.store->rxSoftConfirm : true;
  if (scannerAfter != scannerBefore || rxAfter != rxBefore) co_await CachingData::replaceCachedUserData(prefs_, *copy);
}

QString EntitlementsRefresher::currentBranchId(const CacheHelper& prefs, const LoginModel& model) {
  // The till's selected branch first: a cashier may work in a branch other
  // than their own.
  if (const auto selected = prefs.get(QStringLiteral("branchId"))) {
    QString id;
    // The preference may hold text or an integer; another type, or blank text, falls through to
    // the user's own branch.
    if (const auto* s = std::get_if<QString>(&*selected)) id = s->trimmed();
    if (const auto* i = std::get_if<qint64>(&*selected)) id = QString::number(*i);
    if (!id.isEmpty()) return id;
  }
  if (model.user && model.user->branchId) return model.user->branchId->trimmed();
  return {};
}

// Copies the selected branch's two pricing fields from the server into the cached branch list.
// Before the request it checks that the branch is known; after it, everything read from the cache
// is read again.
QCoro::Task<void> EntitlementsRefresher::refreshBranchPricing(QString token, quint64 generation) {
  const auto first = CachingData::getCachedUserDataCopy(prefs_);
  if (!first || !first->branches || first->branches->empty()) co_return;
  const QString branchId = currentBranchId(prefs_, *first);
  if (branchId.isEmpty()) co_return;
  // Relies on the model having branches, which the check above ensures for first.
  const auto known = [&](const LoginModel& m) {
    return std::any_of(m.branches->begin(), m.branches->end(),
                       [&](const Json& b) { return b.is_object() && textOf(b.value("id", Json())) == branchId; });
  };
  if (!known(*first)) co_return;
  // Without a usable path for this id, no request is sent.
  const auto path = ApiPath::withId(QStringLiteral("/store/branch"), branchId);
  if (!path) co_return;

  QPointer<EntitlementsRefresher> self(this);
  const HttpResult r = co_await http_.getDataWithToken(token, *path);
  if (!self || generation != generation_ || !r.ok()) co_return;
  const Json& body = r.data();
  // The branch may sit under "branch" or "data", and either may wrap it in one more "data".
  const Json* branch = objectAt(body, "branch");
  if (!branch) branch = objectAt(body, "data");
  if (!branch) co_return;
  if (const Json* inner = objectAt(*branch, "data")) branch = inner;
  // An answer that names another branch is dropped; one without an id is taken as the branch asked
  // for.
  if (branch->contains("id") && textOf((*branch)["id"]) != branchId) co_return;

  // The cache may have changed or the till switched branches during the request, so the copy, the
  // selection and the list entry are all looked up anew.
  auto copy = CachingData::getCachedUserDataCopy(prefs_);
  if (!copy || !copy->branches || copy->branches->empty()) co_return;
  if (currentBranchId(prefs_, *copy) != branchId) co_return;
  auto it = std::find_if(copy->branches->begin(), copy->branches->end(),
                         [&](const Json& b) { return b.is_object() && textOf(b.value("id", Json())) == branchId; });
  if (it == copy->branches->end()) co_return;
  Json entry = *it;
  bool changed = false;
  for (const char* key : {"service_charge_pct", "vat_inclusive_pricing"}) {
    if (!branch->contains(key)) continue;
    const Json& v = (*branch)[key];
    // Compared as JSON text, so a change of type counts too: 10 and 10.0 differ. A field the
    // cached entry lacks is also a change.
    if (!entry.contains(key) || entry[key].dump() != v.dump()) {
      entry[key] = v;
      changed = true;
    }
  }
  if (!changed) co_return;
  *it = entry;
  const QPointer<CacheHelper> prefs(&prefs_);
  co_await CachingData::replaceCachedUserData(prefs_, *copy);
  // The separate "branches" preference gets the same list, so it does not lag behind the cached
  // user.
  if (prefs) prefs->putString(QStringLiteral("branches"), copy->branchesJson());
}

// Looks for the flag in the features of the answer, the user, the user's data and the store, in
// that order. The first value that is not null decides: false at the top wins over true further
// in.
bool EntitlementsRefresher::realtimeSyncV2From(const Json& answer) {
  if (!answer.is_object()) return false;
  const auto lookIn = [](const Json* features) -> const Json* {
    if (!features || !features->is_object()) return nullptr;
    auto it = features->find("realtime_sync_v2");
    if (it == features->end() || it->is_null()) return nullptr;
    return &*it;
  };
  const Json* user = objectAt(answer, "user");
  const Json* userData = user ? objectAt(*user, "data") : nullptr;
  // With a "data" object the store is looked for only inside it; the user object itself is used
  // when there is none.
  const Json* store = userData ? objectAt(*userData, "store") : (user ? objectAt(*user, "store") : nullptr);
  const Json* found = lookIn(objectAt(answer, "features"));
  if (!found && user) found = lookIn(objectAt(*user, "features"));
  if (!found && userData) found = lookIn(objectAt(*userData, "features"));
  if (!found && store) found = lookIn(objectAt(*store, "features"));
  if (!found) return false;
  // Accepts true, the integer 1 and the texts "1" and "true"; 2, "True" or 1.0 give false.
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number_integer() || found->is_number_unsigned()) return found->get<qint64>() == 1;
  if (found->is_string()) {
    const std::string s = found->get<std::string>();
    return s == "1" || s == "true";
  }
  return false;
}

// A text to compare rights before and after a merge, always with five slots. Permissions b,a with
// the role cashier, no ownership, no module list and no vertical give
// [["a","b"],"cashier",false,null,null]; without a user all five are null. A field left out here
// does not count as a change of rights.
QString EntitlementsRefresher::rightsSignature(const LoginModel& model) {
  Json sig = Json::array();
  if (!model.user) {
    for (int i = 0; i < 5; ++i) sig.push_back(nullptr);
    return QString::fromStdString(sig.dump());
  }
  const User& u = *model.user;
  sig.push_back(listOrNull(u.permissionNames));
  sig.push_back(u.role && u.role->name ? Json(u.role->name->toStdString()) : Json(nullptr));
  sig.push_back(u.isOwner());
  sig.push_back(u.store ? listOrNull(u.store->disabledModules) : Json(nullptr));
  sig.push_back(u.store && u.store->businessVertical ? Json(u.store->businessVertical->toStdString()) : Json(nullptr));
  return QString::fromStdString(sig.dump());
}

}  // namespace vel
