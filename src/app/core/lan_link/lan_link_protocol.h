#pragma once
// What the till and the kitchen screens on the shop's network agree on: the
// signing key made from the pairing code and the till's scope, the request
// signature, the clock and replay rules, and the beacon datagram. The kitchen
// screens are not ours, so none of this may change without them.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <deque>
#include <limits>
#include <string>
#include <optional>
#include <unordered_map>

namespace vel {

// The verdict on a kitchen screen's request. `unsigned_` is the word
// "unsigned" (a C++ keyword).
enum class LanAuthResult { ok, unsigned_, staleTs, replay, badSig };

// The error word a refused request is answered with; empty for `ok`.
QString lanAuthErrorWord(LanAuthResult result);

class LanProtocol {
 public:
  static constexpr int kVersion = 1;
  static constexpr quint16 kHttpPort = 47800;
  static constexpr quint16 kBeaconPort = 47801;
  // How far a request's time may lie from the till's clock, either way.
  static constexpr qint64 kMaxSkewMs = 120'000;
  static inline const QByteArray kTsHeader = QByteArrayLiteral("x-vlm-ts");
  static inline const QByteArray kSigHeader = QByteArrayLiteral("x-vlm-sig");
  static inline const QByteArray kDeviceHeader = QByteArrayLiteral("x-vlm-device");

  // Six decimal digits, nothing around them.
  static bool isPairingCode(const QString& code);
  // HMAC-SHA256 keyed by the code's UTF-8 over "store|branch|pos" (an
  // absent branch is the empty text): the 32-byte signing key.
  static QByteArray deriveKey(const QString& code, const QString& store, const std::optional<QString>& branch,
                              const QString& pos);
  // 64 lower-case hex digits: HMAC-SHA256 over "METHOD|path|ts|body".
  static QString sign(const QByteArray& key, const QString& method, const QString& path, const QString& ts,
                      const QString& body);
  // Equal ignoring case, in a time that does not tell where two texts of
  // the same length differ.
  static bool sameHex(const QString& a, const QString& b);
  // The beacon: {"t","v","store","branch","port","pos"} in that order.
  static QString beacon(const QString& store, const std::optional<QString>& branch, const QString& pos,
                        quint16 port = kHttpPort);
};

// The (timestamp, signature) pairs accepted in the last ten minutes, so that
// a request overheard on the network cannot be sent again.
class LanReplayCache {
 public:
  static constexpr int kMaxKeys = 20'000;
  static constexpr int kDropOnFull = 10'000;
  static constexpr qint64 kKeepMs = 600'000;

  // True for a pair not seen within its window (and it is recorded); false
  // for a repeat. Expired pairs go first; a full memory forgets its oldest
  // half.
  bool claim(const QString& ts, const QString& sig, qint64 nowMs);
  void clear();
  int size() const { return int(order_.size()); }

 private:
  struct Entry {
    std::string key;
    qint64 expiresMs;
  };
  void prune(qint64 nowMs);

  std::deque<Entry> order_;
  std::unordered_map<std::string, qint64> expiry_;
  // The earliest expiry held: a claim before it has nothing to prune, so
  // the common claim does not walk the memory (the clock may go back, so
  // the oldest entry is not always the first to expire).
  qint64 earliest_ = std::numeric_limits<qint64>::max();
};

}  // namespace vel
