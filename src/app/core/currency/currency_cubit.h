#pragma once
// The store's currency for the whole program. Created by the root view.
#include "core/currency/app_currency.h"
#include "core/state/cubit.h"

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class CurrencyCubit : public Cubit<AppCurrency> {
  Q_OBJECT
  Q_PROPERTY(QString code READ code NOTIFY stateChanged)
  Q_PROPERTY(QString symbol READ symbol NOTIFY stateChanged)
  Q_PROPERTY(QString nameKey READ nameKey NOTIFY stateChanged)
  Q_PROPERTY(bool isCustom READ isCustom NOTIFY stateChanged)
  Q_PROPERTY(int decimals READ decimals NOTIFY stateChanged)

 public:
  static inline const QString kCurrencyKey = QStringLiteral("currency");
  static inline const QString kCustomCodeKey = QStringLiteral("custom_currency_code");
  static inline const QString kCustomSymbolKey = QStringLiteral("custom_currency_symbol");
  static inline const QString kCustomNameKey = QStringLiteral("custom_currency_name");

  // Starts from the preferences in `prefs` (initialFromPreferences), which
  // it keeps its currency in.
  explicit CurrencyCubit(CacheHelper& prefs, QObject* parent = nullptr);

  // "currency", or the custom currency described by the custom_currency_*
  // keys while "currency" is "OTHER" and both code and symbol are set.
  static AppCurrency initialFromPreferences(const CacheHelper& prefs);

  // Resolves the store's code, stores it under "currency", drops the custom
  // currency keys and shows the currency.
  QCoro::Task<void> applyFromStoreProfile(std::optional<QString> code);

  QString code() const { return state().code; }
  QString symbol() const { return state().symbol; }
  QString nameKey() const { return state().nameKey; }
  bool isCustom() const { return state().isCustom; }
  int decimals() const { return state().decimals(); }

 private:
  CacheHelper& prefs_;
};

}  // namespace vel
