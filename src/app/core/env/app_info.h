#pragma once
// The installed program's name, version and build.
#include <QtCore/QString>

#include <functional>
#include <memory>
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

// Where a part reads the package information from. The root makes the
// till's (over what this build knows about itself) and hands it to the parts
// that send the version; a test makes one over its own loader. A copy shares
// the original's load and what it kept, so a part holds it by value and a
// load under way outlives whoever started it. One made without a loader, the
// default, reads the built-in package information: that is the till's real
// source, so a part made without one (a view QML makes) reads the same.
class AppInfo {
 public:
  static constexpr qint64 kLoadTimeoutMs = 3000;
  using Loader = std::function<QCoro::Task<PackageInfo>()>;

  explicit AppInfo(Loader loader = {});

  // version + "+" + build number, the version alone without a build number,
  // "-" when the package information is unavailable.
  QCoro::Task<QString> versionWithBuild() const;
  // The program's name; "-" when unavailable.
  QCoro::Task<QString> appName() const;
  // Loaded once; concurrent callers share one load, which may take at most
  // kLoadTimeoutMs of clock time. A failure or time-out gives nothing and the
  // next call tries again; a success is kept for the life of this source.
  QCoro::Task<std::optional<PackageInfo>> packageInfo() const;

  // What this build knows about itself (compiled-in name, version, build).
  static PackageInfo builtInPackageInfo();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace vel
