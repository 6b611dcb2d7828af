#include "core/currency/currency_cubit.h"

#include "core/helpers/cache_helper.h"

#include <QCoroFuture>
#include <QCoroTask>

namespace vel {

namespace {

std::optional<QString> nonBlank(const QString& key)
{
  auto v = CacheHelper::shared().getDataString(key);
  if (!v) return std::nullopt;
  const QString t = v->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

}  // namespace

CurrencyCubit::CurrencyCubit(QObject* parent) : Cubit<AppCurrency>(initialFromPreferences(), parent) {}

AppCurrency CurrencyCubit::initialFromPreferences()
{
  const auto stored = CacheHelper::shared().getDataString(kCurrencyKey);
  if (stored && *stored == u"OTHER") {
    const auto code = nonBlank(kCustomCodeKey);
    const auto symbol = nonBlank(kCustomSymbolKey);
    if (code && symbol) {
      return AppCurrency::custom(code->toUpper(), *symbol,
                                 nonBlank(kCustomNameKey).value_or(AppCurrency::kOtherCurrencyName));
    }
  }
  return AppCurrency::fromCode(stored);
}

QCoro::Task<void> CurrencyCubit::applyFromStoreProfile(std::optional<QString> code)
{
  const AppCurrency currency = AppCurrency::fromCode(code);
  QPointer<CurrencyCubit> self(this);
  co_await CacheHelper::shared().putString(kCurrencyKey, currency.code);
  co_await CacheHelper::shared().removeData(kCustomCodeKey);
  co_await CacheHelper::shared().removeData(kCustomSymbolKey);
  co_await CacheHelper::shared().removeData(kCustomNameKey);
  if (self) self->emitState(currency);
}

}  // namespace vel
