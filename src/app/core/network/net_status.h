#pragma once
// Whether the back end can be reached, from three kinds of evidence: the
// system's connectivity, a small probe of the API host ("/up" at its root)
// and the shared HTTP client's reports of answers and transport failures.
//
// The flag starts true: the till behaves as online until the evidence says
// otherwise. UI thread only.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer;
class HttpClient;
class HttpHelper;

// The system's connectivity as the monitor needs it. The default source
// wraps QNetworkInformation loaded by feature; tests put a fake in its place.
class ConnectivitySource : public QObject {
  Q_OBJECT
 public:
  // The kinds of link a system reports; only the first four carry the API.
  enum class Status { wifi, mobile, ethernet, vpn, bluetooth, other, none };
  Q_ENUM(Status)

  using QObject::QObject;
  ~ConnectivitySource() override;
  // Starts watching; false when no connectivity service could be loaded
  // (the monitor then runs on probes and reports alone).
  virtual bool start() = 0;
  // The current status; nothing when unknown.
  virtual std::optional<Status> status() const = 0;
 signals:
  void statusChanged(vel::ConnectivitySource::Status status);
};

// QNetworkInformation, loaded by feature (the default backend needs
// NetworkManager, which a till may not have): one that names the transport
// medium when there is one, else one that knows reachability alone.
class SystemConnectivitySource final : public ConnectivitySource {
  Q_OBJECT
 public:
  using ConnectivitySource::ConnectivitySource;
  bool start() override;
  std::optional<Status> status() const override;

 private:
  bool loaded_ = false;
};

class NetStatus : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool online READ isOnline NOTIFY onlineChanged)

 public:
  static constexpr qint64 kHealthyProbeMs = 30'000;
  static constexpr qint64 kRetryProbeMs = 5'000;
  static constexpr qint64 kOfflineProbeMs = 8'000;
  static constexpr qint64 kProbeTimeoutMs = 5'000;
  static constexpr qint64 kCantConnectWindowMs = 5'000;
  static constexpr qint64 kDefaultFailureGapMs = 3'000;
  static constexpr qint64 kFreshAnswerMs = 20'000;

  // The composition root makes the till's one (QML: NetStatus); a test
  // makes its own. `http`: the helper whose base address it probes unless
  // setApiBaseUrl names another; it outlives the monitor.
  explicit NetStatus(HttpHelper& http, QObject* parent = nullptr);
  ~NetStatus() override;

  // Start monitoring when needed, then answer.
  bool isOnline();
  bool apiKnownDown();
  // The observable flag (starts monitoring): onlineChanged tells of changes.
  NetStatus& listenable();
  // Online and an answer arrived less than 20 s ago.
  bool reachableWithin() const;

  // One probe now, or the current flag while one is running.
  QCoro::Task<bool> probeNow();

  // From the HTTP client's hooks.
  void reportApiAnswer();
  void reportApiFailure(bool cantConnect = false, qint64 gapMs = kDefaultFailureGapMs, const QUrl& uri = {});

  // "qr" and "points" cannot be taken offline.
  static bool isOnlineOnlyMethod(const QString& methodKey);
  // Wi-Fi, mobile, Ethernet and VPN are a link; anything else is none.
  static bool isLinkUp(ConnectivitySource::Status status);

  // Configuration, before the first use. The API base address defaults to
  // the helper's; the connectivity source to the system's.
  void setApiBaseUrl(const QString& baseUrl);
  void setConnectivitySource(std::unique_ptr<ConnectivitySource> source);
  // Decides checkInternet when the monitor has no recent evidence either
  // way; defaults to a probe of the API host.
  void setGeneralCheck(std::function<QCoro::Task<bool>()> check);

  bool isStarted() const { return started_; }
  bool linkUp() const { return linkUp_; }
  bool probing() const { return probing_; }
  int failures() const { return failures_; }
  // Milliseconds until the next probe; -1 when none is scheduled.
  qint64 nextProbeInMs() const;

  // Runs the general check (the last step of checkInternet).
  QCoro::Task<bool> generalCheck();

  // False when the API is known to be down; true when it answered in the
  // last 20 s; otherwise the general check decides.
  QCoro::Task<bool> checkInternet();

 signals:
  void onlineChanged(bool online);

 private:
  void ensureStarted();
  void applyStatus(ConnectivitySource::Status status);
  void setOnline(bool online);
  void schedule(qint64 ms);
  void probeSoon();
  QString apiHost() const;
  QString probeRoot() const;
  static QCoro::Task<void> runProbe(NetStatus* self);
  QCoro::Task<bool> probeOnce();

  bool online_ = true;
  bool started_ = false;
  bool linkUp_ = true;
  bool probing_ = false;
  int failures_ = 0;
  std::optional<qint64> lastAnswerMs_;
  std::optional<qint64> lastFailureReportMs_;
  std::optional<qint64> lastCantConnectMs_;
  HttpHelper& http_;
  QString baseUrl_;
  ClockTimer* timer_ = nullptr;
  HttpClient* probeClient_ = nullptr;
  std::unique_ptr<ConnectivitySource> source_;
  std::function<QCoro::Task<bool>()> generalCheck_;
};

}  // namespace vel
