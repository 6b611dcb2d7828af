#pragma once
// The till's permanent identity (sent as "X-Device-Id", used by sign-in,
// pairing, printers and the LAN hub) and the few device facts it reports.
#include <QtCore/QSize>
#include <QtCore/QString>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class DeviceIdentity {
 public:
  static inline const QString kPrefKey = QStringLiteral("device_identity_v1");
  static constexpr int kTabletMinShortestSideDp = 600;

  // 32 lower-case hex digits from the secure random source, created on first
  // use, stored under "device_identity_v1" and kept across sign-outs; read
  // from the store at every call. Concurrent first callers share one
  // creation, so only one id is ever made.
  static QCoro::Task<QString> id(CacheHelper& prefs);
  // "02:" and five octets taken from the id (a locally administered address).
  static QCoro::Task<QString> pseudoMac(CacheHelper& prefs);
  static QString pseudoMacFor(const QString& id);
  // Absent, empty or (in any case) "02:00:00:00:00:00".
  static bool isPlaceholderMac(const std::optional<QString>& mac);

  // What this platform reports about the hardware.
  static QCoro::Task<QString> model();         // "Unknown Device"
  static QCoro::Task<QString> osVersion();     // "-"
  static QCoro::Task<QString> manufacturer();  // "-"
  static QCoro::Task<QString> modelOnly();     // "-"

  // "phone" below 600 logical pixels on the shortest side, else "tablet".
  static QString formFactor();
  static QString formFactorFor(int shortestSideDp);
  // The first window's shortest side in logical pixels, rounded; 0 when
  // there is no window to read.
  static int shortestSideDp();
  // The first window's logical size; empty when there is none.
  static QSize screenSizeDp();
};

}  // namespace vel
