/*
 * Drives the chip from one map, entry_. A load fetches the branch list, picks an entry and stores
 * it through setEntry; apply sends a change and stores the entry in the reply the same way; the
 * getters work out label, flags and visibility from that map on demand. One timer repeats the
 * load, the other runs onResume when a pause ends. Both coroutines may outlive the object, so
 * after their wait they test a QPointer before touching members.
 */
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"

#include <QCoroTask>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/time_text.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

QString busyToggleChipStateText(const QVariant& v) { return v.toString(); }

// Only text is read as a time, so a missing value, or the null that onResume stores, gives none.
std::optional<QDateTime> parseTime(const QVariant& v) {
  if (v.typeId() != QMetaType::QString) return std::nullopt;
  return localDateTimeOfText(v.toString());
}

QString hhmm(const QDateTime& t) { return localTimeText(t, QStringLiteral("HH:mm")); }

QString pick(bool arabic, const char* ar, const char* en) { return QString::fromUtf8(arabic ? ar : en); }

void showResumedNotice(QQuickItem* context) {
  AppNotice::show(context, pick(isArabicUi(), "رجعنا نستقبل طلبات", "Taking orders again"),
                  {.kind = NoticeKind::info});
}

}  // namespace

BusyToggleChipState::BusyToggleChipState(QObject* parent)
    : QObject(parent),
      presetRows_([](const BusyPresetRow& r) { return r.key; },
                  {{"key", [](const BusyPresetRow& r) { return QVariant(r.key); }},
                   {"title", [](const BusyPresetRow& r) { return QVariant(r.title); }}},
                  this),
      refreshTimer_(new ClockTimer(this)),
      resumeTimer_(new ClockTimer(this)) {
  // The rows hold titles already picked for one language, so a language switch must rebuild them;
  // the label is worked out on each read and needs only the changed signal connected below.
  connect(&I18n::instance(), &I18n::localeChanged, this, &BusyToggleChipState::showPresets);
  resumeTimer_->setSingleShot(true);
  connect(resumeTimer_, &ClockTimer::timeout, this, &BusyToggleChipState::onResume);
  connect(refreshTimer_, &ClockTimer::timeout, this, &BusyToggleChipState::reload);
  connect(&I18n::instance(), &I18n::localeChanged, this, &BusyToggleChipState::changed);
  refreshTimer_->start(kRefreshMs);
  // The first load once the creator has set its bindings.
  Clock::singleShot(0, this, [this] { reload(); });
}

BusyToggleChipState::~BusyToggleChipState() = default;

// Either permission is enough, and one that is missing from the store counts as false.
bool BusyToggleChipState::busyAllowed(const CacheHelper& prefs) {
  if (prefs.getDataBool(QStringLiteral("can_branch_busy_toggle")).value_or(false)) return true;
  return prefs.getDataBool(QStringLiteral("can_manage_availability")).value_or(false);
}

void BusyChipPeers::announceResumed(QQuickItem* context, const QDateTime& resumeAt) {
  // Compares with the last announced time only: two chips whose pause ended at 14:00 give one
  // notice, and a later pause ending at 15:00 gives a new one.
  if (lastAnnounced_ && *lastAnnounced_ == resumeAt) return;
  lastAnnounced_ = resumeAt;
  showResumedNotice(context);
}

// Drops the returned task: a QCoro task starts at once and finishes by itself, so no one has to
// wait for it.
void BusyToggleChipState::reload() { load(); }

QCoro::Task<void> BusyToggleChipState::load() {
  const QString token = prefs_ ? prefs_->getDataString(QStringLiteral("token")).value_or(QString()) : QString();
  if (!allowed() || token.isEmpty()) co_return;
  QPointer<BusyToggleChipState> self(this);
  // A count and not a flag, because the timer, the peers and onResume can start loads that
  // overlap.
  ++loadsRunning_;
  // No helper: the load fails as an unanswered one does.
  HttpResult r;
  if (http_) r = co_await http_->getDataWithToken(token, QStringLiteral("/store/branch-busy"));
  // What follows runs to its end without waiting.
  if (self) --self->loadsRunning_;
  // A failed request keeps the last known entry, so the chip does not vanish on one lost answer.
  if (!self || !r.ok()) co_return;
  const auto& body = r.data();
  // A named value, so `data` can refer to it without a copy and `chosen` can point into `data`
  // after the loop.
  const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
  const auto& data = body.is_object() && body.contains("data") && body["data"].is_array() ? body["data"] : empty;
  const QString branchId = prefs_ ? prefs_->getDataString(QStringLiteral("branchId")).value_or(QString()) : QString();
  const nlohmann::ordered_json* chosen = nullptr;
  for (const auto& item : data) {
    if (!item.is_object()) continue;
    // The first object is the fallback until an id matches. With entries 3 and 7, a stored branch
    // "7" picks the second; no stored branch, or an unknown one, picks 3.
    if (!chosen) chosen = &item;
    const auto& id = item.contains("branch_id") ? item["branch_id"] : nlohmann::ordered_json();
    // A numeric id is written out as text, so 7 and "7" both match a stored "7".
    const QString idText = id.is_string() ? QString::fromStdString(id.get<std::string>())
                                          : (id.is_null() ? QString() : QString::fromStdString(id.dump()));
    if (!branchId.isEmpty() && idText == branchId) {
      chosen = &item;
      break;
    }
  }
  // With no entry the chip hides, and a countdown left from an earlier pause must not fire.
  if (!chosen) {
    entry_.reset();
    presets_.clear();
    showPresets();
    resumeTimer_->stop();
    emit changed();
    co_return;
  }
  // The entry goes in first, because armResumeTimer reads the pause and its end from it.
  setEntry(*chosen);
  armResumeTimer();
}

void BusyToggleChipState::setEntry(const nlohmann::ordered_json& entry) {
  // The trip through JSON text turns the value into Qt types, which the getters then test, such as
  // Bool for "is_paused".
  QVariantMap map = QVariant::fromValue(QJsonDocument::fromJson(QByteArray::fromStdString(entry.dump())).object())
                        .toMap();
  entry_ = map;
  presets_.clear();
  for (const QVariant& p : map.value(QStringLiteral("presets")).toList())
    if (p.typeId() == QMetaType::QVariantMap) presets_.append(p);
  // The rows are replaced before changed goes out, so a handler that reads them sees the new
  // presets.
  showPresets();
  emit changed();
}

std::optional<QDateTime> BusyToggleChipState::busyUntil() const {
  if (!entry_) return std::nullopt;
  return parseTime(entry_->value(QStringLiteral("busy_until")));
}

bool BusyToggleChipState::busyActive() const {
  if (!entry_) return false;
  const QVariant mode = entry_->value(QStringLiteral("busy_mode"));
  // A missing key gives an invalid variant and a JSON null a valid but null one, so both are
  // tested; any other mode except "off" counts as busy.
  return mode.isValid() && !mode.isNull() && busyToggleChipStateText(mode) != QLatin1String("off");
}

bool BusyToggleChipState::paused() const {
  if (!entry_) return false;
  const QVariant v = entry_->value(QStringLiteral("is_paused"));
  // Only a real JSON true counts; the text "true" or the number 1 does not.
  return v.typeId() == QMetaType::Bool && v.toBool();
}

bool BusyToggleChipState::resumeTimerActive() const { return resumeTimer_->isActive(); }

void BusyToggleChipState::armResumeTimer() {
  // A busy branch that still takes orders, or a pause without an end, passes none, which only
  // stops the timer.
  startResumeTimer(*resumeTimer_, entry_ && paused() ? busyUntil() : std::nullopt);
}

void BusyToggleChipState::startResumeTimer(ClockTimer& timer, const std::optional<QDateTime>& until) {
  // Stopping first means that a rejected time leaves no earlier countdown running. An end 30 s
  // ahead then starts 30000 + 1000 = 31000 ms.
  timer.stop();
  if (!until) return;
  const qint64 d = until->toMSecsSinceEpoch() - Clock::nowMs();
  if (d < 0 || d > kMaxResumeMs) return;
  timer.start(d + 1000);
}

void BusyToggleChipState::onResume() {
  if (!entry_) return;
  // Read before the entry is edited, since "busy_until" is overwritten below and the notice needs
  // the old time.
  const auto until = busyUntil();
  (*entry_)[QStringLiteral("busy_mode")] = QStringLiteral("off");
  (*entry_)[QStringLiteral("is_paused")] = false;
  (*entry_)[QStringLiteral("busy_until")] = QVariant::fromValue(nullptr);
  emit changed();
  if (until) {
    if (peers_) peers_->announceResumed(context_, *until);
    else showResumedNotice(context_);
  }
  // The edits above show the resumed state at once; this load then replaces them with what the
  // server says.
  load();
}

QString BusyToggleChipState::label() const {
  const bool ar = isArabicUi();
  // The mode decides first, then the end time picks the timed or the open-ended wording, and the
  // pause flag picks between paused and busy.
  if (entry_ && busyActive()) {
    if (const auto until = busyUntil())
      return paused() ? pick(ar, "موقفين الطلبات لحد ", "Orders paused until ") + hhmm(*until)
                      : pick(ar, "مشغول لحد ", "Busy until ") + hhmm(*until);
    return paused() ? pick(ar, "موقوف لحد ما ألغيه", "Paused until cancelled")
                    : pick(ar, "مشغول لحد ما ألغيه", "Busy until cancelled");
  }
  return pick(ar, "الفرع شغال", "Accepting orders");
}

void BusyToggleChipState::showPresets() {
  const bool ar = isArabicUi();
  std::vector<BusyPresetRow> rows;
  for (const QVariant& v : std::as_const(presets_)) {
    const QVariantMap p = v.toMap();
    // Skipped only in the rows: the preset stays in presets_, where apply can still find it by
    // key.
    if (busyToggleChipStateText(p.value(QStringLiteral("mode"))) == QLatin1String("paused")) continue;
    rows.push_back({busyToggleChipStateText(p.value(QStringLiteral("key"))),
                    busyToggleChipStateText(p.value(ar ? QStringLiteral("label_ar") : QStringLiteral("label_en")))});
  }
  presetRows_.replace(std::move(rows));
}

bool BusyToggleChipState::showHeading() const { return !presets_.isEmpty() || (busyActive() && !paused()); }

bool BusyToggleChipState::showChip() const {
  // Without an entry the chip stays hidden, so it does not appear before a first successful load.
  if (!online() || !allowed() || !entry_) return false;
  return onlineOrdering() && posPauseAllowed();
}

bool BusyToggleChipState::listed() const {
  // A pinned value wins, then the live capabilities, then the defaults of a fresh StoreCaps;
  // onlineOrdering follows the same order.
  return listedPin_.value_or(caps_ ? caps_->caps().listed.enabled : StoreCaps().listed.enabled);
}

bool BusyToggleChipState::onlineOrdering() const {
  return onlineOrderingPin_.value_or(caps_ ? caps_->caps().onlineOrdering.enabled
                                           : StoreCaps().onlineOrdering.enabled);
}

bool BusyToggleChipState::posPauseAllowed() const {
  if (posPauseAllowedPin_) return *posPauseAllowedPin_;
  return (caps_ ? caps_->caps().posPauseAllowed : StoreCaps().posPauseAllowed).value_or(true);
}

bool BusyToggleChipState::online() const {
  if (onlinePin_) return *onlinePin_;
  return net_ ? net_->isOnline() : true;
}

void BusyToggleChipState::setNet(NetStatus* net) {
  if (net == net_) return;
  // Without this the previous monitor would go on triggering changed after being replaced.
  disconnect(netSub_);
  net_ = net;
  if (net_) netSub_ = connect(&net_->listenable(), &NetStatus::onlineChanged, this, &BusyToggleChipState::changed);
  emit changed();
}

void BusyToggleChipState::setCapabilities(StoreCapabilities* caps) {
  if (caps == caps_) return;
  disconnect(capsSub_);
  caps_ = caps;
  if (caps_) capsSub_ = connect(caps_, &StoreCapabilities::capsChanged, this, &BusyToggleChipState::changed);
  emit changed();
}

void BusyToggleChipState::setHttp(HttpHelper* http) {
  if (http == http_) return;
  http_ = http;
  emit httpChanged();
}

void BusyToggleChipState::setPrefs(CacheHelper* prefs) {
  if (prefs == prefs_) return;
  prefs_ = prefs;
  emit prefsChanged();
  // The permission comes from the store, so allowed and showChip may change with it, and they
  // notify through changed.
  emit changed();
}

void BusyToggleChipState::setPeers(BusyChipPeers* peers) {
  if (peers == peers_) return;
  disconnect(peersSub_);
  peers_ = peers;
  if (peers_) peersSub_ = connect(peers_, &BusyChipPeers::refreshed, this, &BusyToggleChipState::reload);
  emit changed();
}

void BusyToggleChipState::pin(std::optional<bool>& slot, bool v) {
  // An empty slot differs from false, so pinning false for the first time still takes hold.
  if (slot == v) return;
  slot = v;
  emit changed();
}

void BusyToggleChipState::applyRow(const QString& presetKey) { apply(presetKey); }

QCoro::Task<void> BusyToggleChipState::apply(QString presetKey) {
  const QString token = prefs_ ? prefs_->getDataString(QStringLiteral("token")).value_or(QString()) : QString();
  // While one change is in flight a second is dropped, not queued.
  if (!entry_ || token.isEmpty() || applying_) co_return;
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  if (presetKey == QLatin1String("off")) {
    body["mode"] = "off";
  } else {
    const QVariantMap* preset = nullptr;
    QVariantMap found;
    for (const QVariant& v : std::as_const(presets_))
      if (busyToggleChipStateText(v.toMap().value(QStringLiteral("key"))) == presetKey) {
        // Copied because toMap returns a temporary; `preset` only marks that a match was found.
        found = v.toMap();
        preset = &found;
        break;
      }
    // An unknown key ends here, before applying_ is set, so there is nothing to undo.
    if (!preset) co_return;
    body["mode"] = busyToggleChipStateText(found.value(QStringLiteral("mode"))).toStdString();
    // QJsonDocument holds only an array or an object at its top, so each value is wrapped in a
    // list and taken out again: 15 becomes "[15]", then 15. Missing and null values are left out
    // of the request.
    for (const char* k : {"extra_prep_minutes", "minutes"}) {
      const QVariant v = found.value(QString::fromLatin1(k));
      if (!v.isValid() || v.isNull()) continue;
      // Passed through as the server sent them.
      body[k] = nlohmann::ordered_json::parse(QJsonDocument(QJsonArray{QJsonValue::fromVariant(v)})
                                                  .toJson(QJsonDocument::Compact)
                                                  .toStdString())[0];
    }
    const QVariant ind = found.value(QStringLiteral("indefinite"));
    if (ind.typeId() == QMetaType::Bool && ind.toBool()) body["indefinite"] = true;
  }
  const QString branch = busyToggleChipStateText(entry_->value(QStringLiteral("branch_id")));
  // Set and announced before the wait, so the view shows the change in progress and the guard
  // above holds.
  applying_ = true;
  emit changed();
  QPointer<BusyToggleChipState> self(this);
  HttpResult r;
  if (http_) r = co_await http_->putData(body, token, QStringLiteral("/store/branch-busy/") + branch);
  if (!self) co_return;
  // On failure entry_ is untouched, so the chip goes back to showing the state it had before.
  if (!r.ok()) {
    applying_ = false;
    emit changed();
    AppNotice::error(context_, pick(isArabicUi(), "تعذر تحديث حالة الفرع، حاول تاني",
                                    "Could not update the branch status, try again"));
    co_return;
  }
  const auto& reply = r.data();
  // A reply without an entry object keeps the old entry until a later load.
  if (reply.is_object() && reply.contains("data") && reply["data"].is_object()) setEntry(reply["data"]);
  // Cleared before applied is emitted, so its handlers see the chip idle.
  applying_ = false;
  emit changed();
  emit applied();
  if (reply.is_object() && reply.contains("message") && !reply["message"].is_null()) {
    const auto& m = reply["message"];
    QString msg = m.is_string() ? QString::fromStdString(m.get<std::string>()) : QString::fromStdString(m.dump());
    if (!msg.isEmpty()) {
      // Only the text before the first " / " is shown: "A / B" gives "A".
      const qsizetype cut = msg.indexOf(QStringLiteral(" / "));
      AppNotice::info(context_, cut >= 0 ? msg.left(cut) : msg);
    }
  }
}

}  // namespace vel
