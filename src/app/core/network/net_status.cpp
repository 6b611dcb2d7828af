/*
 * Combines link changes, timed probes and the client's reports into one online flag. The first
 * question about the state starts the connectivity source; after that applyStatus, probeNow and
 * the two report methods move the flag through setOnline, which signals real changes only. They
 * share failures_, where 2 means offline, and linkUp_, without which no answer can turn the flag
 * on. The single-shot timer starts a probe, and each finished probe sets the timer again at a pace
 * that fits the result. The coroutines run on the UI thread and may outlive the monitor, so
 * probeNow checks for that after its wait.
 */
#include "core/network/net_status.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkInformation>
#include <QCoroTask>

#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {

ConnectivitySource::~ConnectivitySource() = default;

namespace {

using Status = ConnectivitySource::Status;

// Qt names Ethernet, Wi-Fi, cellular and Bluetooth. It names no tunnel, and
// a backend without the medium feature names nothing: a connected link that
// is not named is taken as the VPN it may be rather than as no link, or such
// a till would stay offline however well the API answers.
std::optional<Status> netStatusStatusOf(const QNetworkInformation* info) {
  if (!info) return std::nullopt;
  switch (info->reachability()) {
    // Unknown gives no status at all, so listeners are told nothing and the flag stays as it was.
    case QNetworkInformation::Reachability::Unknown: return std::nullopt;
    case QNetworkInformation::Reachability::Disconnected: return Status::none;
    // A link that reaches only the local network or site also counts as connected here; whether
    // the API answers is left to the probe.
    default: break;
  }
  if (!info->supports(QNetworkInformation::Feature::TransportMedium)) return Status::vpn;
  switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: return Status::ethernet;
    case QNetworkInformation::TransportMedium::WiFi: return Status::wifi;
    case QNetworkInformation::TransportMedium::Cellular: return Status::mobile;
    case QNetworkInformation::TransportMedium::Bluetooth: return Status::bluetooth;
    case QNetworkInformation::TransportMedium::Unknown: break;
  }
  return Status::vpn;
}

}  // namespace

bool SystemConnectivitySource::start() {
  if (loaded_) return true;
  try {
    using F = QNetworkInformation::Feature;
    // The QNetworkInformation instance is shared by the whole process, so one that is already
    // loaded is reused. Otherwise a backend with both features is tried first, then one with
    // reachability alone.
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Features(F::Reachability) |
                                                    F::TransportMedium) &&
        !QNetworkInformation::loadBackendByFeatures(F::Reachability))
      return false;
    auto* info = QNetworkInformation::instance();
    if (!info) return false;
    // Set only once an instance exists: a failed start can be tried again, and a repeated
    // successful one does not connect the signals twice.
    loaded_ = true;
    const auto tell = [this, info] {
      if (const auto s = netStatusStatusOf(info)) emit statusChanged(*s);
    };
    connect(info, &QNetworkInformation::reachabilityChanged, this, tell);
    connect(info, &QNetworkInformation::transportMediumChanged, this, tell);
    return true;
  } catch (...) {
    return false;
  }
}

std::optional<Status> SystemConnectivitySource::status() const {
  return netStatusStatusOf(loaded_ ? QNetworkInformation::instance() : nullptr);
}

NetStatus::NetStatus(HttpHelper& http, QObject* parent) : QObject(parent), http_(http) {
  timer_ = new ClockTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &ClockTimer::timeout, this, [this] { probeSoon(); });
}

NetStatus::~NetStatus() = default;

void NetStatus::setApiBaseUrl(const QString& baseUrl) {
  baseUrl_ = baseUrl;
  // The probe client keeps the address it was built with, so it is dropped here and the next
  // probeOnce builds one for the new root.
  delete probeClient_;
  probeClient_ = nullptr;
}

void NetStatus::setConnectivitySource(std::unique_ptr<ConnectivitySource> source) {
  source_ = std::move(source);
}

void NetStatus::setGeneralCheck(std::function<QCoro::Task<bool>()> check) { generalCheck_ = std::move(check); }

bool NetStatus::isOnline() {
  ensureStarted();
  return online_;
}

bool NetStatus::apiKnownDown() {
  ensureStarted();
  return !online_;
}

NetStatus& NetStatus::listenable() {
  ensureStarted();
  return *this;
}

bool NetStatus::reachableWithin() const {
  // The limit is exclusive: an answer 19,999 ms old still counts, one 20,000 ms old does not.
  return online_ && lastAnswerMs_ && Clock::nowMs() - *lastAnswerMs_ < kFreshAnswerMs;
}

qint64 NetStatus::nextProbeInMs() const { return timer_->isActive() ? timer_->remainingMs() : -1; }

bool NetStatus::isOnlineOnlyMethod(const QString& methodKey) {
  return methodKey == QLatin1String("qr") || methodKey == QLatin1String("points");
}

bool NetStatus::isLinkUp(ConnectivitySource::Status status) {
  switch (status) {
    case Status::wifi:
    case Status::mobile:
    case Status::ethernet:
    case Status::vpn: return true;
    case Status::bluetooth:
    case Status::other:
    case Status::none: return false;
  }
  return false;
}

void NetStatus::ensureStarted() {
  if (started_) return;
  // Set before any status is applied, because a slot of onlineChanged may call isOnline() and
  // would otherwise start the monitor again.
  started_ = true;
  try {
    if (!source_) source_ = std::make_unique<SystemConnectivitySource>();
    connect(source_.get(), &ConnectivitySource::statusChanged, this, [this](Status s) { applyStatus(s); });
    if (!source_->start()) return;
    // When the source cannot start or knows no status, no probe is begun here. The first then
    // comes from a failure report, a later status or a direct check.
    if (const auto s = source_->status()) applyStatus(*s);
  } catch (...) {
    // No connectivity service: probes and reports alone decide.
  }
}

void NetStatus::applyStatus(ConnectivitySource::Status status) {
  linkUp_ = isLinkUp(status);
  if (linkUp_) {
    probeSoon();
    return;
  }
  // A lost link needs no second failure, so the count goes straight to the offline threshold.
  // Probes go on every 8 s, but their success cannot set the flag until a status brings the link
  // back.
  failures_ = 2;
  setOnline(false);
  schedule(kOfflineProbeMs);
}

void NetStatus::setOnline(bool online) {
  if (online_ == online) return;
  online_ = online;
  emit onlineChanged(online);
}

void NetStatus::schedule(qint64 ms) {
  timer_->stop();
  timer_->start(ms);
}

void NetStatus::probeSoon() {
  // A running probe sets the timer when it ends, so a second request can be dropped.
  if (probing_) return;
  runProbe(this);
}

QCoro::Task<void> NetStatus::runProbe(NetStatus* self) {
  QPointer<NetStatus> guard(self);
  try {
    co_await self->probeNow();
  } catch (...) {
    reportCaught(u"the reachability probe");
  }
  (void)guard;
}

QString NetStatus::apiHost() const {
  const QString base = baseUrl_.isEmpty() ? http_.baseUrl() : baseUrl_;
  return QUrl(base).host();
}

QString NetStatus::probeRoot() const {
  const QUrl base(baseUrl_.isEmpty() ? http_.baseUrl() : baseUrl_);
  // The probe lies at the root of the API host: the "/api" prefix goes.
  QUrl root;
  // Only scheme, host and port are taken over, so a path, query or user name in the base does not
  // reach the probe. A missing port is -1 and stays unset.
  root.setScheme(base.scheme());
  root.setHost(base.host());
  root.setPort(base.port());
  return root.toString(QUrl::RemoveUserInfo);
}

QCoro::Task<bool> NetStatus::probeNow() {
  // While a probe runs, a second caller gets the current flag at once, not the result of that
  // probe.
  if (probing_) co_return bool(online_);
  probing_ = true;
  QPointer<NetStatus> self(this);
  bool ok = false;
  try {
    ok = co_await probeOnce();
  } catch (...) {
    ok = false;
  }
  // The monitor may have been destroyed during the wait; from here on no member may be touched
  // unless the guard still holds.
  if (!self) co_return false;
  probing_ = false;
  if (ok) {
    failures_ = 0;
    lastAnswerMs_ = Clock::nowMs();
    setOnline(linkUp_);
  } else {
    // One failure with the link up leaves the flag as it was.
    ++failures_;
    // With the link up, a first failure gives a count of 1, keeps the flag and retries after 5 s.
    // If that fails too, the count is 2, the flag goes off and the next probe comes after 8 s.
    if (failures_ >= 2 || !linkUp_) setOnline(false);
  }
  if (online_ && failures_ == 0)
    schedule(kHealthyProbeMs);
  else if (online_)
    schedule(kRetryProbeMs);
  else
    schedule(kOfflineProbeMs);
  co_return bool(online_);
}

QCoro::Task<bool> NetStatus::probeOnce() {
  if (!probeClient_) {
    HttpClientSettings s;
    s.baseUrl = probeRoot();
    s.connectTimeoutMs = kProbeTimeoutMs;
    s.sendTimeoutMs = kProbeTimeoutMs;
    s.receiveTimeoutMs = kProbeTimeoutMs;
    probeClient_ = new HttpClient(s, this);
  }
  QPointer<HttpClient> client(probeClient_);
  HttpRequestOptions options;
  options.method = "GET";
  options.path = QStringLiteral("/up");
  // As text, a body that is not JSON still arrives as a string and can be judged below; as json it
  // would fail the request.
  options.responseType = ResponseType::text;
  const HttpResult result = co_await client->send(std::move(options));
  if (!result.ok()) co_return false;
  const auto& resp = result.response();
  if (resp.status != 200) co_return false;
  const QString body = resp.data.is_string() ? QString::fromStdString(resp.data.get<std::string>())
                                             : QString::fromStdString(resp.data.dump());
  // Status 200 alone is not enough: a login page served by some network in between lacks the
  // quoted key and counts as a failure.
  co_return body.contains(QLatin1String("\"status\""));
}

void NetStatus::reportApiAnswer() {
  failures_ = 0;
  lastAnswerMs_ = Clock::nowMs();
  // When the flag is already on, the pending probe keeps its time.
  if (linkUp_ && !online_) {
    setOnline(true);
    schedule(kHealthyProbeMs);
  }
}

void NetStatus::reportApiFailure(bool cantConnect, qint64 gapMs, const QUrl& uri) {
  // Once offline, the 8 s probes are already running and a further failure adds nothing.
  if (!started_ || !online_) return;
  // Failures of other servers (a terminal, a printer bridge) say nothing
  // about the API.
  if (uri.isValid() && !uri.host().isEmpty() && uri.host().compare(apiHost(), Qt::CaseInsensitive) != 0) return;
  const qint64 now = Clock::nowMs();
  if (cantConnect) {
    const auto previous = lastCantConnectMs_;
    lastCantConnectMs_ = now;
    // Failed connections at 0 s and 3 s turn the flag off without a probe; at 0 s and 6 s the
    // second only asks for one.
    if (previous && now - *previous < kCantConnectWindowMs) {
      failures_ = 2;
      setOnline(false);
      schedule(kOfflineProbeMs);
      return;
    }
    // Reports raise the count to 1 at most, so however many arrive, it takes a failed probe to
    // reach 2.
    failures_ = std::max(failures_, 1);
    probeSoon();
    return;
  }
  // Ignored reports do not move the stored time, so the gap runs from the last accepted one.
  if (lastFailureReportMs_ && now - *lastFailureReportMs_ < gapMs) return;
  lastFailureReportMs_ = now;
  failures_ = std::max(failures_, 1);
  probeSoon();
}

QCoro::Task<bool> NetStatus::generalCheck() {
  if (generalCheck_) co_return co_await generalCheck_();
  co_return co_await probeNow();
}

QCoro::Task<bool> NetStatus::checkInternet() {
  if (apiKnownDown()) co_return false;
  if (reachableWithin()) co_return true;
  try {
    // Awaited inside the try, so an exception from a check set by setGeneralCheck also reads as no
    // connection.
    co_return co_await generalCheck();
  } catch (...) {
    co_return false;
  }
}

}  // namespace vel
