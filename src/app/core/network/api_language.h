#pragma once
#include <QtCore/QString>

namespace vel {

class CacheHelper;

class Keys {
 public:
  // The language the back end is asked to answer in: "ar" when the "lang"
  // preference is absent or "ar", "en" for every other language. The first
  // reads the till's (kept by the text tables as "lang" is written), the
  // second the value in a given store.
  static QString apiAcceptLanguage();
  static QString apiAcceptLanguage(const CacheHelper& prefs);
  static inline const QString kLang = QStringLiteral("lang");
  static inline const QString kToken = QStringLiteral("token");
  static inline const QString kStoreId = QStringLiteral("storeId");
  static inline const QString kBranchId = QStringLiteral("branchId");
};

}  // namespace vel
