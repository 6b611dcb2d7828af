/*
 * Maps the till's language, or the one kept in a given store, to the "ar" or "en" the back end
 * answers in.
 */
#include "core/network/api_language.h"

#include "core/helpers/cache_helper.h"
#include "core/i18n/answer_language.h"

namespace vel {

namespace {
QString answerLanguageFor(const QString& lang)
{
  // Compared exactly: "AR" gives "en".
  return lang == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
}
}  // namespace

QString Keys::apiAcceptLanguage() { return answerLanguageFor(answerLanguage()); }

QString Keys::apiAcceptLanguage(const CacheHelper& prefs)
{
  return answerLanguageFor(prefs.getDataString(kLang).value_or(QStringLiteral("ar")));
}

}  // namespace vel
