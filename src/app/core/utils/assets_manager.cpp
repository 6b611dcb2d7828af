#include "core/utils/assets_manager.h"

namespace vel {

QString AssetsManager::flagForCountry(const QString& code)
{
  // The code comes from the server or the locale: keep it to the characters
  // a country or language code can have, so it cannot step out of the
  // flags folder.
  QString clean;
  for (QChar c : code.toLower()) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-') clean += c;
  }
  return QStringLiteral("assets/icons/flags/") + clean + QStringLiteral(".svg");
}

}  // namespace vel
