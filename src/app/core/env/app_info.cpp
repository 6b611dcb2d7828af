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

namespace {

struct InfoState {
  AppInfo::Loader loader;
  std::optional<PackageInfo> cached;
  SingleFlight<std::optional<PackageInfo>> flight;
  quint64 generation = 0;  // bumped by setLoaderForTesting so a stale load is not kept
};

InfoState& infoState()
{
  static InfoState s;
  return s;
}

QCoro::Task<PackageInfo> builtInLoader() { co_return AppInfo::builtInPackageInfo(); }

QCoro::Task<std::optional<PackageInfo>> loadOnce()
{
  auto& s = infoState();
  const quint64 generation = s.generation;
  std::optional<PackageInfo> info;
  try {
    auto loader = s.loader ? s.loader : AppInfo::Loader(builtInLoader);
    info = co_await withTimeout(loader(), AppInfo::kLoadTimeoutMs);
  } catch (...) {
    info.reset();
  }
  if (info && generation == infoState().generation) infoState().cached = info;
  co_return info;
}

}  // namespace

PackageInfo AppInfo::builtInPackageInfo()
{
  return PackageInfo{QStringLiteral(VELMORA_APP_NAME), QStringLiteral(VELMORA_VERSION),
                     QStringLiteral(VELMORA_BUILD_NUMBER)};
}

QCoro::Task<std::optional<PackageInfo>> AppInfo::packageInfo()
{
  // Copies on purpose: QCoro 0.8 moves from a non-const lvalue given to
  // co_return, which would empty the cache (and the flight's shared result).
  if (infoState().cached) co_return std::optional<PackageInfo>(infoState().cached);
  std::optional<PackageInfo> loaded = co_await infoState().flight.run([] { return loadOnce(); });
  if (infoState().cached) co_return std::optional<PackageInfo>(infoState().cached);
  co_return loaded;
}

QCoro::Task<QString> AppInfo::versionWithBuild()
{
  const auto info = co_await packageInfo();
  if (!info || info->version.isEmpty()) co_return QStringLiteral("-");
  if (info->buildNumber.isEmpty()) co_return info->version;
  co_return info->version + QLatin1Char('+') + info->buildNumber;
}

QCoro::Task<QString> AppInfo::appName()
{
  const auto info = co_await packageInfo();
  if (!info || info->appName.isEmpty()) co_return QStringLiteral("-");
  co_return info->appName;
}

void AppInfo::setLoaderForTesting(Loader loader)
{
  auto& s = infoState();
  s.loader = std::move(loader);
  s.cached.reset();
  ++s.generation;
}

}  // namespace vel
