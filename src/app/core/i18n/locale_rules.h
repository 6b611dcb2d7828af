#pragma once
// Pure rules of the UI language: which locales the till supports, how a stored
// locale text is read, legacy codes, flags. No state, no preferences.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace vel {

// "ar", "en", "es", "fr", "zh", "de", in this order.
const QStringList& supportedLanguages();
inline QString startLanguage() { return QStringLiteral("ar"); }
inline QString fallbackLanguage() { return QStringLiteral("en"); }
bool isSupportedLanguage(const QString& language);  // case-sensitive

struct LanguageChoice {
  QString code;
  QString name;  // the language's own name
  bool operator==(const LanguageChoice&) const = default;
};
// What the language pickers list, in their order.
const std::vector<LanguageChoice>& languageChoices();

// Current code of a deprecated language code ("iw" -> "he", "in" -> "id");
// any other code unchanged.
QString mapLegacyLanguageCode(const QString& language);
// The language part of a locale text: "-" read as "_", the piece before the
// first "_", legacy codes mapped. "en-US" -> "en"; "" -> "".
QString languageOfLocale(const QString& locale);
bool isRtlLanguage(const QString& language);

// The start-up sanitiser's verdict on a stored locale text: trimmed, "-" read
// as "_", its language part must be exactly one of the supported languages.
bool isValidPersistedLocale(const QString& value);

// The flag shown for a language; "ar" takes the store's country (lower case).
QString flagIsoForLanguage(const QString& language, const QString& arabicCountry);
// The 27 countries the Arabic flag may show, lower case.
const QStringList& recognisedArabicFlagCountries();
// Current code of a deprecated country code ("BU" -> "MM"); case kept as given
// for the others, upper case for the mapped ones.
QString mapLegacyCountryCode(const QString& country);

// The country for the Arabic flag (upper case) from its three sources: the
// cached store's country, the last recognised one stored, the system locale's
// country. `remember` is set when the store's country should be stored as the
// new last one.
QString pickTenantCountry(const std::optional<QString>& storeCountry, const std::optional<QString>& lastStored,
                          const QString& systemCountry, std::optional<QString>* remember = nullptr);

// Positional "{}" placeholders take `args` in order (a "{}" beyond them stays);
// named "{name}" placeholders take the value under "name". One left-to-right
// pass: an argument's own braces are never substituted again.
QString fillPositional(const QString& text, const QStringList& args);
QString fillNamed(const QString& text, const QHash<QString, QString>& args);

// Wraps text in LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE so that
// numbers and amounts keep their order inside a right-to-left line.
QString ltrIsolate(const QString& text);

}  // namespace vel
