#pragma once
// Where the realtime channel server is, and where its private channels are
// authorised. The host, port, scheme and application key are configuration:
// built-in defaults set at build time (VELMORA_DEFAULT_REALTIME_KEY; the host
// is the production API host, port 443, "wss"), replaced at run time by
// VELMORA_REALTIME_URL ("wss://host:port" or "ws://127.0.0.1:port") and
// VELMORA_REALTIME_KEY. A till whose API base is overridden
// (VELMORA_API_BASE_URL, a local back end) has no channel unless
// VELMORA_REALTIME_URL names one, so it never reaches out to the real one.
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace vel {

class CacheHelper;

struct RealtimeEndpoint {
  QString scheme = QStringLiteral("wss");
  QString host;
  int port = 443;
  QString key;
  QString clientName = QStringLiteral("velmora-pos");
  QString clientVersion = QStringLiteral("1.0");

  // scheme://host:port/app/<key>?protocol=7&client=…&version=…; plain "ws"
  // only to a loopback host, any other is spoken to over "wss".
  QUrl socketUrl() const;
  bool operator==(const RealtimeEndpoint&) const = default;
};

// Where the service finds its endpoint, read at every connect.
class RealtimeEndpointSource {
 public:
  virtual ~RealtimeEndpointSource() = default;
  // None: the till has no channel (nothing connects).
  virtual std::optional<RealtimeEndpoint> endpoint() = 0;
};

class RealtimeConfig {
 public:
  // The configured endpoint (see above); none without a key or when the API
  // base is overridden and no channel is named.
  static std::optional<RealtimeEndpoint> configuredEndpoint();
  // The API base of the selected environment followed by "/broadcasting/auth".
  static QString authEndpoint(const CacheHelper& prefs);
  // The path of the authorisation below the API base.
  static QString authPath() { return QStringLiteral("/broadcasting/auth"); }
};

// The running till's source: RealtimeConfig::configuredEndpoint at each call.
class ConfiguredRealtimeEndpoint final : public RealtimeEndpointSource {
 public:
  std::optional<RealtimeEndpoint> endpoint() override { return RealtimeConfig::configuredEndpoint(); }
};

// A fixed endpoint (a test's fake channel server).
class FixedRealtimeEndpoint final : public RealtimeEndpointSource {
 public:
  explicit FixedRealtimeEndpoint(std::optional<RealtimeEndpoint> endpoint) : endpoint_(std::move(endpoint)) {}
  std::optional<RealtimeEndpoint> endpoint() override { return endpoint_; }

 private:
  std::optional<RealtimeEndpoint> endpoint_;
};

}  // namespace vel
