/*
 * Keeps the store's currency as observable state backed by the preferences. The starting state is
 * read from the store on construction; a code from the store profile is later resolved, written
 * back and only then emitted, so listeners run after the preferences have changed.
 */
#include "core/currency/currency_cubit.h"

#include "core/helpers/cache_helper.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPointer>

namespace vel {

namespace {

std::optional<QString> nonBlank(const CacheHelper& prefs, const QString& key)
{
  auto v = prefs.getDataString(key);
  if (!v) return std::nullopt;
  const QString t = v->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

}  // namespace

// The base class is built before prefs_ is set, so the starting state has to come from a static
// function given the parameter.
CurrencyCubit::CurrencyCubit(CacheHelper& prefs, QObject* parent)
    : Cubit<AppCurrency>(initialFromPreferences(prefs), parent), prefs_(prefs) {}

AppCurrency CurrencyCubit::initialFromPreferences(const CacheHelper& prefs)
{
  const auto stored = prefs.getDataString(kCurrencyKey);
  if (stored && *stored == u"OTHER") {
    const auto code = nonBlank(prefs, kCustomCodeKey);
    const auto symbol = nonBlank(prefs, kCustomSymbolKey);
    if (code && symbol) {
      return AppCurrency::custom(code->toUpper(), *symbol,
                                 nonBlank(prefs, kCustomNameKey).value_or(AppCurrency::kOtherCurrencyName));
    }
  }
  // Also reached by "OTHER" with its code or symbol missing or blank, which gives the built-in
  // "OTHER" entry.
  return AppCurrency::fromCode(stored);
}

QCoro::Task<void> CurrencyCubit::applyFromStoreProfile(std::optional<QString> code)
{
  const AppCurrency currency = AppCurrency::fromCode(code);
  QPointer<CurrencyCubit> self(this);
  // The writes go on when the cubit goes meanwhile, but not past its store.
  const QPointer<CacheHelper> prefs(&prefs_);
  co_await prefs_.putString(kCurrencyKey, currency.code);
  // From the first suspension on, the cubit may be gone, so the local pointer is tested after each
  // wait and the member is not touched again.
  if (prefs) co_await prefs->removeData(kCustomCodeKey);
  if (prefs) co_await prefs->removeData(kCustomSymbolKey);
  if (prefs) co_await prefs->removeData(kCustomNameKey);
  if (self) self->emitState(currency);
}

}  // namespace vel
