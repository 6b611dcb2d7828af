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

bool usable(QNetworkInformation::Reachability r) {
  // Local and site reachability still carry a link the API may be behind;
  // only "disconnected" says there is none.
  return r != QNetworkInformation::Reachability::Disconnected;
}

NetStatus*& slot() {
  static NetStatus* s = nullptr;
  return s;
}

}  // namespace

bool SystemConnectivitySource::start() {
  if (loaded_) return true;
  try {
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
      return false;
    auto* info = QNetworkInformation::instance();
    if (!info) return false;
    loaded_ = true;
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability r) {
              if (r == QNetworkInformation::Reachability::Unknown) return;
              emit linkChanged(usable(r));
            });
    return true;
  } catch (...) {
    return false;
  }
}

std::optional<bool> SystemConnectivitySource::linkUp() const {
  auto* info = loaded_ ? QNetworkInformation::instance() : nullptr;
  if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown) return std::nullopt;
  return usable(info->reachability());
}

NetStatus& NetStatus::instance() {
  if (!slot()) slot() = new NetStatus();
  return *slot();
}

NetStatus::NetStatus() {
  timer_ = new ClockTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &ClockTimer::timeout, this, [this] { probeSoon(); });
}

NetStatus::~NetStatus() = default;

void NetStatus::resetForTesting() {
  delete slot();
  slot() = nullptr;
}

void NetStatus::setApiBaseUrl(const QString& baseUrl) {
  baseUrl_ = baseUrl;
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
  return online_ && lastAnswerMs_ && Clock::nowMs() - *lastAnswerMs_ < kFreshAnswerMs;
}

qint64 NetStatus::nextProbeInMs() const { return timer_->isActive() ? timer_->remainingMs() : -1; }

bool NetStatus::isOnlineOnlyMethod(const QString& methodKey) {
  return methodKey == QLatin1String("qr") || methodKey == QLatin1String("points");
}

void NetStatus::installHooks() {
  auto& hooks = HttpHelper::hooks();
  hooks.reportApiAnswer = [] { NetStatus::instance().reportApiAnswer(); };
  hooks.reportApiFailure = [](bool cantConnect, const QUrl& url) {
    NetStatus::instance().reportApiFailure(cantConnect, kDefaultFailureGapMs, url);
  };
}

void NetStatus::ensureStarted() {
  if (started_) return;
  started_ = true;
  try {
    if (!source_) source_ = std::make_unique<SystemConnectivitySource>();
    connect(source_.get(), &ConnectivitySource::linkChanged, this, [this](bool up) { applyLink(up); });
    if (!source_->start()) return;
    if (const auto up = source_->linkUp()) applyLink(*up);
  } catch (...) {
    // No connectivity service: probes and reports alone decide.
  }
}

void NetStatus::applyLink(bool up) {
  ++evidence_;
  linkUp_ = up;
  if (up) {
    probeSoon();
    return;
  }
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
  const QString base = baseUrl_.isEmpty() ? HttpHelper::baseUrl() : baseUrl_;
  return QUrl(base).host();
}

QString NetStatus::probeRoot() const {
  const QUrl base(baseUrl_.isEmpty() ? HttpHelper::baseUrl() : baseUrl_);
  // The probe lies at the root of the API host: the "/api" prefix goes.
  QUrl root;
  root.setScheme(base.scheme());
  root.setHost(base.host());
  root.setPort(base.port());
  return root.toString(QUrl::RemoveUserInfo);
}

QCoro::Task<bool> NetStatus::probeNow() {
  if (probing_) co_return bool(online_);
  probing_ = true;
  const quint64 evidenceAtStart = evidence_;
  QPointer<NetStatus> self(this);
  bool ok = false;
  try {
    ok = co_await probeOnce();
  } catch (...) {
    ok = false;
  }
  if (!self) co_return false;
  probing_ = false;
  if (ok) {
    failures_ = 0;
    lastAnswerMs_ = Clock::nowMs();
    setOnline(linkUp_);
  } else if (evidenceAtStart == evidence_ || !linkUp_) {
    // A failure that comes back after newer evidence (an API answer, a link
    // change) is older news than that evidence and does not count.
    ++failures_;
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
  options.responseType = ResponseType::text;
  const HttpResult result = co_await client->send(std::move(options));
  if (!result.ok()) co_return false;
  const auto& resp = result.response();
  if (resp.status != 200) co_return false;
  const QString body = resp.data.is_string() ? QString::fromStdString(resp.data.get<std::string>())
                                             : QString::fromStdString(resp.data.dump());
  co_return body.contains(QLatin1String("\"status\""));
}

void NetStatus::reportApiAnswer() {
  ++evidence_;
  failures_ = 0;
  lastAnswerMs_ = Clock::nowMs();
  if (linkUp_ && !online_) {
    setOnline(true);
    schedule(kHealthyProbeMs);
  }
}

void NetStatus::reportApiFailure(bool cantConnect, qint64 gapMs, const QUrl& uri) {
  if (!started_ || !online_) return;
  // Failures of other servers (a terminal, a printer bridge) say nothing
  // about the API.
  if (uri.isValid() && !uri.host().isEmpty() && uri.host().compare(apiHost(), Qt::CaseInsensitive) != 0) return;
  const qint64 now = Clock::nowMs();
  if (cantConnect) {
    const auto previous = lastCantConnectMs_;
    lastCantConnectMs_ = now;
    if (previous && now - *previous < kCantConnectWindowMs) {
      failures_ = 2;
      setOnline(false);
      schedule(kOfflineProbeMs);
      return;
    }
    failures_ = std::max(failures_, 1);
    probeSoon();
    return;
  }
  if (lastFailureReportMs_ && now - *lastFailureReportMs_ < gapMs) return;
  lastFailureReportMs_ = now;
  failures_ = std::max(failures_, 1);
  probeSoon();
}

QCoro::Task<bool> NetStatus::generalCheck() {
  if (generalCheck_) co_return co_await generalCheck_();
  co_return co_await probeNow();
}

QCoro::Task<bool> checkInternet() {
  auto& net = NetStatus::instance();
  if (net.apiKnownDown()) co_return false;
  if (net.reachableWithin()) co_return true;
  try {
    co_return co_await net.generalCheck();
  } catch (...) {
    co_return false;
  }
}

}  // namespace vel
