/*
 * Feeds the performance page from the till's core: preferences, currency and token are read at
 * each call, and reports come through a repository over the till's HTTP helper.
 */
#include "app_root/modules/performance_module.h"

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/network/http_helper.h"

namespace vel {

TillPerformancePorts::TillPerformancePorts(TillCore& core) : core_(core), repo_(core.http()) {}

const CacheHelper& TillPerformancePorts::prefs() const { return core_.prefs(); }

QString TillPerformancePorts::currencyCode() const
{
  // Without a currency holder the page falls back to SAR, and to two decimals in the method below.
  CurrencyCubit* currency = core_.providers().currencyCubit();
  return currency ? currency->code() : QStringLiteral("SAR");
}

int TillPerformancePorts::currencyDecimals() const
{
  CurrencyCubit* currency = core_.providers().currencyCubit();
  return currency ? currency->decimals() : 2;
}

QString TillPerformancePorts::token() const { return core_.http().token(); }

QCoro::Task<Result<nlohmann::ordered_json>> TillPerformancePorts::fetch(QString from, QString to)
{
  // Both ends are wrapped as present values, so even an empty string is passed as a bound and not
  // as none.
  return repo_.fetchPerformance(std::optional<QString>(from), std::optional<QString>(to));
}

PerformanceModule::PerformanceModule(TillCore& core)
    : TillModule(core), ports_(std::make_unique<TillPerformancePorts>(core))
{
  core.qml().put<PerformancePorts>(ports_.get());
}

PerformanceModule::~PerformanceModule() = default;

}  // namespace vel
