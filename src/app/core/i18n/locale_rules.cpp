/*
 * Reads stored or platform locale texts, decides which languages count as supported, picks the
 * flag for a language and fills the placeholders of texts. The functions keep no state besides
 * constant tables, built on first use. Locale texts are trimmed and split at their separator
 * before the language is compared, while the comparisons themselves take bare, lower-case codes.
 */
#include "core/i18n/locale_rules.h"

#include <QtCore/QHash>

namespace vel {

const QStringList& supportedLanguages() {
  static const QStringList langs{"ar", "en", "es", "fr", "zh", "de"};
  return langs;
}

bool isSupportedLanguage(const QString& language) { return supportedLanguages().contains(language); }

// Holds the same six codes as supportedLanguages, but French comes before Spanish here. A code
// added to this list alone would be offered and then refused by isSupportedLanguage.
const std::vector<LanguageChoice>& languageChoices() {
  static const std::vector<LanguageChoice> list{
      {"ar", QString::fromUtf8("العربية")}, {"en", "English (UK)"},
      {"fr", QString::fromUtf8("Français")}, {"es", QString::fromUtf8("Español")},
      {"zh", QString::fromUtf8("中文")},     {"de", "Deutsch"},
  };
  return list;
}

QString mapLegacyLanguageCode(const QString& language) {
  // The deprecated ISO 639 codes that platforms still report.
  static const QHash<QString, QString> legacy{
      {"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}
  };
  return legacy.value(language, language);
}

// Letter case is left as it is: " iw-IL " gives "he", but "EN-us" gives "EN", which is not a
// supported language.
QString languageOfLocale(const QString& locale) {
  QString text = locale.trimmed();
  text.replace('-', '_');
  return mapLegacyLanguageCode(text.section('_', 0, 0));
}

bool isRtlLanguage(const QString& language) {
  static const QStringList rtl{"ar", "he", "fa", "ur"};
  return rtl.contains(language);
}

bool isValidPersistedLocale(const QString& value) {
  QString text = value.trimmed();
  text.replace('-', '_');
  if (text.isEmpty()) return false;
  const QString language = text.section('_', 0, 0);
  // A text such as "_US" has an empty language part and is refused. Legacy codes are not mapped
  // here, unlike in languageOfLocale.
  return !language.isEmpty() && isSupportedLanguage(language);
}

QString flagIsoForLanguage(const QString& language, const QString& arabicCountry) {
  if (language == "ar") return arabicCountry.toLower();
  if (language == "en") return "gb";
  if (language == "es") return "es";
  if (language == "fr") return "fr";
  if (language == "zh") return "cn";
  if (language == "de") return "de";
  return "gb";
}

const QStringList& recognisedArabicFlagCountries() {
  static const QStringList codes{"ae", "bh", "cn", "de", "dj", "dz", "eg", "es", "fr", "gb", "iq", "jo", "km", "kw",
                                 "lb", "ly", "ma", "mr", "om", "ps", "qa", "sa", "sd", "so", "sy", "tn", "ye"};
  return codes;
}

QString mapLegacyCountryCode(const QString& country) {
  static const QHash<QString, QString> legacy{{"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"},
                                              {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"}};
  return legacy.value(country.toUpper(), country);
}

QString pickTenantCountry(const std::optional<QString>& storeCountry, const std::optional<QString>& lastStored,
                          const QString& systemCountry, std::optional<QString>* remember) {
  const auto& known = recognisedArabicFlagCountries();
  if (storeCountry) {
    const QString c = storeCountry->trimmed().toLower();
    if (known.contains(c)) {
      if (remember && lastStored.value_or(QString()) != c) *remember = c;
      return c.toUpper();
    }
  }
  // The stored code is compared as it stands, so it must be lower case, the form handed out
  // through `remember`.
  if (lastStored && known.contains(*lastStored)) return lastStored->toUpper();
  const QString sys = mapLegacyCountryCode(systemCountry).toLower();
  // These five count as a store's country but not as the system's: a store in "de" gives "DE",
  // while a system country of "DE" falls through to "EG".
  static const QStringList excluded{"cn", "de", "es", "fr", "gb"};
  if (known.contains(sys) && !excluded.contains(sys)) return sys.toUpper();
  return "EG";
}

QString fillPositional(const QString& text, const QStringList& args) {
  if (args.isEmpty() || !text.contains(QLatin1String("{}"))) return text;
  QString out;
  out.reserve(text.size() + 16);
  qsizetype next = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}' && next < args.size()) {
      out += args[next++];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

QString fillNamed(const QString& text, const QHash<QString, QString>& args) {
  if (args.isEmpty() || !text.contains('{')) return text;
  QString out;
  out.reserve(text.size() + 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const qsizetype close = text.indexOf('}', i + 1);
      // Skips "{}" and a brace that is never closed (indexOf gives -1). An unknown name puts out
      // just its "{" and the scan goes on inside it, so in "{a {b}" the "{b}" is still filled.
      if (close > i + 1) {
        const QString name = text.mid(i + 1, close - i - 1);
        auto it = args.constFind(name);
        if (it != args.constEnd()) {
          out += *it;
          i = close;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

QString ltrIsolate(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

}  // namespace vel
