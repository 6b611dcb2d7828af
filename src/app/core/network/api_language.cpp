#include "core/network/api_language.h"

#include "core/helpers/cache_helper.h"

namespace vel {

QString Keys::apiAcceptLanguage()
{
  const auto lang = CacheHelper::shared().getDataString(kLang);
  if (!lang || *lang == QLatin1String("ar")) return QStringLiteral("ar");
  return QStringLiteral("en");
}

}  // namespace vel
