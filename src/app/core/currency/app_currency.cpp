/*
 * Resolves currency codes to currencies and writes amounts and labels in them. A code is trimmed,
 * upper-cased and freed of aliases before it is looked up among the built-in currencies; one not
 * found there becomes a custom currency, so the lookup has a result for any text. Decimal places
 * come from separate code lists that also cover currencies outside the built-in table. Amounts are
 * rounded on their decimal digits as text, and a label's language comes from the caller or one
 * process-wide flag.
 */
#include "core/currency/app_currency.h"

#include <QtCore/QHash>

#include <atomic>
#include <charconv>
#include <cmath>
#include <string>

namespace vel {

namespace {

struct BuiltIn {
  const char* code;
  const char* symbol;
  const char* nameKey;
  const char* arabicName;
  bool custom;
};

// SAR must stay first: sar() takes the front entry as the default. "OTHER" is an ordinary entry,
// so fromCode("OTHER") finds it, with the symbol ¤, before the custom fallback is reached.
constexpr BuiltIn kBuiltIns[] = {
    {"SAR", "ر.س", "Saudi Riyal", "ريال سعودي", false},
    {"EGP", "E£", "Egyptian Pound", "جنيه مصري", false},
    {"OMR", "ر.ع.", "Omani Rial", "ريال عماني", false},
    {"DZD", "د.ج", "Algerian Dinar", "دينار جزائري", false},
    {"AED", "د.إ", "UAE Dirham", "درهم إماراتي", false},
    {"QAR", "ر.ق", "Qatari Riyal", "ريال قطري", false},
    {"KWD", "د.ك", "Kuwaiti Dinar", "دينار كويتي", false},
    {"BHD", "د.ب", "Bahraini Dinar", "دينار بحريني", false},
    {"JOD", "د.أ", "Jordanian Dinar", "دينار أردني", false},
    {"LYD", "ل.د", "Libyan Dinar", "دينار ليبي", false},
    {"USD", "$", "US Dollar", "دولار أمريكي", false},
    {"OTHER", "¤", "Other Currency", "عملة أخرى", true},
};

QString resolveAlias(const QString& upper)
{
  if (upper == u"EGY") return QStringLiteral("EGP");
  if (upper == u"OR") return QStringLiteral("OMR");
  if (upper == u"DA") return QStringLiteral("DZD");
  return upper;
}

// Keyed by upper-case code. "OR" has its own entry because currencyLabel looks codes up without
// resolving aliases.
const QHash<QString, QString>& arabicLabels()
{
  static const QHash<QString, QString> map{
      {QStringLiteral("EGP"), QStringLiteral("ج.م")},   {QStringLiteral("SAR"), QStringLiteral("ر.س")},
      {QStringLiteral("OMR"), QStringLiteral("ر.ع.")},  {QStringLiteral("OR"), QStringLiteral("ر.ع.")},
      {QStringLiteral("DZD"), QStringLiteral("د.ج")},   {QStringLiteral("AED"), QStringLiteral("د.إ")},
      {QStringLiteral("QAR"), QStringLiteral("ر.ق")},   {QStringLiteral("KWD"), QStringLiteral("د.ك")},
      {QStringLiteral("BHD"), QStringLiteral("د.ب")},   {QStringLiteral("JOD"), QStringLiteral("د.أ")},
      {QStringLiteral("LYD"), QStringLiteral("ل.د")},   {QStringLiteral("IQD"), QStringLiteral("د.ع")},
      {QStringLiteral("TND"), QStringLiteral("د.ت")},   {QStringLiteral("MAD"), QStringLiteral("د.م.")},
      {QStringLiteral("USD"), QStringLiteral("$")},
  };
  return map;
}

std::atomic<bool> g_arabicDefault{true};

}  // namespace

const QList<AppCurrency>& AppCurrency::builtIns()
{
  static const QList<AppCurrency> list = [] {
    QList<AppCurrency> l;
    for (const auto& b : kBuiltIns)
      l.append(AppCurrency{QString::fromUtf8(b.code), QString::fromUtf8(b.symbol), QString::fromUtf8(b.nameKey),
                           b.custom});
    return l;
  }();
  return list;
}

AppCurrency AppCurrency::sar() { return builtIns().front(); }

AppCurrency AppCurrency::fromCode(const std::optional<QString>& code)
{
  if (!code || code->trimmed().isEmpty()) return sar();
  const QString c = resolveAlias(code->trimmed().toUpper());
  for (const AppCurrency& b : builtIns()) {
    if (b.code == c) return b;
  }
  return custom(c, c);
}

AppCurrency AppCurrency::custom(const QString& code, const QString& symbol, const QString& nameKey)
{
  return AppCurrency{code, symbol, nameKey, true};
}

int AppCurrency::decimalsForCode(const QString& code)
{
  const QString c = code.toUpper();
  static const QStringList zero{"JPY", "KRW", "VND", "CLP", "ISK", "XOF", "XAF", "PYG", "RWF", "UGX"};
  // "OR" stands beside "OMR" because aliases are not resolved here either; codes in neither list
  // get two places.
  static const QStringList three{"KWD", "BHD", "OMR", "OR", "JOD", "TND", "IQD", "LYD"};
  if (zero.contains(c)) return 0;
  if (three.contains(c)) return 3;
  return 2;
}

QString AppCurrency::arabicName() const
{
  // Matches by code alone, so a custom currency with the code "EGP" also gets the table's Arabic
  // name.
  for (const auto& b : kBuiltIns) {
    if (code == QLatin1String(b.code)) return QString::fromUtf8(b.arabicName);
  }
  return nameKey;
}

void setCurrencyLabelArabicDefault(bool arabic) { g_arabicDefault.store(arabic); }
bool currencyLabelArabicDefault() { return g_arabicDefault.load(); }

QString currencyLabel(const QString& code, std::optional<bool> arabic)
{
  const QString c = code.trimmed();
  if (c.isEmpty()) return {};
  if (!arabic.value_or(currencyLabelArabicDefault())) return c;
  // The lookup ignores case, but a code without an Arabic label keeps its own: "egp" gives "ج.م",
  // "xyz" stays "xyz".
  return arabicLabels().value(c.toUpper(), c);
}

QString formatFixed(double amount, int decimals)
{
  if (std::isnan(amount)) return QStringLiteral("NaN");
  if (std::isinf(amount)) return amount > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  if (decimals < 0) decimals = 0;

  // Shortest round-trip digits: what the value "is" to a person, so 1.005
  // rounds as 1.005 and not as its binary neighbour 1.00499999...
  char buf[64];
  // The sign is left out here and put back at the end, so rounding works on the magnitude. 12.345
  // is written "1.2345e+01": mantissa 12345, exponent 1.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::scientific);
  const std::string sci(buf, res.ptr);
  const auto ePos = sci.find('e');
  std::string mantissa;
  for (size_t i = 0; i < ePos; ++i)
    if (sci[i] != '.') mantissa += sci[i];
  const int exp10 = std::stoi(sci.substr(ePos + 1));

  // digits holds the value as an integer scaled by 10^decimals, plus the
  // first dropped digit and whether anything non-zero follows it.
  // Value = 0.mantissa * 10^(exp10 + 1).
  const long long pointPos = static_cast<long long>(exp10) + 1;  // digits before the point
  std::string scaled;  // integer digits of value * 10^decimals (truncated)
  int roundDigit = 0;
  // 12.345 at two places: pointPos is 2 and keep 4, so scaled is "1234" and roundDigit 5, which
  // ends as 12.35. A negative keep means less than a tenth of the last place; roundDigit then
  // stays 0.
  const long long keep = pointPos + decimals;  // number of mantissa digits kept
  for (long long i = 0; i < keep; ++i) {
    scaled += (i < static_cast<long long>(mantissa.size())) ? mantissa[static_cast<size_t>(i)] : '0';
  }
  if (keep >= 0 && keep < static_cast<long long>(mantissa.size())) roundDigit = mantissa[static_cast<size_t>(keep)] - '0';
  // With keep at 0 the first digit still decides: 0.006 at two places keeps no digits, has
  // roundDigit 6 and becomes 0.01.
  if (scaled.empty()) scaled = "0";
  // Half away from zero on the decimal digits.
  if (roundDigit >= 5) {
    int i = static_cast<int>(scaled.size()) - 1;
    while (i >= 0) {
      if (scaled[static_cast<size_t>(i)] == '9') {
        scaled[static_cast<size_t>(i)] = '0';
        --i;
      } else {
        ++scaled[static_cast<size_t>(i)];
        break;
      }
    }
    // All digits were nines and the carry needs a new one: 9.999 at two places goes from "999" to
    // "000" to "1000", written 10.00.
    if (i < 0) scaled.insert(scaled.begin(), '1');
  }
  // Strip leading zeros, then pad so there is at least one whole digit.
  size_t nz = scaled.find_first_not_of('0');
  scaled = nz == std::string::npos ? std::string("0") : scaled.substr(nz);
  // Read before the padding below, which turns "0" into "000" at two places; this is what keeps
  // -0.004 from being written as "-0.00".
  const bool isZero = scaled == "0";
  if (static_cast<int>(scaled.size()) < decimals + 1) scaled.insert(0, static_cast<size_t>(decimals + 1) - scaled.size(), '0');
  std::string out = scaled;
  if (decimals > 0) out.insert(out.size() - static_cast<size_t>(decimals), ".");
  if (amount < 0 && !isZero) out.insert(out.begin(), '-');
  return QString::fromStdString(out);
}

QString formatAmountByCode(double amount, const QString& code, bool includeCode)
{
  // The places follow the resolved currency, while the label is made from the code as passed: "OR"
  // gets three places and, outside Arabic, still reads "OR".
  const QString number = formatFixed(amount, AppCurrency::fromCode(code).decimals());
  if (!includeCode) return number;
  return number + QLatin1Char(' ') + currencyLabel(code);
}

}  // namespace vel
