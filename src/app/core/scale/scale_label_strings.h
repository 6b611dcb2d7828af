#pragma once
// The bilingual texts of scale labels: the messages of a scale-label scan
// that failed and the texts of the store's label-format card. Their
// language rule is the one the scanning, scale and device tables share
// (isArabic): Arabic for any UI but English, German, Spanish, French and
// Chinese, which get their own text (English where the language has none).
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace vel {

struct ScaleLabelStrings {
  // False for the UI languages en, de, es, fr and zh; true for any other.
  static bool isArabic();
  // The text of `key` with its "%s" filled from `values` in turn, any "%s"
  // left over removed; a key not in the table gives "Invalid scale barcode".
  static QString t(const QString& key, const QStringList& values = {});
  // The message for a rejected scale label: the text of its error code
  // ("scale_label_…") with the scale code, or "Invalid scale barcode" for
  // no code, a check-digit failure or a code the table does not hold.
  static QString scanFailure(const QString& errorCode, const QString& scaleCode);
  static bool holds(const QString& key);
};

}  // namespace vel
