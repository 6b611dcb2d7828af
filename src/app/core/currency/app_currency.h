#pragma once
// The currencies the till knows, and how amounts are written in them.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace vel {

struct AppCurrency {
  QString code;     // upper case
  QString symbol;   // shown next to amounts
  QString nameKey;  // translation key of the name; doubles as the English name
  bool isCustom = false;

  static inline const QString kOtherCurrencyName = QStringLiteral("Other Currency");

  // SAR for an absent or empty code; aliases ("EGY", "OR", "DA") resolved;
  // an unknown code becomes a custom currency whose code and symbol are it.
  static AppCurrency fromCode(const std::optional<QString>& code);
  static AppCurrency fromCode(const QString& code) { return fromCode(std::optional<QString>(code)); }
  static AppCurrency custom(const QString& code, const QString& symbol,
                            const QString& nameKey = kOtherCurrencyName);
  static const QList<AppCurrency>& builtIns();
  static AppCurrency sar();

  // Decimal places of this currency (by its upper-cased code).
  int decimals() const { return decimalsForCode(code); }
  static int decimalsForCode(const QString& code);

  // The Arabic name of a built-in currency; the name key otherwise.
  QString arabicName() const;

  bool operator==(const AppCurrency& o) const = default;
};

// The process-wide "UI is Arabic" flag that currencyLabel uses when not told;
// the root view sets it whenever the UI language changes.
void setCurrencyLabelArabicDefault(bool arabic);
bool currencyLabelArabicDefault();

// The label written after an amount: the trimmed code, or in Arabic the
// currency's Arabic label when it has one. "" for an empty code.
QString currencyLabel(const QString& code, std::optional<bool> arabic = std::nullopt);

// The amount with exactly the currency's decimal places, then (includeCode)
// a blank and currencyLabel(code).
QString formatAmountByCode(double amount, const QString& code, bool includeCode = true);

// The amount rounded to `decimals` places, half away from zero, as the value
// reads in shortest form (so 1.005 rounds to 1.01, not to the 1.00 that its
// binary approximation would give). A result of zero carries no sign.
QString formatFixed(double amount, int decimals);

}  // namespace vel
