#pragma once
// The installed program's name, version and build, read once per process.
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

// The platform name the till gives the back end wherever one is asked for
// (sign-in and device bodies, the update check, the client's headers).
inline constexpr char kTillPlatform[] = "windows";

struct PackageInfo {
  QString appName;
  QString version;
  QString buildNumber;
  bool operator==(const PackageInfo&) const = default;
};

class AppInfo {
 public:
  static constexpr qint64 kLoadTimeoutMs = 3000;

  // version + "+" + build number, the version alone without a build number,
  // "-" when the package information is unavailable.
  static QCoro::Task<QString> versionWithBuild();
  // The program's name; "-" when unavailable.
  static QCoro::Task<QString> appName();
  // Loaded once; concurrent callers share one load, which may take at most
  // kLoadTimeoutMs of clock time. A failure or time-out gives nothing and the
  // next call tries again; a success is kept for the process.
  static QCoro::Task<std::optional<PackageInfo>> packageInfo();

  // What this build knows about itself (compiled-in name, version, build).
  static PackageInfo builtInPackageInfo();

  using Loader = std::function<QCoro::Task<PackageInfo>()>;
  // Replaces the source of the package information and forgets what was
  // loaded; an empty loader restores the built-in one.
  static void setLoaderForTesting(Loader loader);
};

}  // namespace vel
