#pragma once
#include <QtCore/QString>

namespace vel {

class AssetsManager {
 public:
  // "assets/icons/flags/<code lower-cased>.svg" for a country or language code.
  static QString flagForCountry(const QString& code);
};

}  // namespace vel
