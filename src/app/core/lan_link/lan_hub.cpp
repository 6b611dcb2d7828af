/*
 * Runs the till's end of the LAN link: an HTTP server for kitchen screens, a repeating beacon that
 * announces it, and the check of signed requests. Starting a session loads the settings and, if
 * the switch is on, resolves store, branch and till identity, derives the key, picks the address
 * and binds the server; the beacon starts once the bind has succeeded. Visible state is replaced
 * as a whole through publish(), which signals real changes. A generation number, raised by each
 * bind and stop, lets late completions notice that they have been overtaken.
 */
#include "core/lan_link/lan_hub.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QHostAddress>

#include "core/env/device_identity.h"
#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "core/helpers/caching_data.h"
#include "core/lan_link/lan_http_server.h"
#include "core/models/login_model.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "core/vertical/vertical_gate.h"

namespace vel {
namespace {

// Blank text counts as absent, so callers need only test for presence.
std::optional<QString> lanHubTrimmed(const std::optional<QString>& v) {
  if (!v) return std::nullopt;
  const QString t = v->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

// A loopback scope accepts loopback addresses alone; otherwise loopback and link-local ones are
// left out, since other devices on the network could not use them to reach the till.
bool lanHubEligible(const QHostAddress& address, bool loopbackScope)
{
  if (address.isNull()) return false;
  if (loopbackScope) return address.isLoopback();
  return !address.isLoopback() && !address.isLinkLocal();
}

}  // namespace

QString lanHubPhaseName(LanHubPhase phase)
{
  switch (phase) {
    case LanHubPhase::off: return QStringLiteral("off");
    case LanHubPhase::starting: return QStringLiteral("starting");
    case LanHubPhase::running: return QStringLiteral("running");
    case LanHubPhase::portBusy: return QStringLiteral("portBusy");
    case LanHubPhase::noStore: return QStringLiteral("noStore");
    case LanHubPhase::error: return QStringLiteral("error");
  }
  return QString();
}

LanHub::LanHub(CacheHelper& prefs, LanLinkScope scope, LanHubPorts& ports, KitchenSend& kitchen, QObject* parent)
    : QObject(parent), prefs_(prefs), scope_(std::move(scope)), ports_(ports), kitchen_(kitchen), log_(prefs)
{
}

// The server's handler captures this object, so the server is closed while the members it uses
// still exist.
LanHub::~LanHub()
{
  delete beaconTimer_;
  if (server_) server_->closeNow();
}

// An error while reading either setting counts as the kitchen being off.
bool LanHub::kitchenSwitchOn(const CacheHelper& prefs, StoreCapabilities& caps) {
  try {
    return caps.kdsEnabled() && VerticalGate::kitchenEnabled(prefs);
  } catch (...) {
    return false;
  }
}

void LanHub::publish(LanHubState next)
{
  // Callers copy state_, change the copy and pass it here. The comparison keeps an unchanged state
  // from waking listeners.
  if (next == state_) return;
  state_ = std::move(next);
  emit stateChanged();
}

void LanHub::startSession()
{
  // The order matters: ensureRunning() returns at once unless active_ is set and the settings have
  // filled in the enabled flag.
  active_ = true;
  observeLifecycle();
  loadSettings();
  log_.load();
  if (state_.enabled) ensureRunning(false);
  flushOutbox();
}

void LanHub::endSession()
{
  // Cleared before the stop, so an ensureRunning() still waiting for the device identity gives up
  // when it resumes.
  active_ = false;
  stopServing(LanHubPhase::off);
}

void LanHub::observeLifecycle()
{
  // Sessions can start repeatedly, but the application signals must be connected once, or each
  // event would be handled several times.
  if (observing_) return;
  observing_ = true;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
    connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
      if (s == Qt::ApplicationActive) didChangeAppLifecycleState(LanAppState::resumed);
    });
  }
  connect(app, &QCoreApplication::aboutToQuit, this, [this] { didChangeAppLifecycleState(LanAppState::detached); });
}

void LanHub::loadSettings()
{
  try {
    LanHubState next = state_;
    next.enabled = prefs_.getDataBool(kEnabledKey).value_or(false);
    std::optional<QString> code = prefs_.getDataString(kCodeKey);
    // A missing or malformed code is replaced and stored at once, so the screens can go on using
    // the same one after a restart.
    if (!code || !LanProtocol::isPairingCode(*code)) {
      code = newCode();
      (void)prefs_.putString(kCodeKey, *code);
    }
    next.code = code;
    publish(std::move(next));
  } catch (...) {
  }
}

QString LanHub::newCode()
{
  QString code;
  // Built as text, digit by digit, so leading zeros survive: 0, 0, 7, 1, 4, 2 gives "007142".
  for (int i = 0; i < 6; ++i) code += QChar(u'0' + char16_t(scope_.random->below(10)));
  return code;
}

void LanHub::setEnabled(bool enabled)
{
  LanHubState next = state_;
  next.enabled = enabled;
  // Published before the setting is stored, so the switch takes effect even if storing throws, and
  // before ensureRunning(), which reads the flag from state_.
  publish(std::move(next));
  try {
    (void)prefs_.putBool(kEnabledKey, enabled);
  } catch (...) {
  }
  if (enabled) {
    ensureRunning(false);
  } else {
    stopServing(LanHubPhase::off);
  }
}

QCoro::Task<bool> LanHub::rotateCode()
{
  // The hub may be destroyed while the write is awaited; the guarded pointer is checked before any
  // member is touched again.
  QPointer<LanHub> self(this);
  const QString code = newCode();
  bool kept = false;
  try {
    kept = co_await prefs_.putString(kCodeKey, code);
  } catch (...) {
    reportCaught(u"storing a new LAN pairing code");
  }
  // A code the till could not keep would be gone at its next start, and
  // the screens typed it for nothing: they keep the code they have.
  if (!self || !kept) co_return false;
  self->switchCode(code);
  co_return true;
}

void LanHub::switchCode(const QString& code)
{
  // Devices and replay entries belong to the old code and go with it. The server keeps running:
  // verify() reads key_ per request, so signatures made with the old code stop matching once the
  // key is derived again. That must come after publish(), since deriveKey() reads the code from
  // state_.
  deviceMap_.clear();
  replay_.clear();
  LanHubState next = state_;
  next.code = code;
  next.devices.clear();
  publish(std::move(next));
  deriveKey();
}

void LanHub::didChangeAppLifecycleState(LanAppState state)
{
  switch (state) {
    case LanAppState::resumed:
      // Forces the beacon to restart even if the server is still up, which also sends one
      // immediately after the return to the foreground.
      if (active_ && state_.enabled) ensureRunning(true);
      flushOutbox();
      break;
    case LanAppState::detached:
      stopServing(LanHubPhase::off);
      break;
    case LanAppState::inactive:
    case LanAppState::paused:
      break;
  }
}

bool LanHub::readScope()
{
  std::optional<QString> store;
  try {
    const auto user = CachingData::getCachedUserData(prefs_);
    if (user && user->user && user->user->store) store = lanHubTrimmed(user->user->store->id);
  } catch (...) {
    store.reset();
  }
  // Without a store the earlier store_ and branch_ stay as they were; the caller must act on false
  // and not go on with them. A missing branch is allowed.
  if (!store) return false;
  store_ = store;
  branch_ = lanHubTrimmed(prefs_.getDataString(QStringLiteral("branchId")));
  return true;
}

void LanHub::deriveKey()
{
  // Code, store and till identity are all required, the branch is not. With one of them absent the
  // key is cleared, and verify() then answers unsigned_ to every request.
  if (state_.code && store_ && pos_) {
    key_ = LanProtocol::deriveKey(*state_.code, *store_, branch_, *pos_);
  } else {
    key_.reset();
  }
}

QCoro::Task<void> LanHub::ensureRunning(bool forceCheck)
{
  if (!active_ || !state_.enabled) co_return;
  if (!readScope()) {
    stopServing(LanHubPhase::noStore);
    co_return;
  }
  if (!pos_) {
    const QPointer<LanHub> self(this);
    QString id;
    try {
      id = co_await DeviceIdentity::id(prefs_);
    } catch (...) {
      id.clear();
    }
    if (!self) co_return;
    // Another call may have set the identity during the wait, and the first one wins. An
    // unreadable or empty identity falls back to "pos", so the hub can still serve.
    if (!pos_) pos_ = id.isEmpty() ? QStringLiteral("pos") : id;
    // The switch may have gone off while the identity was read.
    if (!active_ || !state_.enabled) co_return;
  }
  deriveKey();
  log_.bindScope(*store_, branch_);
  refreshIp();
  // A running server is kept, not bound again. Its beacon is restarted on a forced check or when
  // there is none.
  if (!server_) {
    bind();
  } else if (forceCheck || !beaconTimer_) {
    startBeacon();
  }
}

void LanHub::bind()
{
  // The number is passed to completeBind(). If this bind gets 4 and a stop raises the counter to
  // 5, the completion for 4 closes the server it has just opened.
  const int g = ++generation_;
  LanHubState next = state_;
  next.phase = LanHubPhase::starting;
  publish(std::move(next));
  // The bind completes on the next turn of the loop, as a late completion
  // would: a stop or a second bind meanwhile makes it close its own server.
  QTimer::singleShot(0, this, [this, g] { completeBind(g); });
}

void LanHub::completeBind(int g)
{
  auto server = std::make_unique<LanHttpServer>([this, g](const LanHttpRequest& r) { return handle(r, g); },
                                                &LanHub::refuseRoute);
  const QHostAddress address(scope_.httpAddress);
  const LanBindResult result =
      address.isNull() ? LanBindResult::error : server->listen(address, scope_.httpPort);
  if (result == LanBindResult::ok) {
    // The server is still local here, so closing it and returning leaves a newer server_
    // untouched.
    if (generation_ != g || !state_.enabled || !active_) {
      server->closeNow();
      return;
    }
    server_ = std::move(server);
    LanHubState next = state_;
    next.phase = LanHubPhase::running;
    publish(std::move(next));
    startBeacon();
    return;
  }
  // A failure that a stop has overtaken tells nothing any more.
  if (generation_ != g) return;
  LanHubState next = state_;
  next.phase = result == LanBindResult::portBusy ? LanHubPhase::portBusy : LanHubPhase::error;
  publish(std::move(next));
}

void LanHub::stopServing(LanHubPhase phase)
{
  // Raised first, so that a bind still pending is invalid from here on, even when no server exists
  // yet.
  ++generation_;
  delete beaconTimer_;
  beaconTimer_ = nullptr;
  beacon_.reset();
  if (std::unique_ptr<LanHttpServer> server = std::move(server_)) {
    server->closeNow();
    // A request being answered may be on this server's stack.
    server.release()->deleteLater();
  }
  LanHubState next = state_;
  next.phase = phase;
  publish(std::move(next));
}

// Asks the server for the port it really holds, so the beacon stays right when the configured port
// is 0 and the system picks one.
quint16 LanHub::servingPort() const { return server_ ? server_->port() : scope_.httpPort; }

void LanHub::startBeacon()
{
  delete beaconTimer_;
  beaconTimer_ = new ClockTimer(this);
  beaconTimer_->setInterval(kBeaconMs);
  connect(beaconTimer_, &ClockTimer::timeout, this, [this] { beat(); });
  beaconTimer_->start();
  // Sends the first beacon now instead of after a full interval, so screens need not wait for it.
  beat();
}

void LanHub::beat()
{
  if (!server_ || !store_ || !pos_) return;
  ++beats_;
  if (beats_ % kRefreshEveryBeats == 0) refreshIp();
  // Opened on demand: if opening fails or an earlier send dropped the socket, the next beat tries
  // again.
  if (!beacon_) {
    if (scope_.openBeacon) beacon_ = scope_.openBeacon(scope_.beaconAddress);
    if (!beacon_) return;
  }
  const QByteArray payload = LanProtocol::beacon(*store_, branch_, *pos_, servingPort()).toUtf8();
  const QStringList targets = scope_.beaconTargets ? *scope_.beaconTargets : broadcastTargets(state_.ip, ipPrefix_);
  for (const QString& target : targets) {
    if (beacon_->send(payload, target, scope_.beaconPort) == LanBeaconSocket::Sent::socketError) {
      // A broken socket would fail for the remaining targets too, so this round ends. Other send
      // results do not stop the loop.
      beacon_.reset();
      return;
    }
  }
}

int LanHub::rank(const QString& interfaceName, const QString& address)
{
  const QString name = interfaceName.toLower();
  int score = 0;
  if (name.startsWith(u"wlan") || name.startsWith(u"wl") || name.contains(u"wi")) score = 4;
  if (name.startsWith(u"eth") || name.startsWith(u"en")) score += 3;
  for (const char16_t* down : {u"tun", u"tailscale", u"rmnet", u"ccmni"}) {
    if (name.contains(QStringView(down))) {
      score -= 6;
      break;
    }
  }
  static const QRegularExpression private172(QStringLiteral("^172\\.(1[6-9]|2\\d|3[01])\\."));
  if (address.startsWith(u"192.168.") || address.startsWith(u"10.") || private172.match(address).hasMatch()) score += 2;
  if (address.startsWith(u"100.")) score -= 3;
  return score;
}

QStringList LanHub::broadcastTargets(const std::optional<QString>& ip, int prefix)
{
  QStringList targets{QStringLiteral("255.255.255.255")};
  if (!ip) return targets;
  const QStringList parts = ip->split(u'.');
  if (parts.size() != 4) return targets;
  QString directed;
  const QHostAddress address(*ip);
  if (prefix >= 1 && prefix <= 30 && address.protocol() == QAbstractSocket::IPv4Protocol) {
    // The netmask says where the network ends: on a /16 the first three
    // parts would name a host.
    const quint32 mask = ~quint32(0) << (32 - prefix);
    directed = QHostAddress(address.toIPv4Address() | ~mask).toString();
  } else if (prefix < 0) {
    directed = parts.mid(0, 3).join(u'.') + QStringLiteral(".255");
  }
  if (!directed.isEmpty() && !targets.contains(directed)) targets << directed;
  return targets;
}

void LanHub::refreshIp()
{
  std::optional<QString> best;
  int bestPrefix = -1;
  // Lower than any score rank() can return, so the first eligible address is always taken. Later
  // ones must score strictly higher, so the first wins a tie.
  int bestScore = -100;
  try {
    const QList<LanNetInterface> list = scope_.interfaces ? scope_.interfaces() : QList<LanNetInterface>{};
    for (const LanNetInterface& iface : list) {
      for (qsizetype i = 0; i < iface.addresses.size(); ++i) {
        const QString& text = iface.addresses.at(i);
        if (!lanHubEligible(QHostAddress(text), scope_.loopback)) continue;
        const int score = rank(iface.name, text);
        if (score > bestScore) {
          bestScore = score;
          best = text;
          bestPrefix = i < iface.prefixes.size() ? iface.prefixes.at(i) : -1;
        }
      }
    }
  } catch (...) {
    best.reset();
  }
  if (bestScore < 0) best.reset();
  // Updated before the comparison below, because the prefix can change while the address stays the
  // same, and beat() uses both.
  ipPrefix_ = best ? bestPrefix : -1;
  if (best == state_.ip) return;
  LanHubState next = state_;
  next.ip = best;
  publish(std::move(next));
}

// The checks run from cheap to final: headers present, time within the allowed skew, signature,
// then replay. The replay entry is claimed last, so a request with a wrong signature never uses
// one up.
LanAuthResult LanHub::verify(const LanHttpRequest& request, const QString& method, const QString& body)
{
  const QString ts = request.header(LanProtocol::kTsHeader).value_or(QString());
  const QString sig = request.header(LanProtocol::kSigHeader).value_or(QString());
  if (!key_ || ts.isEmpty() || sig.isEmpty()) return LanAuthResult::unsigned_;
  bool number = false;
  const qint64 sent = ts.toLongLong(&number, 10);
  if (!number) return LanAuthResult::staleTs;
  const qint64 now = Clock::nowMs();
  // Unsigned arithmetic: a time near either end of the range must not wrap.
  const quint64 skew = sent > now ? quint64(sent) - quint64(now) : quint64(now) - quint64(sent);
  if (skew > quint64(LanProtocol::kMaxSkewMs)) return LanAuthResult::staleTs;
  QStringList candidates{request.path};
  // The signature may cover the path with or without its query: for path "/a" and query "x=1" both
  // "/a" and "/a?x=1" are tried.
  if (request.query) candidates << request.path + u'?' + *request.query;
  bool matched = false;
  // The comparison stands left of the "or", so it runs for each candidate even after one has
  // matched.
  for (const QString& path : candidates) matched = LanProtocol::sameHex(LanProtocol::sign(*key_, method, path, ts, body), sig) || matched;
  if (!matched) return LanAuthResult::badSig;
  if (!replay_.claim(ts, sig, now)) return LanAuthResult::replay;
  return LanAuthResult::ok;
}

void LanHub::noteTable(const std::optional<QString>& tableId, const std::optional<QString>& nameAr,
                       const std::optional<QString>& nameEn) {
  const auto id = lanHubTrimmed(tableId);
  if (!id) return;
  const auto ar = lanHubTrimmed(nameAr);
  const auto en = lanHubTrimmed(nameEn);
  if (!ar && !en) return;
  // When the limit is exceeded the whole map is emptied instead of tracking which entry is oldest;
  // names come back as tables are noted again.
  if (tableNames_.size() > kMaxTableNames) tableNames_.clear();
  // A single known name serves both languages, so a stored entry never has an empty side.
  tableNames_.insert(*id, LanTableNames{ar ? *ar : *en, en ? *en : *ar});
}

std::optional<LanTableNames> LanHub::tableNames(const QString& tableId) const {
  // Trimmed as in noteTable(), so an id with stray spaces finds the same entry.
  const auto it = tableNames_.constFind(tableId.trimmed());
  if (it == tableNames_.cend()) return std::nullopt;
  return *it;
}

}  // namespace vel
