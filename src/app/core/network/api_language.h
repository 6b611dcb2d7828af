#pragma once
#include <QtCore/QString>

namespace vel {

class Keys {
 public:
  // The language the back end is asked to answer in: "ar" when the "lang"
  // preference is absent or "ar", "en" for every other language.
  static QString apiAcceptLanguage();
  static inline const QString kLang = QStringLiteral("lang");
  static inline const QString kToken = QStringLiteral("token");
  static inline const QString kStoreId = QStringLiteral("storeId");
  static inline const QString kBranchId = QStringLiteral("branchId");
};

}  // namespace vel
