#include "core/env/app_info.h"

#include "core/async/async.h"

#include <QCoroTask>

#ifndef VELMORA_VERSION
#define VELMORA_VERSION ""
#endif
#ifndef VELMORA_BUILD_NUMBER
#define VELMORA_BUILD_NUMBER ""
#endif
#ifndef VELMORA_APP_NAME
#define VELMORA_APP_NAME "Velmora POS"
#endif

namespace vel {

struct AppInfo::State {
  Loader loader;
  std::optional<PackageInfo> cached;
  SingleFlight<std::optional<PackageInfo>> flight;
};

namespace {

using AppInfoState = std::shared_ptr<AppInfo::State>;

QCoro::Task<PackageInfo> builtInLoader() { co_return AppInfo::builtInPackageInfo(); }

QCoro::Task<std::optional<PackageInfo>> loadOnce(AppInfoState s)
{
  std::optional<PackageInfo> info;
  try {
    info = co_await withTimeout(s->loader(), AppInfo::kLoadTimeoutMs);
  } catch (...) {
    info.reset();
  }
  if (info) s->cached = info;
  co_return info;
}

// The state is held by the task itself: the AppInfo it was asked through may
// be gone before the load ends.
QCoro::Task<std::optional<PackageInfo>> readPackageInfo(AppInfoState s)
{
  // Copies on purpose: QCoro 0.8 moves from a non-const lvalue given to
  // co_return, which would empty the cache (and the flight's shared result).
  if (s->cached) co_return std::optional<PackageInfo>(s->cached);
  // Named: g++ 12 destroys a temporary with a destructor twice when it sits
  // in a co_await expression, and this one holds the state.
  const auto load = [s] { return loadOnce(s); };
  std::optional<PackageInfo> loaded = co_await s->flight.run(load);
  if (s->cached) co_return std::optional<PackageInfo>(s->cached);
  co_return loaded;
}

QCoro::Task<QString> readVersionWithBuild(AppInfoState s)
{
  const auto info = co_await readPackageInfo(std::move(s));
  if (!info || info->version.isEmpty()) co_return QStringLiteral("-");
  if (info->buildNumber.isEmpty()) co_return info->version;
  co_return info->version + QLatin1Char('+') + info->buildNumber;
}

QCoro::Task<QString> readAppName(AppInfoState s)
{
  const auto info = co_await readPackageInfo(std::move(s));
  if (!info || info->appName.isEmpty()) co_return QStringLiteral("-");
  co_return info->appName;
}

}  // namespace

AppInfo::AppInfo(Loader loader) : state_(std::make_shared<State>())
{
  state_->loader = loader ? std::move(loader) : Loader(builtInLoader);
}

PackageInfo AppInfo::builtInPackageInfo()
{
  return PackageInfo{QStringLiteral(VELMORA_APP_NAME), QStringLiteral(VELMORA_VERSION),
                     QStringLiteral(VELMORA_BUILD_NUMBER)};
}

QCoro::Task<std::optional<PackageInfo>> AppInfo::packageInfo() const { return readPackageInfo(state_); }

QCoro::Task<QString> AppInfo::versionWithBuild() const { return readVersionWithBuild(state_); }

QCoro::Task<QString> AppInfo::appName() const { return readAppName(state_); }

}  // namespace vel
